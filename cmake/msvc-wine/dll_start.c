/* _DllMainCRTStartup: a DLL's entry, as msvcrt.lib gives it; a DLL
 * without a DllMain of its own gets one that does nothing. */
#include "msvcrt.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD, void *);

BOOL WINAPI msvc_wine_no_dll_main(HINSTANCE dll, DWORD reason, void *reserved)
{
    (void)dll, (void)reason, (void)reserved;
    return TRUE;
}
#pragma comment(linker, "/alternatename:DllMain=msvc_wine_no_dll_main")

BOOL WINAPI _DllMainCRTStartup(HINSTANCE dll, DWORD reason, void *reserved)
{
    BOOL ok;

    if (reason == DLL_PROCESS_ATTACH) {
        __security_init_cookie();
        msvc_wine_in_dll = 1;
        if (_initialize_onexit_table(&msvc_wine_dll_exits) != 0 ||
            _initterm_e(__xi_a, __xi_z) != 0)
            return FALSE;
        _initterm(__xc_a, __xc_z);
    }
    ok = DllMain(dll, reason, reserved);
    if (reason == DLL_PROCESS_DETACH)
        _execute_onexit_table(&msvc_wine_dll_exits);
    return ok;
}
