/* What the Universal C Runtime's headers declare and Wine's leave out,
 * though Wine's ucrtbase.dll exports it; included by the stand-ins for the
 * C headers that declare it in the UCRT.  Every Wine: MB_CUR_MAX, which
 * libc++ reaches through locale.h.  Wine's older headers
 * (MSVC_WINE_OLD_HEADERS, which toolchain.cmake sets): the locale-taking
 * functions and the others that libc++ calls, _sys_nerr and struct
 * timespec. */
#ifndef MSVC_WINE_UCRT_GAPS_H
#define MSVC_WINE_UCRT_GAPS_H

#include <corecrt.h>

#ifdef __cplusplus
extern "C" {
#endif

_ACRTIMP int __cdecl ___mb_cur_max_func(void);
#ifndef MB_CUR_MAX
#define MB_CUR_MAX ___mb_cur_max_func()
#endif

#ifdef MSVC_WINE_OLD_HEADERS
struct tm;
_ACRTIMP int __cdecl _isdigit_l(int, _locale_t);
_ACRTIMP int __cdecl _islower_l(int, _locale_t);
_ACRTIMP int __cdecl _isupper_l(int, _locale_t);
_ACRTIMP int __cdecl _isxdigit_l(int, _locale_t);
_ACRTIMP int __cdecl _iswcntrl_l(wint_t, _locale_t);
_ACRTIMP int __cdecl _iswxdigit_l(wint_t, _locale_t);
_ACRTIMP size_t __cdecl _strftime_l(char *, size_t, const char *,
                                    const struct tm *, _locale_t);
_ACRTIMP double __cdecl _strtod_l(const char *, char **, _locale_t);
_ACRTIMP float __cdecl _strtof_l(const char *, char **, _locale_t);
_ACRTIMP int __cdecl ___mb_cur_max_l_func(_locale_t);
_ACRTIMP const unsigned short *__cdecl __pctype_func(void);
_ACRTIMP int *__cdecl __sys_nerr(void);
#ifndef _sys_nerr
#define _sys_nerr (*__sys_nerr())
#endif

struct timespec {
    time_t tv_sec;
    long tv_nsec;
};
#endif

#ifdef __cplusplus
}
#endif

#endif
