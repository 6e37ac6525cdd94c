/*
 * fail_apr_start: an LD_PRELOAD library that makes one of APR's start-up
 * calls fail, so that a test can show what the tool does then.
 *
 *     FAIL_APR_CALL=apr_app_initialize|apr_pool_create_ex
 *     FAIL_APR_STATUS=the status that call returns
 *
 * The call not named goes on to the real APR.  APR's own start-up creates
 * its global pool through apr_pool_create_ex too; only the caller's calls,
 * after apr_app_initialize has returned, are made to fail.
 */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

#include <apr_general.h>
#include <apr_pools.h>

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

apr_status_t apr_app_initialize(int *argc, const char *const **argv,
                                const char *const **env)
{
    apr_status_t (*real)(int *, const char *const **, const char *const **);
    apr_status_t rv;

    if (failing("apr_app_initialize"))
        return status();
    *(void **)&real = dlsym(RTLD_NEXT, "apr_app_initialize");
    rv = real(argc, argv, env);
    started = 1;
    return rv;
}

apr_status_t apr_pool_create_ex(apr_pool_t **pool, apr_pool_t *parent,
                                apr_abortfunc_t abort_fn,
                                apr_allocator_t *allocator)
{
    apr_status_t (*real)(apr_pool_t **, apr_pool_t *, apr_abortfunc_t,
                         apr_allocator_t *);

    if (started && failing("apr_pool_create_ex"))
        return status();
    *(void **)&real = dlsym(RTLD_NEXT, "apr_pool_create_ex");
    return real(pool, parent, abort_fn, allocator);
}
