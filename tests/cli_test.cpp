// cli_test: the black-box cases of codexplain, one table for every platform.
//
//     cli_test [--preload LIBRARY] [--fail-syscall FIXTURE]
//              [--with CHECKER... --] PROGRAM [CASE...]
//     cli_test --skip NAME REASON
//     cli_test --text CODE
//
// Each case runs PROGRAM and compares its standard output, standard error
// and exit status, each on its own, with what the rules say.  APR's texts
// come from apr_strerror in this process: the same library that PROGRAM
// runs with, never PROGRAM itself.
//
//   CASE       a case's name or group; * matches any run of characters,
//              and !CASE leaves that case or group out
//   --preload  the fixture that makes APR's start-up fail (native Unix:
//              tests/libfail_apr_start.so of the build)
//   --fail-syscall  the fixture that makes a write or a close fail
//              (native Linux: tests/fail_syscall of the build)
//   --with     runs PROGRAM through CHECKER (valgrind and its options, or
//              an emulator such as qemu-user)
//   --skip     only reports NAME as skipped for REASON
//   --text     only prints APR's text for CODE in UTF-8, as a console shows
//              it (for the console cases of tests/console.cmake)
//   KEEP=1     keeps the scratch folder and says where it is
//
// Exit status: 0 every case that ran passed, 1 a case failed, 77 every case
// was skipped, 99 the harness itself is broken (a fixture or the program
// is missing, the scratch folder cannot be made).

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <apr_errno.h>
#include <apr_general.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "oracle.h"

namespace fs = std::filesystem;

