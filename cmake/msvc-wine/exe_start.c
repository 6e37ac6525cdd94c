/* mainCRTStartup: a console program's entry, as msvcrt.lib gives it. */
#include "msvcrt.h"

int main(int, char **);

int mainCRTStartup(void)
{
    __security_init_cookie();
    _set_app_type(1);                     /* _crt_console_app */
    if (_configure_narrow_argv(1) != 0 || /* _crt_argv_unexpanded_arguments */
        _initialize_narrow_environment() != 0 || _initterm_e(__xi_a, __xi_z))
        return 255;
    _initterm(__xc_a, __xc_z);
    exit(main(*__p___argc(), *__p___argv()));
}
