// codexplain: print the text that APR gives for a numeric status code.
//
//     $ codexplain 70014
//     70014: End of file found

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#ifdef _WIN32
#include <cstring>
#include <fcntl.h>
#include <io.h>
// windows.h would define min and max as macros, which break any later
// std::min or numeric_limits<>::max.  (MinGW's C++ library defines it
// already.)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include <apr_errno.h>
#include <apr_general.h>
#include <apr_pools.h>

#include "status_text.h"

namespace {

// The one process-wide pool.  Nothing is allocated from it; the end of
// the process releases it.
apr_pool_t *process_pool;

// Encodings, as Windows numbers them (CP_ACP, CP_UTF8): APR's texts and the
// tool's words are ANSI, the name UTF-8 (as APR rebuilds the arguments).
// Only a Windows console needs to know: elsewhere a line is its bytes.
constexpr unsigned ansi = 0, utf8 = 65001;

// One piece of a line: a text, or NUMBER in decimal where TEXT is null
// (formatted by the write itself: a buffer of its own would cost a call).
struct piece {
    const char *text;
    unsigned code_page = ansi;
    int number = 0;
};

#ifdef _WIN32
// A Windows console shows bytes in its own code page, seldom that of APR's
// texts, but UTF-16 in any language.  Returns the console behind STREAM, or
// null for a file, a pipe, NUL (a "terminal" to _isatty) or no handle at
// all (descriptor -2, which UCRT's _get_osfhandle would end the program
// for), leaving no error behind: the probe's is no failed write's reason.
// A console handle without read access (cmd's "> CON") cannot give its
// mode, but takes an empty write, which nothing else does.
HANDLE console_of(std::FILE *stream)
{
    const int fd = _fileno(stream);
    const HANDLE handle =
        fd >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(fd)) : nullptr;
    DWORD mode, written;
    const bool console = GetConsoleMode(handle, &mode) != 0 ||
                         WriteConsoleW(handle, L"", 0, &written, nullptr) != 0;
    SetLastError(0);
    return console ? handle : nullptr;
}

