/*
 * msvcrt.lib: the start-up code that MSVC's own msvcrt.lib links into
 * every program and DLL built with /MD, written anew for building against
 * Wine's headers and import libraries.  The rest of that library is the
 * import of vcruntime140.dll and the UCRT, named below.
 *
 * What is here, and who asks for it:
 *   mainCRTStartup (exe_start.c), _DllMainCRTStartup (dll_start.c)  the
 *       entry points that lld-link gives a console program and a DLL: the
 *       C runtime's start-up, the initializers of .CRT$XI (C) and .CRT$XC
 *       (C++), then main or DllMain (each in an object of its own, so that
 *       a DLL does not ask for a main);
 *   atexit                              a program's goes to the UCRT, a
 *       DLL's to a table of its own, run when it is unloaded;
 *   __security_*                        /GS: the cookie and its check;
 *   __chkstk                            a stack frame of a page or more;
 *   _fltused                            any use of floating point;
 *   _tls_used, _tls_index               a program with thread-local data;
 *   _Init_thread_*                      C++'s thread-safe statics;
 *   type_info's vftable                 the compiler's type information.
 * (Wine's own mainCRTStartup, in its libucrtbase.a, runs no initializers,
 * so that no static constructor would run.)
 */
#include "msvcrt.h"

#pragma comment(lib, "vcruntime")
#pragma comment(lib, "ucrt")
#pragma comment(lib, "kernel32")
#pragma comment(lib, "msvcp140") /* libc++'s std::exception_ptr */

/* The initializers, between the markers of their sections, which the
 * linker puts in the order of their names. */
#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
#pragma section(".CRT$XLA", long, read)
#pragma section(".CRT$XLZ", long, read)
__declspec(allocate(".CRT$XIA")) init_e_fn __xi_a[] = {0};
__declspec(allocate(".CRT$XIZ")) init_e_fn __xi_z[] = {0};
__declspec(allocate(".CRT$XCA")) init_fn __xc_a[] = {0};
__declspec(allocate(".CRT$XCZ")) init_fn __xc_z[] = {0};

/* Thread-local data: the directory that the loader reads. */
#pragma section(".tls", long, read, write)
#pragma section(".tls$ZZZ", long, read, write)
__declspec(allocate(".tls")) char _tls_start = 0;
__declspec(allocate(".tls$ZZZ")) char _tls_end = 0;
__declspec(allocate(".CRT$XLA")) PIMAGE_TLS_CALLBACK __xl_a = 0;
__declspec(allocate(".CRT$XLZ")) PIMAGE_TLS_CALLBACK __xl_z = 0;
ULONG _tls_index = 0;
const IMAGE_TLS_DIRECTORY64 _tls_used = {(ULONGLONG)&_tls_start,
                                         (ULONGLONG)&_tls_end,
                                         (ULONGLONG)&_tls_index,
                                         (ULONGLONG)(&__xl_a + 1),
                                         0,
                                         0};

int _fltused = 0x9875;

/* /GS: the cookie, made unguessable before any guarded function runs. */
UINT_PTR __security_cookie = 0x00002B992DDFA232;
UINT_PTR __security_cookie_complement = ~(UINT_PTR)0x00002B992DDFA232;

void __cdecl __security_init_cookie(void)
{
    FILETIME now;
    LARGE_INTEGER counter;
    UINT_PTR cookie;

    GetSystemTimeAsFileTime(&now);
    QueryPerformanceCounter(&counter);
    cookie = ((UINT_PTR)now.dwHighDateTime << 32 | now.dwLowDateTime) ^
             GetCurrentProcessId() ^ (UINT_PTR)GetCurrentThreadId() << 16 ^
             (UINT_PTR)counter.QuadPart << 32 ^ (UINT_PTR)counter.QuadPart ^
             (UINT_PTR)&cookie;
    cookie &= 0x0000FFFFFFFFFFFF;
    if (cookie == 0x00002B992DDFA232)
        cookie ^= 0x1;
    __security_cookie = cookie;
    __security_cookie_complement = ~cookie;
}

