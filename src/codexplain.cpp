// codexplain: print the text that APR gives for a numeric status code.
//
//     $ codexplain 70014
//     70014: End of file found

#include <cerrno>
#include <cstdio>
#ifdef _WIN32
#include <cstring>
#include <initializer_list>
#include <io.h>
#include <iterator>
#include <windows.h>
#endif

#include <apr_errno.h>
#include <apr_general.h>
#include <apr_pools.h>

#include "parse_code.h"
#include "status_text.h"

namespace {

// The one pool of the process.  APR wants it to exist; the tool allocates
// nothing from it, and the end of the process releases it.
apr_pool_t *process_pool;

#ifdef _WIN32
// A Windows console shows bytes in its own code page, which is seldom the
// ANSI code page of APR's texts, while UTF-16 it shows in any language.  So
// a line for a console is written as UTF-16, each piece converted from its
// own encoding: APR's texts from the ANSI code page, the program name (as
// APR gives it) from UTF-8.  Redirected, a line stays the bytes it is.
struct piece {
    const char *text;
    UINT code_page;
};

// The console behind STREAM, or null for a file, a pipe or NUL (which
// _isatty takes for a terminal).
HANDLE console_of(std::FILE *stream)
{
    const auto handle =
        reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)
               ? handle
               : nullptr;
}

// Writes the pieces and a line end to CONSOLE; false, with GetLastError
// set, where a write failed.  A long piece goes in parts cut between
// characters.
bool write_console(HANDLE console, std::initializer_list<piece> pieces)
{
    wchar_t wide[512];
    DWORD written;

    for (const piece &p : pieces) {
        const char *text = p.text;
        for (std::size_t left = std::strlen(text); left > 0;) {
            const std::size_t n =
                codexplain::cut_length(text, left, 256, p.code_page);
            const int w =
                MultiByteToWideChar(p.code_page, 0, text, static_cast<int>(n),
                                    wide, static_cast<int>(std::size(wide)));
            if (w == 0 || !WriteConsoleW(console, wide, static_cast<DWORD>(w),
                                         &written, nullptr))
                return false;
            text += n;
            left -= n;
        }
    }
    return WriteConsoleW(console, L"\r\n", 2, &written, nullptr) != 0;
}
#endif

// The reason that a failed write left: on Windows the system's error where
// it gave one, which says more than the C runtime's errno.
apr_status_t write_error()
{
#ifdef _WIN32
    if (const DWORD error = GetLastError(); error != 0)
        return APR_FROM_OS_ERROR(static_cast<apr_status_t>(error));
#endif
    return errno != 0 ? errno : EIO;
}

// Prints "CODE: TEXT" on standard output; returns fprintf's result (on a
// Windows console 0 or -1), with the error that a failed write left.
int report_status(apr_status_t code)
{
    char text[200];

    codexplain::status_text(code, text, sizeof text);
    // The error judges this write alone, not what the look-up left behind.
    errno = 0;
#ifdef _WIN32
    SetLastError(0);
    if (HANDLE console = console_of(stdout)) {
        char number[12];
        std::snprintf(number, sizeof number, "%d", code);
        return write_console(console,
                             {{number, CP_ACP}, {": ", CP_ACP}, {text, CP_ACP}})
                   ? 0
                   : -1;
    }
#endif
    return std::fprintf(stdout, "%d: %s\n", code, text);
}

// Every failure line, in the manner of err(3): "NAME: WHAT: REASON" on
// standard error, REASON being APR's text for STATUS (an errno value is
// one); gives the exit status of a failure.
int fail(const char *name, const char *what, apr_status_t status)
{
    char text[200];

    codexplain::status_text(status, text, sizeof text);
#ifdef _WIN32
    if (HANDLE console = console_of(stderr)) {
        write_console(console, {{name, CP_UTF8},
                                {": ", CP_ACP},
                                {what, CP_ACP},
                                {": ", CP_ACP},
                                {text, CP_ACP}});
        return 1;
    }
#endif
    std::fprintf(stderr, "%s: %s: %s\n", name, what, text);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // On Windows APR rebuilds the arguments from the wide command line as
    // UTF-8, so everything below reads the pair as APR leaves it.
    const char *const *args = argv;
    apr_status_t status = apr_app_initialize(&argc, &args, nullptr);

    // The argument vector may be empty (Linux then hands over one empty
    // string instead); never print a null or empty name.
    const char *name = argc > 0 && args[0] != nullptr && args[0][0] != '\0'
                           ? args[0]
                           : "codexplain";

    // Going on after a failed start-up would crash in APR itself.
    if (status != APR_SUCCESS)
        return fail(name, "apr_app_initialize", status);
    status = apr_pool_create_ex(&process_pool, nullptr, nullptr, nullptr);
    if (status != APR_SUCCESS)
        return fail(name, "apr_pool_create_ex", status);

    if (argc != 2) {
#ifdef _WIN32
        if (HANDLE console = console_of(stderr)) {
            write_console(console, {{"Usage: ", CP_ACP},
                                    {name, CP_UTF8},
                                    {" apr-error-code", CP_ACP}});
            return 1;
        }
#endif
        std::fprintf(stderr, "Usage: %s apr-error-code\n", name);
        return 1;
    }

    // A report that never reaches its reader is a failure: the write, the
    // flush and the close of standard output all have to succeed.
    bool written = report_status(codexplain::parse_code(args[1])) >= 0;
    written = std::fclose(stdout) == 0 && written;
    if (!written)
        return fail(name, "cannot write the report", write_error());
    return 0;
}
