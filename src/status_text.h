// status_text.h: APR's text for a status code, in a buffer of any size.
//
// On Windows APR asks FormatMessageA for a system error's text with the
// caller's buffer, and a text that does not fit is refused outright: APR
// then gives a stand-in ("Unrecognized Win32 error code N").  So there the
// text is looked up in a buffer that holds any system message and then cut
// to the caller's size, never in the middle of a character of the ANSI
// code page (cut_length, which the console writer cuts its pieces by as
// well).  Elsewhere APR cuts the text itself, and is asked directly.

#ifndef CODEXPLAIN_STATUS_TEXT_H
#define CODEXPLAIN_STATUS_TEXT_H

#include <cstddef>
#include <cstring>

#include <apr_errno.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace codexplain {

#ifdef _WIN32
// The longest system message is a few hundred bytes in any language; Wine
// refuses a FormatMessageA buffer of 32 KiB or more.
constexpr std::size_t lookup_size = 4096;

// How many of TEXT's first LENGTH bytes can be kept within LIMIT bytes
// without splitting a character of CODE_PAGE: UTF-8, or a single- or
// double-byte ANSI code page.
inline std::size_t cut_length(const char *text, std::size_t length,
                              std::size_t limit, unsigned code_page)
{
    if (length <= limit)
        return length;
    if (code_page == CP_UTF8) {
        std::size_t cut = limit;
        while (cut > 0 &&
               (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
            --cut;
        return cut;
    }
    std::size_t cut = 0;
    for (;;) {
        const std::size_t next =
            cut +
            (IsDBCSLeadByteEx(code_page, static_cast<BYTE>(text[cut])) ? 2 : 1);
        if (next > limit)
            return cut;
        cut = next;
    }
}
#endif

// Fills BUF (SIZE bytes, SIZE > 0) with APR's text for CODE, cut to fit.
inline void status_text(apr_status_t code, char *buf, std::size_t size)
{
#ifdef _WIN32
    char full[lookup_size];
    apr_strerror(code, full, sizeof full);
    const std::size_t n =
        cut_length(full, std::strlen(full), size - 1, GetACP());
    std::memcpy(buf, full, n);
    buf[n] = '\0';
#else
    apr_strerror(code, buf, size);
#endif
}

} // namespace codexplain

#endif
