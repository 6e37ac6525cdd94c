// cli_test: the black-box cases of codexplain, one table for every platform.
//
//     cli_test [--fail-apr-start FIXTURE] [--fail-syscall FIXTURE]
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
//   --fail-apr-start  the fixture that makes APR's start-up fail (native
//              Unix: tests/libfail_apr_start.so of the build, preloaded;
//              Windows: tests/libfail_apr_start.dll, a stand-in APR)
//   --fail-syscall  the fixture that makes a write or a close fail
//              (native Linux: tests/fail_syscall of the build)
//   --with     runs PROGRAM through CHECKER (valgrind and its options, or
//              an emulator such as qemu-user)
//   --skip     only reports NAME as skipped for REASON
//   --text     only prints APR's text for CODE in UTF-8, as a console shows
//              it (for tests/language.cmake, to see that a locale took)
//   KEEP=1     keeps the scratch folder and says where it is
//
// On Windows the runner needs a console, which the program inherits: where
// it has none (Wine gives none under ctest), it runs again in a console of
// its own without a window.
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

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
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
    full_pipe,          // a pipe that takes no more and does not wait
    broken_pipe,        // Windows: a pipe whose reader has gone
    terminal,           // Unix: a pty, where stdout is line-buffered
    invalid_handle,     // Windows: INVALID_HANDLE_VALUE as the standard handle
    stale_handle,       // Windows: a handle closed before the program starts
    console,            // Windows: a console screen of the stream's own
    console_write_only, // Windows: the same, through a handle that may
                        // only write (cmd's "> CON")
    console_input       // Windows: the console's input, which takes no
                        // writes
};

// One run of the program.
struct launch {
    fs::path program;              // the file that is run
    std::vector<std::string> argv; // argv[0] included; may be empty
    out_to out = out_to::file;
    std::vector<std::string> environment; // NAME=VALUE added to ours
    std::vector<std::string> through;     // a fixture that runs the program
    out_to err = out_to::file;            // Unix: always a file
};

struct outcome {
    std::string out, err;
    int status = -1;
};

fs::path scratch;
std::vector<std::string> checker; // --with
fs::path fail_apr_start;          // --fail-apr-start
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

// A console screen of its own for one stream: wide enough that no line
// wraps, and every cell marked as unwritten, so that what the program
// wrote, blanks included, and where it left the cursor read back exactly.
constexpr SHORT screen_width = 4096;
constexpr wchar_t unwritten = 0xe000; // a private-use character

HANDLE new_screen()
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE screen = CreateConsoleScreenBuffer(
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        &inherit, CONSOLE_TEXTMODE_BUFFER, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    DWORD n;
    if (screen == INVALID_HANDLE_VALUE ||
        !GetConsoleScreenBufferInfo(screen, &info) ||
        !SetConsoleScreenBufferSize(screen, {screen_width, info.dwSize.Y}) ||
        !FillConsoleOutputCharacterW(
            screen, unwritten, static_cast<DWORD>(screen_width * info.dwSize.Y),
            {0, 0}, &n))
        broken("cannot make a console screen (error %lu)", GetLastError());
    return screen;
}

std::string utf8_of(const std::wstring &text)
{
    std::string result(text.size() * 3, '\0');
    result.resize(static_cast<std::size_t>(WideCharToMultiByte(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
        static_cast<int>(result.size()), nullptr, nullptr)));
    return result;
}

// What the program wrote on SCREEN, in UTF-8: each row to its last written
// cell and a CR LF where the cursor went on to the next row, then the
// cursor's row to the cursor or its last written cell.
std::string screen_text(HANDLE screen)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info))
        broken("cannot read a console screen (error %lu)", GetLastError());
    std::wstring shown, row(screen_width, L'\0');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD n = 0;
        ReadConsoleOutputCharacterW(screen, row.data(), screen_width, {0, y},
                                    &n);
        while (n > 0 && row[n - 1] == unwritten)
            --n;
        const bool last = y == info.dwCursorPosition.Y;
        if (last && n < static_cast<DWORD>(info.dwCursorPosition.X))
            n = static_cast<DWORD>(info.dwCursorPosition.X);
        shown.append(row, 0, n);
        if (!last)
            shown += L"\r\n";
    }
    return utf8_of(shown);
}

