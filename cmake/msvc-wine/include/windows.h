/* Windows' windows.h: Wine's, which leaves out the guard macro _WINDOWS_
 * that Microsoft's defines, and that APR's apr.h tests for. */
#include_next <windows.h>
#ifndef _WINDOWS_
#define _WINDOWS_
#endif