// A long piece goes in parts cut between characters.
bool write_console(HANDLE console, std::initializer_list<piece> pieces)
{
    wchar_t wide[512];
    DWORD written;

    for (const piece &p : pieces) {
        char number[12];
        std::snprintf(number, sizeof number, "%d", p.number);
        const char *text = p.text != nullptr ? p.text : number;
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

// Writes the pieces and a line end to STREAM; false where a write failed,
// with the error that it left.  errno is cleared first, so that nothing
// left by an earlier call is taken for the write's reason.
bool write_line(std::FILE *stream, std::initializer_list<piece> pieces)
{
#ifdef _WIN32
    if (HANDLE console = console_of(stream))
        return write_console(console, pieces);
#endif
    // One fprintf writes the line (five pieces at most, a number only
    // first): one call, and no other function to bind at start-up.
    const char *text[5] = {"", "", "", "", ""};
    std::size_t n = 0;
    for (const piece &p : pieces)
        if (p.text != nullptr && n < std::size(text))
            text[n++] = p.text;
#ifdef _WIN32
    // There the stream gets a full buffer that holds any line, flushed
    // once, so that the line is one write: the C runtime's stderr is
    // unbuffered, MinGW's fprintf hands a stream one character at a time,
    // and the UCRT under Wine 10 hands an unbuffered stream to the system
    // a byte at a time.  The stream is binary and the line ends in CR LF
    // as written: text mode's translation of the line end writes a line of
    // more than 2,047 bytes (a name of some 2,000) in parts.  (Descriptor
    // -2, a stream with no handle, the UCRT would end the program for.)
    static char out_buffer[3 * 32768 + 512], // any name, as UTF-8, and a
        err_buffer[sizeof out_buffer];       // text; one to a stream
    if (const int fd = _fileno(stream); fd >= 0)
        _setmode(fd, _O_BINARY);
    std::setvbuf(stream, stream == stdout ? out_buffer : err_buffer, _IOFBF,
                 sizeof out_buffer);
#define LINE_END "\r\n"
#else
#define LINE_END "\n"
#endif
    errno = 0;
    const piece &first = *pieces.begin();
    const int written =
        first.text == nullptr
            ? std::fprintf(stream, "%d%s%s%s%s" LINE_END, first.number, text[0],
                           text[1], text[2], text[3])
            : std::fprintf(stream, "%s%s%s%s%s" LINE_END, text[0], text[1],
                           text[2], text[3], text[4]);
#undef LINE_END
#ifdef _WIN32
    return written >= 0 && std::fflush(stream) == 0;
#else
    return written >= 0;
#endif
}

// The reason that a failed write left: the system's own error where it gave
// one (on Windows it says more than the C runtime's errno; on Unix it is
// errno), else errno.
apr_status_t write_failure_reason()
{
    if (const auto error = static_cast<apr_status_t>(apr_get_os_error()))
        return error;
    return errno != 0 ? errno : EIO;
}

// The name to print: the first argument, never null or empty (the vector
// may be empty; Linux then hands over one empty string).  Until APR has
// rebuilt the arguments, Windows' are the C runtime's ANSI ones, which may
// have lost letters: there the name is read from the wide command line's
// first word, as APR would have (to the closing quote, or to a blank).
const char *program_name(int argc, const char *const *args, bool rebuilt)
{
    const char *name = argc > 0 ? args[0] : nullptr;
#ifdef _WIN32
    static char from_line[3 * 32768]; // any command line, as UTF-8
    if (!rebuilt) {
        const wchar_t *line = GetCommandLineW();
        const bool quoted = *line == L'"';
        line += quoted;
        int n = 0;
        while (line[n] != L'\0' &&
               (quoted ? line[n] != L'"' : line[n] != L' ' && line[n] != L'\t'))
            ++n;
        from_line[WideCharToMultiByte(CP_UTF8, 0, line, n, from_line,
                                      sizeof from_line - 1, nullptr, nullptr)] =
            '\0';
        name = from_line;
    }
#else
    (void)rebuilt; // elsewhere the arguments are the same bytes either way
#endif
    return name != nullptr && name[0] != '\0' ? name : "codexplain";
}

// atoi's grammar (white space, a sign, digits, the rest ignored), but a
// value beyond 32 bits is the nearer bound, not undefined.  (With msvcrt,
// MinGW's strtoll hands the C runtime's isspace each byte sign-extended,
// which is undefined for a byte at 0x80 or above; the runtime's own
// _strtoi64 takes bytes as unsigned, in both runtimes.)
apr_status_t parse_code(const char *text)
{
#ifdef _WIN32
    const long long value = _strtoi64(text, nullptr, 10);
#else
    const long long value = std::strtoll(text, nullptr, 10);
#endif
    return value < INT32_MIN   ? INT32_MIN
           : value > INT32_MAX ? INT32_MAX
                               : static_cast<apr_status_t>(value);
}

// Prints "CODE: TEXT" on standard output; false where the write failed.
bool report_status(apr_status_t code)
{
    char text[200];

    codexplain::status_text(code, text, sizeof text);
    return write_line(stdout, {{nullptr, ansi, code}, {": "}, {text}});
}

// Every failure line, in the manner of err(3): "NAME: WHAT: REASON" on
// standard error, REASON being APR's text for STATUS (an errno value is
// one); gives the exit status of a failure.
int fail(const char *name, const char *what, apr_status_t status)
{
    char text[200];

    codexplain::status_text(status, text, sizeof text);
    write_line(stderr, {{name, utf8}, {": "}, {what}, {": "}, {text}});
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // On Windows APR rebuilds the arguments from the wide command line as
    // UTF-8, so everything below reads the pair as APR leaves it.
    const char *const *args = argv;
    apr_status_t status = apr_app_initialize(&argc, &args, nullptr);
    const char *name = program_name(argc, args, status == APR_SUCCESS);

    // A start-up call that fails ends the run as a failure, with its
    // reason (whose look-up needs neither APR started nor a pool).
    if (status != APR_SUCCESS)
        return fail(name, "apr_app_initialize", status);
    status = apr_pool_create_ex(&process_pool, nullptr, nullptr, nullptr);
    if (status != APR_SUCCESS)
        return fail(name, "apr_pool_create_ex", status);

    if (argc != 2) {
        write_line(stderr, {{"Usage: "}, {name, utf8}, {" apr-error-code"}});
        return 1;
    }

    // A report that never reaches its reader is a failure: the write, the
    // flush and the close of standard output all have to succeed, and the
    // stream's error flag must be clear.  A runtime's fprintf may report a
    // line whose write failed as written, and its fclose need not report a
    // flush that failed (Wine's msvcrt does not), so each is asked.
    bool written = report_status(parse_code(args[1]));
    written = std::fflush(stdout) == 0 && !std::ferror(stdout) && written;
    written = std::fclose(stdout) == 0 && written;
    if (!written)
        return fail(name, "cannot write the report", write_failure_reason());
    return 0;
}
