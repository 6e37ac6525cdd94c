/*
 * fail_apr_start: makes one of APR's start-up calls fail, so that a test
 * can show what the tool does then.
 *
 *     FAIL_APR_CALL=apr_app_initialize|apr_pool_create_ex
 *     FAIL_APR_STATUS=the status that call returns
 *     FAIL_APR_TEXT=the text that apr_strerror gives for every code
 *
 * The three calls that the program makes are defined here, and go on to
 * the real APR where they are not made to fail.  On Unix it is preloaded
 * (LD_PRELOAD), and every other call goes to the real APR itself.  On
 * Windows it stands in for APR's DLL beside the program, by that DLL's
 * name, with the real one beside it as apr-real.dll.  APR's own start-up
 * creates its global pool through apr_pool_create_ex too; only the
 * caller's calls, after apr_app_initialize has returned, are made to fail.
 */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <stdlib.h>
#include <string.h>

#include <apr_errno.h>
#include <apr_general.h>
#include <apr_pools.h>

#ifdef _WIN32
#include <windows.h>

static void *real(const char *name)
{
    static HMODULE apr;

    if (apr == NULL)
        apr = LoadLibraryW(L"apr-real.dll");
    if (apr == NULL)
        abort(); /* the test set the folder up wrong */
    return (void *)GetProcAddress(apr, name);
}
#else
#include <dlfcn.h>

static void *real(const char *name)
{
    return dlsym(RTLD_NEXT, name);
}
#endif

#ifdef _WIN32
/* FAIL_APR_TEXT in the ANSI code page, as APR's own texts are, whatever the
 * C runtime makes of the environment (Wine's msvcrt gives it in UTF-8). */
static const char *fail_text(void)
{
    static wchar_t wide[2048];
    static char text[4096];
    const DWORD n = GetEnvironmentVariableW(L"FAIL_APR_TEXT", wide, 2048);

    if (n == 0 || n >= 2048 ||
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, NULL,
                            NULL) == 0)
        return NULL;
    return text;
}
#else
static const char *fail_text(void)
{
    return getenv("FAIL_APR_TEXT");
}
#endif

static int started;

static int failing(const char *call)
{
    const char *name = getenv("FAIL_APR_CALL");

    return name != NULL && strcmp(name, call) == 0;
}

static apr_status_t status(void)
{
    const char *text = getenv("FAIL_APR_STATUS");

    return text != NULL ? atoi(text) : APR_EGENERAL;
}

APR_DECLARE(apr_status_t)
apr_app_initialize(int *argc, const char *const **argv, const char *const **env)
{
    apr_status_t (*call)(int *, const char *const **, const char *const **);
    apr_status_t rv;

    if (failing("apr_app_initialize"))
        return status();
    *(void **)&call = real("apr_app_initialize");
    rv = call(argc, argv, env);
    started = 1;
    return rv;
}

APR_DECLARE(apr_status_t)
apr_pool_create_ex(apr_pool_t **pool, apr_pool_t *parent,
                   apr_abortfunc_t abort_fn, apr_allocator_t *allocator)
{
    apr_status_t (*call)(apr_pool_t **, apr_pool_t *, apr_abortfunc_t,
                         apr_allocator_t *);

    if (started && failing("apr_pool_create_ex"))
        return status();
    *(void **)&call = real("apr_pool_create_ex");
    return call(pool, parent, abort_fn, allocator);
}

/* FAIL_APR_TEXT, where set, is the text of every code, cut to the
 * caller's buffer as APR cuts its own (apr_cpystrn). */
APR_DECLARE(char *)
apr_strerror(apr_status_t code, char *buf, apr_size_t size)
{
    char *(*call)(apr_status_t, char *, apr_size_t);
    const char *text = fail_text();

    if (text != NULL) {
        size_t n = strlen(text);

        if (size == 0)
            return buf;
        if (n > size - 1)
            n = size - 1;
        memcpy(buf, text, n);
        buf[n] = '\0';
        return buf;
    }
    *(void **)&call = real("apr_strerror");
    return call(code, buf, size);
}
