/* Iphlpapi.h, as APR spells it: Windows' file system ignores case. */
#include <iphlpapi.h>
