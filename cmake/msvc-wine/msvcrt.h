/* What the start-up library's parts share: see msvcrt.c. */
#ifndef MSVC_WINE_MSVCRT_H
#define MSVC_WINE_MSVCRT_H

/* Wine's stdlib.h has atexit imported from the UCRT; here it is defined. */
#define atexit atexit_as_imported
#include <intrin.h>
#include <limits.h>
#include <stddef.h>
#include <stdlib.h>
#include <windows.h>
#undef atexit

typedef void(__cdecl *init_fn)(void);
typedef int(__cdecl *init_e_fn)(void);
typedef struct {
    init_fn *first, *last, *end;
} onexit_table;

/* The UCRT's start-up interface, which Wine's headers leave out. */
__declspec(dllimport) void __cdecl _initterm(init_fn *, init_fn *);
__declspec(dllimport) int __cdecl _initterm_e(init_e_fn *, init_e_fn *);
__declspec(dllimport) void __cdecl _set_app_type(int);
__declspec(dllimport) int __cdecl _configure_narrow_argv(int);
__declspec(dllimport) int __cdecl _initialize_narrow_environment(void);
__declspec(dllimport) int *__cdecl __p___argc(void);
__declspec(dllimport) char ***__cdecl __p___argv(void);
__declspec(dllimport) int __cdecl _crt_atexit(init_fn);
__declspec(dllimport) int __cdecl _initialize_onexit_table(onexit_table *);
__declspec(dllimport) int __cdecl _register_onexit_function(onexit_table *,
                                                            init_fn);
__declspec(dllimport) int __cdecl _execute_onexit_table(onexit_table *);

/* The initializers, and what runs them (msvcrt.c). */
extern init_e_fn __xi_a[], __xi_z[];
extern init_fn __xc_a[], __xc_z[];
void __cdecl __security_init_cookie(void);
extern int msvc_wine_in_dll;
extern onexit_table msvc_wine_dll_exits;

#endif
