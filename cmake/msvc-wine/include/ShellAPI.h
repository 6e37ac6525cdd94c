/* ShellAPI.h, as APR spells it: Windows' file system ignores case. */
#include <shellapi.h>
