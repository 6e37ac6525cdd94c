/* The UCRT's wchar.h: Wine's, and what it leaves out (here and in
 * ucrt_gaps.h). */
#include_next <wchar.h>

#include <ucrt_gaps.h>

#if defined(MSVC_WINE_OLD_HEADERS) && !defined(MSVC_WINE_WCHAR_GAPS)
#define MSVC_WINE_WCHAR_GAPS
#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP errno_t __cdecl wcrtomb_s(size_t *, char *, size_t, wchar_t,
                                   mbstate_t *);
_ACRTIMP long double __cdecl wcstold(const wchar_t *, wchar_t **);
#ifdef __cplusplus
}
#endif
#endif
