/* Windows' fibersapi.h (FlsAlloc and the rest), which Wine declares in
 * winbase.h instead. */
#include <windows.h>