namespace {

constexpr int exit_failed = 1, exit_skipped = 77, exit_broken = 99;

#ifdef _WIN32
constexpr const char *nl = "\r\n";
#else
constexpr const char *nl = "\n";
#endif

// The harness cannot go on: a status of its own, never taken for a failed
// case.
#if defined(__GNUC__)
[[noreturn]] __attribute__((format(printf, 1, 2)))
#else
[[noreturn]]
#endif
void broken(const char *format, ...)
{
    std::va_list ap;
    va_start(ap, format);
    std::fputs("cli_test: ", stderr);
    std::vfprintf(stderr, format, ap);
    std::fputc('\n', stderr);
    va_end(ap);
    std::exit(exit_broken);
}

std::string read_file(const fs::path &path)
{
    std::string text;
    if (std::FILE *f =
#ifdef _WIN32
            _wfopen(path.c_str(), L"rb")
#else
            std::fopen(path.c_str(), "rb")
#endif
    ) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// Where the program's standard output goes.
enum class out_to {
    file,
    closed,
    full_device,
    null_device,
    read_only,
    broken_pipe,    // Windows: a pipe whose reader has gone
    terminal,       // Unix: a pty, where stdout is line-buffered
    invalid_handle, // Windows: INVALID_HANDLE_VALUE as the standard handle
    stale_handle    // Windows: a handle closed before the program starts
};

// One run of the program.
struct launch {
    fs::path program;              // the file that is run
    std::vector<std::string> argv; // argv[0] included; may be empty
    out_to out = out_to::file;
    std::vector<std::string> environment; // NAME=VALUE added to ours
    std::vector<std::string> through;     // a fixture that runs the program
    out_to err = out_to::file; // Windows: file, closed or the two above
};

struct outcome {
    std::string out, err;
    int status = -1;
};

fs::path scratch;
std::vector<std::string> checker; // --with
fs::path preload;                 // --preload
fs::path fail_syscall;            // --fail-syscall

#ifdef _WIN32

// Wine's own exports: present under Wine only.
using wine_dos_name_fn = WCHAR *(CDECL *)(const char *);

bool on_path(const std::string &)
{
    return true; // no checker on Windows
}

bool under_wine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") !=
           nullptr;
}

// A Unix path under Wine (ctest hands over the build tree's paths as they
// are) becomes its DOS path; anything else is a Windows path already.
fs::path windows_path(const std::string &text)
{
    auto dos_name = reinterpret_cast<wine_dos_name_fn>(
        reinterpret_cast<void *>(GetProcAddress(
            GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (text.size() > 0 && text[0] == '/' && dos_name != nullptr) {
        WCHAR *name = dos_name(text.c_str());
        if (name == nullptr)
            broken("no DOS path for %s", text.c_str());
        fs::path path(name);
        HeapFree(GetProcessHeap(), 0, name);
        return path;
    }
    return fs::absolute(fs::u8path(text));
}

std::wstring wide(const std::string &text)
{
    if (text.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                static_cast<int>(text.size()), nullptr, 0);
    if (n == 0)
        broken("not UTF-8, so not for a Windows command line: %s",
               text.c_str());
    std::wstring result(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                        result.data(), n);
    return result;
}

// One argument as CommandLineToArgvW, which APR reads the line with, gives
// it back: quoted when empty or holding white space or a quote, a quote
// escaped, and backslashes doubled where they stand before a quote.
std::wstring quote(const std::wstring &arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        quoted.push_back(c);
        backslashes = 0;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L'"';
}

HANDLE open_inherited(const wchar_t *name, DWORD access, DWORD creation)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE h = CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        broken("cannot open %ls (error %lu)", name, GetLastError());
    return h;
}

// A start that failed before any of the program's own code ran: Wine under
// load now and then refuses one (CreateProcessW's ERROR_INTERNAL_ERROR, or
// the child's STATUS_DLL_INIT_FAILED).
constexpr int refused_start = -1;

outcome run_once(const launch &l)
{
    if (!checker.empty() || !l.environment.empty() || !l.through.empty())
        broken("no checker, fixture or added environment on Windows");
    const fs::path out_file = scratch / "out", err_file = scratch / "err";
    std::ofstream(out_file, std::ios::binary).close();
    std::ofstream(err_file, std::ios::binary).close();

    HANDLE in = open_inherited(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE err = nullptr; // out_to::closed: no handle at all
    if (l.err == out_to::file)
        err = open_inherited(err_file.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    else if (l.err == out_to::invalid_handle)
        err = INVALID_HANDLE_VALUE;
    HANDLE out = nullptr;
    switch (l.out) {
    case out_to::file:
        out = open_inherited(out_file.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
        break;
    case out_to::read_only:
        out = open_inherited(out_file.c_str(), GENERIC_READ, OPEN_EXISTING);
        break;
    case out_to::null_device:
        out = open_inherited(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
        break;
    case out_to::full_device:
        out = open_inherited(windows_path("/dev/full").c_str(), GENERIC_WRITE,
                             OPEN_EXISTING);
        break;
    case out_to::broken_pipe: {
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        HANDLE reader;
        if (!CreatePipe(&reader, &out, &sa, 0))
            broken("cannot make a pipe (error %lu)", GetLastError());
        CloseHandle(reader);
        break;
    }
    case out_to::closed:
    case out_to::stale_handle: // made below
        break;
    case out_to::invalid_handle:
        out = INVALID_HANDLE_VALUE;
        break;
    case out_to::terminal:
        broken("no terminal on Windows");
    }
    // A stale handle is made last, so that no handle opened here takes its
    // value again before the program starts.
    HANDLE stale = nullptr;
    if (l.out == out_to::stale_handle || l.err == out_to::stale_handle) {
        stale = open_inherited(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
        CloseHandle(stale);
        (l.out == out_to::stale_handle ? out : err) = stale;
    }

    std::wstring line;
    for (const std::string &arg : l.argv)
        line += (line.empty() ? L"" : L" ") + quote(wide(arg));
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi;
    const bool started =
        CreateProcessW(l.program.c_str(), line.data(), nullptr, nullptr, TRUE,
                       0, nullptr, nullptr, &si, &pi) != 0;
    const DWORD error = GetLastError();
    DWORD status = 0;
    if (started) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &status);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    for (HANDLE h : {in, out, err})
        if (h != nullptr && h != INVALID_HANDLE_VALUE && h != stale)
            CloseHandle(h);
    if (!started && error != ERROR_INTERNAL_ERROR)
        broken("cannot run %ls (error %lu)", l.program.c_str(), error);
    if (!started || status == static_cast<DWORD>(STATUS_DLL_INIT_FAILED))
        return {"", "", refused_start};
    return {read_file(out_file), read_file(err_file), static_cast<int>(status)};
}

// Such a refused start is tried again, twice at most.
outcome run(const launch &l)
{
    for (int attempt = 1;; ++attempt) {
        outcome o = run_once(l);
        if (o.status != refused_start)
            return o;
        if (attempt == 3)
            broken("%ls was refused its start three times", l.program.c_str());
        std::printf("note: the start was refused (as Wine now and then does); "
                    "once more\n");
    }
}

fs::path make_scratch()
{
    const fs::path base = fs::temp_directory_path();
    for (unsigned n = 0; n < 1000; ++n) {
        fs::path dir =
            base / ("cli_test-" + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(n));
        std::error_code ec;
        if (fs::create_directory(dir, ec))
            return dir;
    }
    broken("cannot make a scratch folder in %s", base.u8string().c_str());
}

#else

bool under_wine()
{
    return false;
}

fs::path windows_path(const std::string &text)
{
    return fs::absolute(text);
}

// Opens PATH onto descriptor FD in the child, or ends the child.
void open_onto(int fd, const char *path, int flags)
{
    int opened = open(path, flags, 0600);
    if (opened < 0 || dup2(opened, fd) < 0)
        _exit(126);
    if (opened != fd)
        close(opened);
}

outcome run(const launch &l)
{
    const std::string out_file = scratch / "out", err_file = scratch / "err";
    std::ofstream(out_file, std::ios::binary).close();

    // A checker or a fixture runs the program by its path, as argv[0].
    std::vector<std::string> words = checker;
    words.insert(words.end(), l.through.begin(), l.through.end());
    if (words.empty())
        words = l.argv;
    else if (!l.argv.empty()) {
        words.push_back(l.program);
        words.insert(words.end(), l.argv.begin() + 1, l.argv.end());
    }
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const bool direct = checker.empty() && l.through.empty();
    const std::string file = direct ? l.program.string() : words[0];

    // A terminal: the pty's far end, read once the program has ended (it
    // holds a few kilobytes, and a line is less).
    int terminal = -1;
    std::string terminal_name;
    if (l.out == out_to::terminal) {
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0 ||
            ptsname(terminal) == nullptr)
            broken("cannot make a pty: %s", std::strerror(errno));
        terminal_name = ptsname(terminal);
    }

    // A failed exec reports its errno through this pipe, which a successful
    // one closes.
    int report[2];
    if (pipe(report) != 0 || fcntl(report[1], F_SETFD, FD_CLOEXEC) != 0)
        broken("pipe: %s", std::strerror(errno));
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        broken("fork: %s", std::strerror(errno));
    if (pid == 0) {
        close(report[0]);
        open_onto(0, "/dev/null", O_RDONLY);
        open_onto(2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        switch (l.out) {
        case out_to::file:
            open_onto(1, out_file.c_str(), O_WRONLY | O_TRUNC);
            break;
        case out_to::read_only:
            open_onto(1, out_file.c_str(), O_RDONLY);
            break;
        case out_to::null_device:
            open_onto(1, "/dev/null", O_WRONLY);
            break;
        case out_to::full_device:
            open_onto(1, "/dev/full", O_WRONLY);
            break;
        case out_to::closed:
            close(1);
            break;
        case out_to::broken_pipe: // Windows only
        case out_to::invalid_handle:
        case out_to::stale_handle:
            break;
        case out_to::terminal:
            open_onto(1, terminal_name.c_str(), O_WRONLY | O_NOCTTY);
            break;
        }
        for (const std::string &setting : l.environment)
            putenv(const_cast<char *>(setting.c_str()));
        if (checker.empty())
            execv(file.c_str(), argv.data());
        else
            execvp(file.c_str(), argv.data());
        int e = errno;
        ssize_t ignored = write(report[1], &e, sizeof e);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int exec_errno = 0;
    ssize_t got = read(report[0], &exec_errno, sizeof exec_errno);
    close(report[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        broken("waitpid: %s", std::strerror(errno));
    if (got == static_cast<ssize_t>(sizeof exec_errno))
        broken("cannot run %s: %s", file.c_str(), std::strerror(exec_errno));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 126)
        broken("cannot set up the standard streams of %s", file.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == exit_broken &&
        !l.through.empty())
        broken("the fixture %s failed", file.c_str());
    std::string out = read_file(out_file);
    if (terminal >= 0) {
        fcntl(terminal, F_SETFL, O_NONBLOCK);
        char buf[4096];
        for (ssize_t n; (n = read(terminal, buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<std::size_t>(n));
        close(terminal);
    }
    return {out, read_file(err_file),
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

// Whether a program of that NAME can be run from the PATH.
bool on_path(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (access(((dir.empty() ? "." : dir) + "/" + name).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

fs::path make_scratch()
{
    std::string dir = (fs::temp_directory_path() / "cli_test-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr)
        broken("cannot make a scratch folder: %s", std::strerror(errno));
    return dir;
}

#endif

// --- the cases ---------------------------------------------------------------

fs::path program;      // as given, made absolute
std::string prog_name; // the name it sees for itself when run as program

enum class kind { report, usage };

// A case that only changes the arguments.
struct row {
    const char *group;
    std::string name;
    kind expect;
    apr_status_t code; // report: the code reported
    std::vector<std::string> args;
};

// Windows' command line holds 32767 characters in all; Linux takes 128 KiB
// less one byte in one argument.
#ifdef _WIN32
constexpr std::size_t longest = 32000;
#else
constexpr std::size_t longest = 131071;
#endif

const std::vector<row> &rows()
{
    // One row a line, as a table reads.
    // clang-format off
    static const std::vector<row> table = {
        // One region of APR's status space after another.
        {"codes", "success", kind::report, 0, {"0"}},
        {"codes", "os-errno", kind::report, 2, {"2"}},
        {"codes", "os-errno-last", kind::report, 19999, {"19999"}},
        {"codes", "apr-error", kind::report, 20014, {"20014"}},
        {"codes", "apr-status-eof", kind::report, 70014, {"70014"}},
        {"codes", "apr-util-status", kind::report, 100000, {"100000"}},
        {"codes", "user-code", kind::report, 120000, {"120000"}},
        {"codes", "canonical-error", kind::report, 620001, {"620001"}},
        {"codes", "resolver-error", kind::report, 670002, {"670002"}},
        {"codes", "system-error", kind::report, 720002, {"720002"}},
        {"codes", "negative", kind::report, -1, {"-1"}},
        {"codes", "negative-apr", kind::report, -70014, {"-70014"}},
        {"codes", "int32-max", kind::report, INT32_MAX, {"2147483647"}},
        {"codes", "int32-max-less-1", kind::report, INT32_MAX - 1, {"2147483646"}},
        {"codes", "int32-min", kind::report, INT32_MIN, {"-2147483648"}},
        {"codes", "int32-min-plus-1", kind::report, INT32_MIN + 1, {"-2147483647"}},
        // Out of range: saturated at the bound, never wrapped.
        {"range", "over-max", kind::report, INT32_MAX, {"2147483648"}},
        {"range", "over-max-unsigned", kind::report, INT32_MAX, {"4294967295"}},
        {"range", "over-max-2-to-32", kind::report, INT32_MAX, {"4294967296"}},
        {"range", "over-max-huge", kind::report, INT32_MAX,
         {"123456789012345678901234567890"}},
        {"range", "under-min", kind::report, INT32_MIN, {"-2147483649"}},
        {"range", "under-min-huge", kind::report, INT32_MIN,
         {"-98765432109876543210987654321"}},
        {"range", "zeros-then-digits", kind::report, 7,
         {"000000000000000000000000000007"}},
        // atoi's grammar, kept as it stands.
        {"grammar", "text", kind::report, 0, {"abc"}},
        {"grammar", "empty", kind::report, 0, {""}},
        {"grammar", "hex-stops-at-x", kind::report, 0, {"0x10"}},
        {"grammar", "blanks-sign-letters", kind::report, -5, {"   -5abc"}},
        {"grammar", "plus", kind::report, 7, {"+7"}},
        {"grammar", "white-space-kinds", kind::report, 42, {"\t\n\v\f\r 42"}},
        {"grammar", "sign-alone", kind::report, 0, {"-"}},
        {"grammar", "two-signs", kind::report, 0, {"+-5"}},
        {"grammar", "blank-after-sign", kind::report, 0, {"- 5"}},
        {"grammar", "trailing-blank", kind::report, 12, {"12 34"}},
        {"grammar", "no-options", kind::report, 0, {"--help"}},
        {"grammar", "white-space-only", kind::report, 0, {" \t "}},
        {"grammar", "non-ascii-digit", kind::report, 0, {"\xd9\xa3"}}, // ٣
        // Digits that Windows' ANSI conversion would make ASCII ones.
        {"grammar", "full-width-digits", kind::report, 0, {"\xef\xbc\x91\xef\xbc\x92"}}, // １２
        {"grammar", "superscript-digit", kind::report, 0, {"\xe2\x81\xb5"}}, // ⁵
        // What a Windows command line treats specially, passed on unchanged.
        // Each would read otherwise if the line were built wrongly: a quote
        // dropped gives 42, a backslash not doubled before a quote splits
        // the argument, and one not doubled before the closing quote joins
        // two arguments into one.
        {"quoting", "quote-inside", kind::report, 4, {"4\"2"}},
        {"quoting", "backslash-before-quote", kind::report, 1, {"1\\\" 2"}},
        {"quoting", "backslash-at-end", kind::usage, 0, {"5 \\", "6"}},
        // The longest argument a command line carries.
        {"long", "long-digits", kind::report, INT32_MAX,
         {std::string(longest, '9')}},
        {"long", "long-zeros-then-code", kind::report, 70014,
         {std::string(longest - 5, '0') + "70014"}},
        {"long", "long-white-space", kind::report, 0,
         {std::string(longest, ' ')}},
        {"long", "long-junk-after-code", kind::report, -5,
         {"-5" + std::string(longest - 2, '\x7f')}},
        // The command line.
        {"command-line", "no-argument", kind::usage, 0, {}},
        {"command-line", "two-arguments", kind::usage, 0, {"1", "2"}},
        {"command-line", "three-arguments", kind::usage, 0, {"1", "2", "3"}},
        {"command-line", "two-empty", kind::usage, 0, {"", ""}},
    };
    // clang-format on
    return table;
}

// The code of one character C before the digit 7, by atoi's rule in the C
// locale: only its six white-space characters are skipped.
apr_status_t code_after(unsigned c)
{
    if (c == ' ' || (c >= '\t' && c <= '\r') || c == '+')
        return 7;
    if (c == '-')
        return -7;
    if (c >= '0' && c <= '9')
        return static_cast<apr_status_t>((c - '0') * 10 + 7);
    return 0;
}

// Every character but NUL before a digit: on Unix each byte 0x01-0xFF, on
// Windows (whose command line is UTF-16) each of U+0001-U+00FF, which APR
// hands over as UTF-8.  The C runtime's own idea of white space must not
// widen the rule.
std::vector<row> byte_sweep()
{
    std::vector<row> sweep;
    for (unsigned c = 1; c <= 0xff; ++c) {
        std::string arg;
#ifdef _WIN32
        if (c >= 0x80) {
            arg += static_cast<char>(0xc0 | (c >> 6));
            arg += static_cast<char>(0x80 | (c & 0x3f));
        } else
#endif
            arg += static_cast<char>(c);
        char name[16];
        std::snprintf(name, sizeof name, "before-7-%02x", c);
        sweep.push_back(
            {"bytes", name, kind::report, code_after(c), {arg + "7"}});
    }
    return sweep;
}

std::string report_line(apr_status_t code)
{
    return std::to_string(code) + ": " + expected_text(code) + nl;
}

std::string usage_line(const std::string &name)
{
    return "Usage: " + name + " apr-error-code" + nl;
}

// A failure line in the tool's one shape: NAME: WHAT: REASON.
std::string failure_line(const std::string &what, apr_status_t reason)
{
    return prog_name + ": " + what + ": " + expected_text(reason) + nl;
}

// A run of the program as itself, with ARGS.
launch with_args(std::vector<std::string> args)
{
    launch l{program, {prog_name}, out_to::file, {}, {}};
    l.argv.insert(l.argv.end(), args.begin(), args.end());
    return l;
}

// A case beyond the table's arguments: how it runs, what it expects, and
// why it cannot run here (null: it can).
struct set_up_case {
    const char *group, *name;
    const char *skip_reason;
    launch how;
    outcome want;
};

// The reason for a skip, unless the case CAN run.
const char *skipped_unless(bool can, const char *reason)
{
    return can ? nullptr : reason;
}

std::vector<set_up_case> set_up_cases()
{
    const bool unix_native =
#ifdef _WIN32
        false;
#else
        true;
#endif
    const bool plain_run = checker.empty();
    std::vector<set_up_case> list;

    // The one literal text: what APR itself says for APR_EOF on every
    // system.  An oracle gone wrong cannot pass it.
    list.push_back({"codes",
                    "eof-literal",
                    nullptr,
                    with_args({"70014"}),
                    {std::string("70014: End of file found") + nl, "", 0}});
    // And one text of the C library's and one of the resolver's, as their
    // documentation gives them: ENOENT in glibc and in Microsoft's C
    // runtimes, EAI_NONAME (which APR numbers 670000 + 2) in glibc.
#if defined(__GLIBC__) || defined(_WIN32)
    const char *errno_known = nullptr;
#else
    const char *errno_known = "this C library's texts are not known here";
#endif
#ifdef __GLIBC__
    const char *resolver_known = nullptr;
#else
    const char *resolver_known = "the resolver's texts are known for glibc";
#endif
    list.push_back({"codes",
                    "errno-literal",
                    errno_known,
                    with_args({"2"}),
                    {std::string("2: No such file or directory") + nl, "", 0}});
    list.push_back(
        {"codes",
         "resolver-literal",
         resolver_known,
         with_args({"670002"}),
         {std::string("670002: Name or service not known") + nl, "", 0}});

    // The name as invoked, when it is not the path that was run.
    {
        launch l = with_args({});
        l.argv[0] = "other-name";
        list.push_back(
            {"program-name",
             "program-name-as-invoked",
             skipped_unless(plain_run,
                            "a checker or emulator chooses argv[0] itself"),
             l,
             {"", usage_line("other-name"), 1}});
    }

    // A name outside ASCII arrives as UTF-8; on Windows only because APR
    // rebuilds the arguments from the wide command line.
    {
        const fs::path dir =
            scratch / fs::u8path("bin-\xc3\xbc\xce\xbb"); // bin-ü λ
        fs::create_directory(dir);
        for (const auto &entry :
             fs::directory_iterator(program.parent_path())) {
            const fs::path &p = entry.path();
            if (p == program || p.extension() == ".dll")
                fs::copy_file(p, dir / p.filename(),
                              fs::copy_options::overwrite_existing);
        }
        launch l = with_args({});
        l.program = dir / program.filename();
        l.argv[0] = l.program.u8string();
        list.push_back({"program-name",
                        "program-name-not-ascii",
                        nullptr,
                        l,
                        {"", usage_line(l.argv[0]), 1}});
    }

    // An empty argument vector, or on Windows an empty first word (""):
    // the tool names itself.  (Linux 5.18 and later hand over one empty
    // string for an empty vector; the same is expected.)
    {
        launch l = with_args({});
        if (unix_native)
            l.argv.clear();
        else
            l.argv = {""};
        list.push_back(
            {"program-name",
             "empty-argument-vector",
             skipped_unless(plain_run,
                            "a checker or emulator needs a program name"),
             l,
             {"", usage_line("codexplain"), 1}});
    }

    // Bytes that are not UTF-8 are still an argument on Unix.
    list.push_back(
        {"grammar",
         "not-utf-8",
         skipped_unless(unix_native, "Windows passes arguments as UTF-16"),
         with_args({"\xff\xfe\x80"}),
         {report_line(0), "", 0}});

    // Output.  A report that never reaches its reader is a failure with the
    // reason, in one line; a reader that discards it is not.
    {
        launch l = with_args({"70014"});
        l.out = out_to::null_device;
        list.push_back(
            {"output", "stdout-null-device", nullptr, l, {"", "", 0}});
        l.out = out_to::closed;
        list.push_back(
            {"output",
             "stdout-closed",
             nullptr,
             l,
             {"", failure_line("cannot write the report", EBADF), 1}});
        // Windows names the reason itself, where the C runtime's errno
        // would say less (or, for a pipe, something else).
#ifdef _WIN32
        const apr_status_t read_only = APR_FROM_OS_ERROR(ERROR_ACCESS_DENIED);
        const apr_status_t full = APR_FROM_OS_ERROR(ERROR_DISK_FULL);
        const apr_status_t no_reader = APR_FROM_OS_ERROR(ERROR_NO_DATA);
#else
        const apr_status_t read_only = EBADF, full = ENOSPC, no_reader = EPIPE;
#endif
        // A standard handle that is no handle at all is no stream, however
        // it is given (the C runtime marks it so: descriptor -2), never
        // the end of the program; so is a missing standard error, which
        // only loses its line.
        const char *windows_only =
            unix_native ? "Windows' standard handles" : nullptr;
        for (const out_to how :
             {out_to::invalid_handle, out_to::stale_handle}) {
            l.out = how;
            list.push_back(
                {"output",
                 how == out_to::invalid_handle ? "stdout-invalid-handle"
                                               : "stdout-stale-handle",
                 windows_only,
                 l,
                 {"", failure_line("cannot write the report", EBADF), 1}});
        }
        for (const out_to how :
             {out_to::closed, out_to::invalid_handle, out_to::stale_handle}) {
            launch usage = with_args({});
            usage.err = how;
            list.push_back({"output",
                            how == out_to::closed ? "stderr-closed"
                            : how == out_to::invalid_handle
                                ? "stderr-invalid-handle"
                                : "stderr-stale-handle",
                            windows_only,
                            usage,
                            {"", "", 1}});
        }
        l.out = out_to::read_only;
        list.push_back(
            {"output",
             "stdout-read-only",
             nullptr,
             l,
             {"", failure_line("cannot write the report", read_only), 1}});
        l.out = out_to::full_device;
        list.push_back(
            {"output",
             "stdout-full",
             skipped_unless(unix_native || under_wine(),
                            "no /dev/full on Windows"),
             l,
             {"", failure_line("cannot write the report", full), 1}});
        l.out = out_to::broken_pipe;
        list.push_back(
            {"output",
             "stdout-pipe-without-reader",
             skipped_unless(!unix_native,
                            "on Unix the write ends the program by SIGPIPE"),
             l,
             {"", failure_line("cannot write the report", no_reader), 1}});
    }

    // On a terminal stdout is line-buffered: the write happens inside the
    // line's output calls, not at the close.  The terminal ends each line
    // with CR LF.  A write or a close that the kernel refuses is a failure
    // with its reason, wherever it happens.
    {
        const char *no_terminal =
            !unix_native ? "a pty and seccomp are Linux's" : nullptr;
        launch l = with_args({"70014"});
        l.out = out_to::terminal;
        std::string on_terminal = report_line(70014);
        on_terminal.insert(on_terminal.size() - 1, "\r");
        list.push_back({"output",
                        "stdout-terminal",
                        no_terminal,
                        l,
                        {on_terminal, "", 0}});

        const char *no_fixture =
            no_terminal != nullptr ? no_terminal
            : !plain_run           ? "a checker or emulator runs the program"
            : fail_syscall.empty()
                ? "no --fail-syscall fixture given: tests/fail_syscall of "
                  "a native Linux build"
                : nullptr;
        static std::string refused; // the fixture's reason, kept for the list
        if (no_fixture == nullptr) {
            launch check{fail_syscall,
                         {fail_syscall.string(), "--check"},
                         out_to::file,
                         {},
                         {}};
            const outcome o = run(check);
            refused = o.out.substr(0, o.out.find('\n'));
            if (o.status == exit_skipped)
                no_fixture = refused.c_str();
            else if (o.status != 0)
                broken("fail_syscall --check: status %d", o.status);
        }
        l.through = {fail_syscall.string(), "write", "1", std::to_string(EIO)};
        // Once the program has closed stdout, a coverage build's runtime
        // writes its counts through descriptor 1 again, which the filter
        // refuses too: its complaint goes elsewhere.
        l.environment = {"GCOV_ERROR_FILE=/dev/null"};
        list.push_back({"output",
                        "stdout-terminal-write-fails",
                        no_fixture,
                        l,
                        {"", failure_line("cannot write the report", EIO), 1}});
        l.out = out_to::file;
        l.environment.clear();
        l.through = {fail_syscall.string(), "close", "1", std::to_string(EIO)};
        list.push_back({"output",
                        "stdout-close-fails",
                        no_fixture,
                        l,
                        {report_line(70014),
                         failure_line("cannot write the report", EIO), 1}});
    }

    // APR's start-up fails: one line with APR's text, no report, status 1.
    // The fixture goes by name through the library path, which, unlike
    // LD_PRELOAD, is not split at blanks.
    const struct {
        const char *call;
        apr_status_t status;
    } start_calls[] = {{"apr_app_initialize", ENOMEM},
                       {"apr_pool_create_ex", APR_ENOPOOL}};
    for (const auto &c : start_calls) {
        launch l = with_args({"70014"});
        const char *library_path = std::getenv("LD_LIBRARY_PATH");
        l.environment = {
            "LD_LIBRARY_PATH=" + preload.parent_path().string() +
                (library_path != nullptr && *library_path != '\0'
                     ? ":" + std::string(library_path)
                     : ""),
            "LD_PRELOAD=" + preload.filename().string(),
            std::string("FAIL_APR_CALL=") + c.call,
            "FAIL_APR_STATUS=" + std::to_string(c.status),
            // AddressSanitizer's runtime, when built in, wants to come
            // before any preloaded library.
            "ASAN_OPTIONS=" +
                std::string(std::getenv("ASAN_OPTIONS") != nullptr
                                ? std::getenv("ASAN_OPTIONS") + std::string(":")
                                : "") +
                "verify_asan_link_order=0"};
        list.push_back(
            {"start-up",
             (std::string(c.call) == "apr_app_initialize"
                  ? "apr_app_initialize-fails"
                  : "apr_pool_create_ex-fails"),
             skipped_unless(
                 !preload.empty(),
                 unix_native ? "no --preload fixture given: "
                               "tests/libfail_apr_start.so of a native build"
                             : "the fixture preloads into Unix processes only"),
             l,
             {"", failure_line(c.call, c.status), 1}});
    }
    return list;
}

// Shell-style matching with * only.
bool matches(const char *pattern, const char *text)
{
    if (*pattern == '\0')
        return *text == '\0';
    if (*pattern == '*')
        return matches(pattern + 1, text) ||
               (*text != '\0' && matches(pattern, text + 1));
    return *pattern == *text && matches(pattern + 1, text + 1);
}

std::vector<std::string> patterns;

// A case runs if a pattern names it or its group, or if no pattern but
// exclusions (!PATTERN) is given; an exclusion that names it always wins.
bool selected(const char *group, const char *name)
{
    bool any_named = false, named = false;
    for (const std::string &p : patterns) {
        const bool excluding = p[0] == '!';
        const char *pattern = p.c_str() + (excluding ? 1 : 0);
        const bool hit = matches(pattern, group) || matches(pattern, name);
        if (excluding && hit)
            return false;
        if (!excluding) {
            any_named = true;
            named = named || hit;
        }
    }
    return !any_named || named;
}

// Shows a text with its control bytes made visible.
std::string visible(const std::string &text)
{
    std::string shown;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        char buf[8];
        if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (c < 0x20 || c == 0x7f) {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            shown += buf;
        } else
            shown += static_cast<char>(c);
    }
    return shown.size() > 300 ? shown.substr(0, 300) + "..." : shown;
}

int passed, failed, skipped;

void verdict(const char *name, const outcome &want, const outcome &got)
{
    bool ok = true;
    const struct {
        const char *stream;
        const std::string &want, &got;
    } streams[] = {{"standard output", want.out, got.out},
                   {"standard error", want.err, got.err}};
    for (const auto &s : streams)
        if (s.want != s.got) {
            ok = false;
            std::printf(
                "  %s differs:\n    expected: \"%s\"\n    got:      \"%s\"\n",
                s.stream, visible(s.want).c_str(), visible(s.got).c_str());
        }
    if (want.status != got.status) {
        ok = false;
        std::printf("  exit status %d, expected %d\n", got.status, want.status);
    }
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", name);
    ++(ok ? passed : failed);
}

void skip(const char *name, const char *reason)
{
    std::printf("SKIP: %s (%s)\n", name, reason);
    ++skipped;
}

} // namespace

int main(int argc, char *argv[])
{
    // On Windows the arguments as UTF-8, from the wide command line.
    const char *const *args = argv;
    if (apr_app_initialize(&argc, &args, nullptr) != APR_SUCCESS)
        broken("apr_app_initialize failed");

    int i = 1;
    if (argc == 4 && std::strcmp(args[1], "--skip") == 0) {
        skip(args[2], args[3]);
        return exit_skipped;
    }
    if (argc == 3 && std::strcmp(args[1], "--text") == 0) {
        const std::string text = expected_text(std::atoi(args[2]));
#ifdef _WIN32
        // From the ANSI code page, through UTF-16, to UTF-8.
        wchar_t utf16[512];
        char utf8[2048];
        const int w = MultiByteToWideChar(
            CP_ACP, 0, text.data(), static_cast<int>(text.size()), utf16, 512);
        const int n = WideCharToMultiByte(CP_UTF8, 0, utf16, w, utf8,
                                          static_cast<int>(sizeof utf8),
                                          nullptr, nullptr);
        std::printf("%.*s\n", n, utf8);
#else
        std::printf("%s\n", text.c_str());
#endif
        return 0;
    }
    for (; i < argc && args[i][0] == '-' && args[i][1] == '-'; ++i) {
        if (std::strcmp(args[i], "--preload") == 0 && i + 1 < argc) {
            preload = fs::absolute(args[++i]);
        } else if (std::strcmp(args[i], "--fail-syscall") == 0 &&
                   i + 1 < argc) {
            fail_syscall = fs::absolute(args[++i]);
        } else if (std::strcmp(args[i], "--with") == 0) {
            for (++i; i < argc && std::strcmp(args[i], "--") != 0; ++i)
                checker.push_back(args[i]);
            if (i == argc || checker.empty())
                broken("--with needs a checker and a closing --");
        } else {
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(
            stderr,
            "usage: cli_test [--preload LIBRARY] [--fail-syscall FIXTURE] "
            "[--with CHECKER... --] PROGRAM [CASE...]\n       cli_test --skip "
            "NAME REASON\n"
            "       cli_test --text CODE\n");
        return exit_broken;
    }
    // A checker named without a path is looked for now, so that installing
    // it is enough; without it every case is skipped.
    if (!checker.empty() && checker[0].find('/') == std::string::npos &&
        !on_path(checker[0])) {
        std::printf("SKIP: every case under %s (%s is not installed)\n",
                    checker[0].c_str(), checker[0].c_str());
        return exit_skipped;
    }
    program = windows_path(args[i++]);
    if (!fs::is_regular_file(program))
        broken("no program %s", program.u8string().c_str());
    for (const fs::path &fixture : {preload, fail_syscall})
        if (!fixture.empty() && !fs::is_regular_file(fixture))
            broken("no fixture %s", fixture.u8string().c_str());
    prog_name = program.u8string();
    for (; i < argc; ++i)
        patterns.push_back(args[i]);

    scratch = make_scratch();
    const bool keep = std::getenv("KEEP") != nullptr &&
                      std::strcmp(std::getenv("KEEP"), "1") == 0;

    int chosen = 0;
    std::vector<row> table = rows();
    for (row &r : byte_sweep())
        table.push_back(r);
    for (const row &r : table) {
        if (!selected(r.group, r.name.c_str()))
            continue;
        ++chosen;
#ifndef _WIN32
        if (std::strcmp(r.group, "quoting") == 0) {
            skip(r.name.c_str(), "only a Windows command line is built from "
                                 "the arguments; here they pass as they are");
            continue;
        }
#endif
        const outcome want = r.expect == kind::report
                                 ? outcome{report_line(r.code), "", 0}
                                 : outcome{"", usage_line(prog_name), 1};
        verdict(r.name.c_str(), want, run(with_args(r.args)));
    }
    for (const set_up_case &s : set_up_cases()) {
        if (!selected(s.group, s.name))
            continue;
        ++chosen;
        if (s.skip_reason != nullptr)
            skip(s.name, s.skip_reason);
        else
            verdict(s.name, s.want, run(s.how));
    }

    if (keep)
        std::printf("scratch folder kept: %s\n", scratch.u8string().c_str());
    else
        fs::remove_all(scratch);
    if (chosen == 0)
        broken("no case matches the names given");
    std::printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
    if (failed > 0)
        return exit_failed;
    return passed > 0 ? 0 : exit_skipped;
}
