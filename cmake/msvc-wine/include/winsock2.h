/* Windows' winsock2.h: Wine's, whose WSAPOLLFD is a struct without the
 * tag pollfd that Microsoft's gives it (APR's poll code names it so), and
 * which leaves out LPWSAPOLLFD and WSAAPI. */
#define WSAPOLLFD msvc_wine_untagged_pollfd
#include_next <winsock2.h>
#undef WSAPOLLFD

#ifndef MSVC_WINE_WINSOCK2_GAPS
#define MSVC_WINE_WINSOCK2_GAPS
struct pollfd {
    SOCKET fd;
    SHORT events;
    SHORT revents;
};
typedef struct pollfd WSAPOLLFD, *PWSAPOLLFD, *LPWSAPOLLFD;
#ifndef WSAAPI
#define WSAAPI WINAPI
#endif
#endif