// A pipe that takes no more and does not wait: its reader (held) stays
// open, so that a write is refused, not broken.
HANDLE full_pipe(std::vector<HANDLE> &held)
{
    static unsigned made;
    const std::wstring name = L"\\\\.\\pipe\\cli_test-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++made);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE writer = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND,
                                     PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096,
                                     4096, 0, &inherit);
    HANDLE reader = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (writer == INVALID_HANDLE_VALUE || reader == INVALID_HANDLE_VALUE)
        broken("cannot make a pipe (error %lu)", GetLastError());
    held.push_back(reader);
    static const char block[4096] = {};
    for (DWORD size : {DWORD{sizeof block}, DWORD{1}})
        for (DWORD n = size; n == size;)
            if (!WriteFile(writer, block, size, &n, nullptr))
                broken("cannot fill a pipe (error %lu)", GetLastError());
    return writer;
}

// The handle of a standard stream that goes HOW, to FILE where it is a
// file; SCREEN is set where it is a console screen, and HELD gets every
// other handle to close after the run.
HANDLE open_stream(out_to how, const fs::path &file, HANDLE &screen,
                   std::vector<HANDLE> &held)
{
    switch (how) {
    case out_to::file:
        return open_inherited(file.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    case out_to::read_only:
        return open_inherited(file.c_str(), GENERIC_READ, OPEN_EXISTING);
    case out_to::null_device:
        return open_inherited(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
    case out_to::full_device:
        return open_inherited(windows_path("/dev/full").c_str(), GENERIC_WRITE,
                              OPEN_EXISTING);
    case out_to::full_pipe:
        return full_pipe(held);
    case out_to::broken_pipe: {
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        HANDLE reader, writer;
        if (!CreatePipe(&reader, &writer, &sa, 0))
            broken("cannot make a pipe (error %lu)", GetLastError());
        CloseHandle(reader);
        return writer;
    }
    case out_to::console:
        return screen = new_screen();
    case out_to::console_write_only: {
        screen = new_screen();
        HANDLE writer;
        if (!DuplicateHandle(GetCurrentProcess(), screen, GetCurrentProcess(),
                             &writer, GENERIC_WRITE, TRUE, 0))
            broken("cannot duplicate a handle (error %lu)", GetLastError());
        held.push_back(screen);
        return writer;
    }
    case out_to::console_input:
        return open_inherited(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                              OPEN_EXISTING);
    case out_to::invalid_handle:
        return INVALID_HANDLE_VALUE;
    case out_to::closed:
    case out_to::stale_handle: // made by the caller
        return nullptr;
    case out_to::terminal:
        break;
    }
    broken("no terminal on Windows");
}

// A start that failed before any of the program's own code ran: Wine under
// load now and then refuses one (CreateProcessW's ERROR_INTERNAL_ERROR, or
// the child's STATUS_DLL_INIT_FAILED).
constexpr int refused_start = -1;

outcome run_once(const launch &l)
{
    if (!checker.empty() || !l.through.empty())
        broken("no checker or fixture runs the program on Windows");
    const fs::path out_file = scratch / "out", err_file = scratch / "err";
    std::ofstream(out_file, std::ios::binary).close();
    std::ofstream(err_file, std::ios::binary).close();

    HANDLE in = open_inherited(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out_screen = nullptr, err_screen = nullptr;
    std::vector<HANDLE> held;
    HANDLE err = open_stream(l.err, err_file, err_screen, held);
    HANDLE out = open_stream(l.out, out_file, out_screen, held);
    // A stale handle is made last, so that no handle opened here takes its
    // value again before the program starts.
    HANDLE stale = nullptr;
    if (l.out == out_to::stale_handle || l.err == out_to::stale_handle) {
        stale = open_inherited(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
        CloseHandle(stale);
        (l.out == out_to::stale_handle ? out : err) = stale;
    }
    // The environment that the program is to have beside ours, for this
    // run only.
    for (const std::string &setting : l.environment) {
        const std::size_t eq = setting.find('=');
        SetEnvironmentVariableW(wide(setting.substr(0, eq)).c_str(),
                                wide(setting.substr(eq + 1)).c_str());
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
    for (const std::string &setting : l.environment)
        SetEnvironmentVariableW(
            wide(setting.substr(0, setting.find('='))).c_str(), nullptr);
    if (!started && error != ERROR_INTERNAL_ERROR)
        broken("cannot run %ls (error %lu)", l.program.c_str(), error);
    outcome o = {
        out_screen != nullptr ? screen_text(out_screen) : read_file(out_file),
        err_screen != nullptr ? screen_text(err_screen) : read_file(err_file),
        static_cast<int>(status)};
    for (HANDLE h : {in, out, err})
        if (h != nullptr && h != INVALID_HANDLE_VALUE && h != stale)
            CloseHandle(h);
    for (HANDLE h : held)
        CloseHandle(h);
    if (!started || status == static_cast<DWORD>(STATUS_DLL_INIT_FAILED))
        return {"", "", refused_start};
    return o;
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

// The console cases need a console, which the program inherits.  Where
// the runner has none, it runs again in one of its own without a window,
// and gives that run's status.
int in_own_console()
{
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (screen != INVALID_HANDLE_VALUE) {
        CloseHandle(screen);
        return -1;
    }
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi;
    std::fflush(nullptr);
    if (!CreateProcessW(self, GetCommandLineW(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        broken("cannot run again in a console (error %lu)", GetLastError());
    DWORD status = exit_broken;
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &status);
    return static_cast<int>(status);
}

// An ANSI text as a console shows it, in UTF-8.
std::string shown(const std::string &text)
{
    std::wstring utf16(text.size(), L'\0');
    utf16.resize(static_cast<std::size_t>(MultiByteToWideChar(
        CP_ACP, 0, text.data(), static_cast<int>(text.size()), utf16.data(),
        static_cast<int>(utf16.size()))));
    return utf8_of(utf16);
}

// The reason that a line written to a full pipe is refused, as the C
// runtime's write (the program's runtime) reports it: the system's error
// where the write left one, else errno.
apr_status_t full_pipe_reason()
{
    std::vector<HANDLE> held;
    const int fd =
        _open_osfhandle(reinterpret_cast<intptr_t>(full_pipe(held)), _O_WRONLY);
    SetLastError(0);
    errno = 0;
    const bool refused = fd < 0 || _write(fd, "70014\r\n", 7) != 7;
    const DWORD error = GetLastError();
    const int c_error = errno;
    _close(fd);
    for (HANDLE h : held)
        CloseHandle(h);
    if (!refused)
        broken("a full pipe took a line");
    return error != 0 ? static_cast<apr_status_t>(APR_FROM_OS_ERROR(error))
                      : c_error;
}

// The reason that Windows refuses a write on a console's input.
apr_status_t console_input_refusal()
{
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    DWORD n;
    if (input == INVALID_HANDLE_VALUE ||
        WriteConsoleW(input, L"x", 1, &n, nullptr))
        broken("a console's input took a write, or there is none");
    const DWORD error = GetLastError();
    CloseHandle(input);
    return static_cast<apr_status_t>(APR_FROM_OS_ERROR(error));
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

std::string shown(const std::string &text)
{
    return text;
}

// What write(2) says to a full pipe that does not wait.
apr_status_t full_pipe_reason()
{
    return EAGAIN;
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

    // A pipe that takes no more and does not wait: its reader stays open,
    // so that a write is refused, not broken.
    int full[2] = {-1, -1};
    if (l.out == out_to::full_pipe) {
        static const char block[4096] = {};
        if (pipe(full) != 0 || fcntl(full[1], F_SETFL, O_NONBLOCK) != 0)
            broken("pipe: %s", std::strerror(errno));
        for (std::size_t size : {sizeof block, std::size_t{1}})
            while (write(full[1], block, size) > 0) {
            }
        if (errno != EAGAIN)
            broken("cannot fill a pipe: %s", std::strerror(errno));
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
        case out_to::full_pipe:
            if (dup2(full[1], 1) < 0)
                _exit(126);
            break;
        case out_to::broken_pipe: // Windows only
        case out_to::invalid_handle:
        case out_to::stale_handle:
        case out_to::console:
        case out_to::console_write_only:
        case out_to::console_input:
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
    for (int fd : full)
        if (fd >= 0)
            close(fd);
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

// A name to run it as, in letters that no one ANSI code page holds all of.
const std::string other_name = "\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb2\xd0\xb5"
                               "\xd1\x80\xd0\xba\xd0\xb0 \xe6\xbc\xa2"
                               "\xe5\xad\x97\\codexplain.exe"; // Проверка 漢字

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
        // A code that Windows has no message for leaves the look-up's error
        // behind, which must not become the write's reason.
        launch no_message = with_args({"729999"});
        no_message.out = out_to::closed;
        list.push_back(
            {"output",
             "stdout-closed-after-failed-look-up",
             nullptr,
             no_message,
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
        // A pipe that does not wait refuses the line when full; on Windows
        // the write "succeeds" with nothing written, and the C runtime
        // alone says why.
        l.out = out_to::full_pipe;
        list.push_back(
            {"output",
             "stdout-full-pipe",
             nullptr,
             l,
             {"", failure_line("cannot write the report", full_pipe_reason()),
              1}});
        l.out = out_to::broken_pipe;
        list.push_back(
            {"output",
             "stdout-pipe-without-reader",
             skipped_unless(!unix_native,
                            "on Unix the write ends the program by SIGPIPE"),
             l,
             {"", failure_line("cannot write the report", no_reader), 1}});
    }

    // On a console the tool writes UTF-16 in any code page, so the screen
    // shows APR's ANSI text as the letters it stands for.  Each line reads
    // back exactly, blanks and line end included, on its own stream: the
    // report, a negative code, the usage line with a name longer than one
    // piece (256 bytes, cut between characters), the same through a handle
    // that may only write, and a failure line with a name outside ASCII.
    {
        const char *no_console = unix_native ? "Windows' consoles" : nullptr;
#ifdef _WIN32
        const apr_status_t refused = console_input_refusal();
#else
        const apr_status_t refused = 0;
#endif
        std::string long_name = "x"; // then 240 two-byte letters
        for (int n = 0; n < 240; ++n)
            long_name += "\xce\xbb"; // λ
        launch l = with_args({"720005"});
        l.out = out_to::console;
        list.push_back({"console",
                        "console-report",
                        no_console,
                        l,
                        {shown(report_line(720005)), "", 0}});
        l.argv = {prog_name, "-1"};
        list.push_back({"console",
                        "console-negative",
                        no_console,
                        l,
                        {shown(report_line(-1)), "", 0}});
        l = with_args({});
        l.argv[0] = long_name;
        l.err = out_to::console;
        list.push_back({"console",
                        "console-usage-long-name",
                        no_console,
                        l,
                        {"", usage_line(long_name), 1}});
        l.argv[0] = other_name;
        l.err = out_to::console_write_only;
        list.push_back({"console",
                        "console-write-only",
                        no_console,
                        l,
                        {"", usage_line(other_name), 1}});
        l = with_args({"70014"});
        l.argv[0] = other_name;
        l.out = out_to::console_input;
        l.err = out_to::console;
        list.push_back(
            {"console",
             "console-refuses-write",
             no_console,
             l,
             {"",
              other_name + shown(std::string(": cannot write the report: ") +
                                 expected_text(refused) + nl),
              1}});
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
    // On Unix the fixture goes by name through the library path, which,
    // unlike LD_PRELOAD, is not split at blanks.  On Windows it stands in
    // for libapr-1.dll beside a copy of the program, the real one beside it
    // as apr-real.dll; the name, given outside ASCII, must come out whole
    // although APR has not rebuilt the arguments, on a file and on a
    // console.
    launch start_up = with_args({"70014"});
    if (!fail_apr_start.empty() && !unix_native) {
        const fs::path dir = scratch / "start-up";
        fs::create_directory(dir);
        fs::copy_file(program, dir / program.filename());
        fs::copy_file(fail_apr_start, dir / "libapr-1.dll");
        fs::copy_file(program.parent_path() / "libapr-1.dll",
                      dir / "apr-real.dll");
        start_up.program = dir / program.filename();
        start_up.argv[0] = other_name;
    } else if (!fail_apr_start.empty()) {
        const char *library_path = std::getenv("LD_LIBRARY_PATH");
        const char *asan = std::getenv("ASAN_OPTIONS");
        start_up.environment = {
            "LD_LIBRARY_PATH=" + fail_apr_start.parent_path().string() +
                (library_path != nullptr && *library_path != '\0'
                     ? ":" + std::string(library_path)
                     : ""),
            "LD_PRELOAD=" + fail_apr_start.filename().string(),
            // AddressSanitizer's runtime, when built in, wants to come
            // before any preloaded library.
            "ASAN_OPTIONS=" + (asan != nullptr ? asan + std::string(":") : "") +
                "verify_asan_link_order=0"};
    }
    const char *no_fixture =
        skipped_unless(!fail_apr_start.empty(),
                       "no --fail-apr-start fixture given: "
                       "tests/libfail_apr_start of a native Unix or a "
                       "Windows build");
    const struct {
        const char *name, *call;
        apr_status_t status;
        out_to err;
    } start_calls[] = {{"apr_app_initialize-fails", "apr_app_initialize",
                        ENOMEM, out_to::file},
                       {"apr_pool_create_ex-fails", "apr_pool_create_ex",
                        APR_ENOPOOL, out_to::file},
                       {"apr_app_initialize-fails-on-console",
                        "apr_app_initialize", ENOMEM, out_to::console}};
    for (const auto &c : start_calls) {
        launch l = start_up;
        l.environment.push_back(std::string("FAIL_APR_CALL=") + c.call);
        l.environment.push_back("FAIL_APR_STATUS=" + std::to_string(c.status));
        l.err = c.err;
        list.push_back({"start-up",
                        c.name,
                        c.err == out_to::console && unix_native
                            ? "Windows' consoles"
                            : no_fixture,
                        l,
                        {"",
                         l.argv[0] + shown(std::string(": ") + c.call + ": " +
                                           expected_text(c.status) + nl),
                         1}});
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
        std::printf("%s\n", shown(expected_text(std::atoi(args[2]))).c_str());
        return 0;
    }
#ifdef _WIN32
    if (const int status = in_own_console(); status >= 0)
        return status;
#endif
    for (; i < argc && args[i][0] == '-' && args[i][1] == '-'; ++i) {
        if (std::strcmp(args[i], "--fail-apr-start") == 0 && i + 1 < argc) {
            fail_apr_start = windows_path(args[++i]);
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
            "usage: cli_test [--fail-apr-start FIXTURE] [--fail-syscall "
            "FIXTURE] "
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
    for (const fs::path &fixture : {fail_apr_start, fail_syscall})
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