__declspec(noreturn) void __cdecl __report_gsfailure(UINT_PTR cookie)
{
    (void)cookie;
    __fastfail(2); /* FAST_FAIL_STACK_COOKIE_CHECK_FAILURE */
}

void __cdecl __security_check_cookie(UINT_PTR cookie)
{
    if (cookie != __security_cookie)
        __report_gsfailure(cookie);
}

/* atexit: a program's functions run at exit(), by the UCRT; a DLL's when
 * it is unloaded, from a table of its own. */
int msvc_wine_in_dll;
onexit_table msvc_wine_dll_exits;

int __cdecl atexit(init_fn fn)
{
    return msvc_wine_in_dll
               ? _register_onexit_function(&msvc_wine_dll_exits, fn)
               : _crt_atexit(fn);
}

/* C++'s thread-safe statics, as MSVC's code asks for them: a guard is 0
 * before, -1 during and the epoch after its initialization; a thread
 * whose epoch is current has seen every initialization so far. */
int _Init_global_epoch = INT_MIN;
__declspec(thread) int _Init_thread_epoch = INT_MIN;
static SRWLOCK init_lock = SRWLOCK_INIT;
static CONDITION_VARIABLE init_done = CONDITION_VARIABLE_INIT;

void __cdecl _Init_thread_header(int *guard)
{
    AcquireSRWLockExclusive(&init_lock);
    if (*guard == 0) {
        *guard = -1;
    } else {
        while (*guard == -1)
            SleepConditionVariableSRW(&init_done, &init_lock, INFINITE, 0);
        _Init_thread_epoch = _Init_global_epoch;
    }
    ReleaseSRWLockExclusive(&init_lock);
}

void __cdecl _Init_thread_footer(int *guard)
{
    AcquireSRWLockExclusive(&init_lock);
    *guard = _Init_thread_epoch = ++_Init_global_epoch;
    ReleaseSRWLockExclusive(&init_lock);
    WakeAllConditionVariable(&init_done);
}

void __cdecl _Init_thread_abort(int *guard)
{
    AcquireSRWLockExclusive(&init_lock);
    *guard = 0;
    ReleaseSRWLockExclusive(&init_lock);
    WakeAllConditionVariable(&init_done);
}

/* __chkstk: touches each page of a large frame in turn, from the top, so
 * that the stack's guard page grows it; RAX holds the frame's size, and
 * every register but R10 and R11 is kept. */
__attribute__((naked)) void __chkstk(void)
{
    __asm__(".att_syntax\n"
            "    subq $16, %rsp\n"
            "    movq %r10, (%rsp)\n"
            "    movq %r11, 8(%rsp)\n"
            "    xorq %r11, %r11\n"
            "    leaq 24(%rsp), %r10\n" /* the caller's stack pointer */
            "    subq %rax, %r10\n"
            "    cmovbq %r11, %r10\n"
            "    movq %gs:16, %r11\n" /* the stack's limit, from the TEB */
            "    cmpq %r11, %r10\n"
            "    jae 2f\n"
            "    andw $0xF000, %r10w\n"
            "1:  leaq -0x1000(%r11), %r11\n"
            "    movb $0, (%r11)\n"
            "    cmpq %r11, %r10\n"
            "    jne 1b\n"
            "2:  movq (%rsp), %r10\n"
            "    movq 8(%rsp), %r11\n"
            "    addq $16, %rsp\n"
            "    ret\n");
}

/* The vftable that the compiler's type descriptors point to, as the
 * runtime's type_info has it: a destructor, which destroys nothing. */
static void *__cdecl type_info_destroy(void *self, unsigned flags)
{
    (void)flags;
    return self;
}
const void *const type_info_vftable[] __asm__("??_7type_info@@6B@") = {
    (const void *)type_info_destroy};
