/* The UCRT's io.h: Wine's, and _commit, which Wine 10's leaves out (its
 * ucrtbase.dll still exports it; APR calls it). */
#include_next <io.h>

#include <corecrt.h>

#ifdef __cplusplus
extern "C"
#endif
    _ACRTIMP int __cdecl _commit(int);
