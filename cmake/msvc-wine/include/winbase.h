/* Windows' winbase.h: Wine's, and what it leaves out.  Microsoft's declares
 * FILE_DISPOSITION_INFO after the DeleteFile macro, so that its member is
 * DeleteFileW (or A) as the macro says, and libc++ names it so; Wine's declares
 * it before. Wine's own definition of the macro, which follows, takes over
 * again. */
#ifndef DeleteFile
#ifdef UNICODE
#define DeleteFile DeleteFileW
#else
#define DeleteFile DeleteFileA
#endif
#endif
#include_next <winbase.h>

#ifndef SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
#define SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE 0x2
#endif
#ifndef LOGON32_PROVIDER_DEFAULT
#define LOGON32_PROVIDER_DEFAULT 0
#endif
/* (Wine defines it for GCC alone; clang-cl has it built in.) */
#ifndef InterlockedExchange64
#define InterlockedExchange64 _InterlockedExchange64
#ifdef __cplusplus
extern "C"
#endif
    long long
    _InterlockedExchange64(long long volatile *, long long);
#endif
