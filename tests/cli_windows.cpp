// The runner's platform on Windows: the program is started by
// CreateProcessW with a command line built as APR reads it back, its
// standard handles where a case puts them, a console screen of their own
// among them.  tests/fail_apr_start.c stands in for APR's DLL, by the
// name that the build found (the build tree's tests/stand-in/), beside a
// copy of the program, and hands the other calls to the real one
// (apr-real.dll).  The console cases give the program a screen per
// stream (stream::console), every cell marked unwritten, and read it back
// with ReadConsoleOutputCharacterW: a line, its blanks and where the
// cursor stopped compare exactly; a row written to its last cell runs on
// into the next.  stream::console_unprocessed is such a screen with
// ENABLE_PROCESSED_OUTPUT off, where a line end shows as written, so CR LF
// and a bare LF read back apart.  Under ctest Wine gives the runner no
// console, so it runs itself again in one without a window
// (CREATE_NO_WINDOW); a start that Wine refuses (refused()) is tried
// again where it is the program's, passed on to the host where it is the
// runner's own.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "cli_test.h"

namespace platform {

const char *const line_end = "\r\n";
// Windows' command line holds 32767 characters in all.
const std::size_t longest_arg = 32000;

namespace {

// Wine's own exports: present under Wine only.
using wine_dos_name_fn = WCHAR *(CDECL *)(const char *);

bool under_wine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") !=
           nullptr;
}

} // namespace

// A Unix path under Wine (ctest hands over the build tree's paths as they
// are) becomes its DOS path; anything else is a Windows path already.
fs::path path_of_argument(const std::string &text)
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
    return fs::absolute(path_of_utf8(text));
}

namespace {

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

// What makes a handle one that the program inherits.
SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};

HANDLE open_inherited(const wchar_t *name, DWORD access, DWORD creation)
{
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
// cell and a CR LF where the cursor went on to the next row (a row written
// to its last cell runs on into the next), then the cursor's row to the
// cursor or its last written cell.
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
        if (!last && n < static_cast<DWORD>(screen_width))
            shown += L"\r\n";
    }
    return utf8_of(shown);
}

// A pipe that takes no more and does not wait: its reader (held) stays
// open, so that a write is refused, not broken.  With ROOM, that many
// bytes are read back out: READER and FILLED say where the rest is.
struct room_pipe {
    HANDLE reader = nullptr;
    DWORD filled = 0;
};

HANDLE full_pipe(std::vector<HANDLE> &held, DWORD room = 0,
                 room_pipe *left = nullptr)
{
    static unsigned made;
    const std::wstring name = L"\\\\.\\pipe\\cli_test-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++made);
    const DWORD buffer = room < 4096 ? 4096 : room + 4096;
    HANDLE writer = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND,
                                     PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, buffer,
                                     buffer, 0, &inherit);
    HANDLE reader = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (writer == INVALID_HANDLE_VALUE || reader == INVALID_HANDLE_VALUE)
        broken("cannot make a pipe (error %lu)", GetLastError());
    held.push_back(reader);
    static const char block[4096] = {};
    DWORD filled = 0;
    for (DWORD size : {DWORD{sizeof block}, DWORD{1}})
        for (DWORD n = size; n == size; filled += n)
            if (!WriteFile(writer, block, size, &n, nullptr))
                broken("cannot fill a pipe (error %lu)", GetLastError());
    if (room > 0) {
        std::vector<char> out(room);
        DWORD n;
        if (filled < room || !ReadFile(reader, out.data(), room, &n, nullptr) ||
            n != room)
            broken("cannot make %lu bytes of room in a pipe that holds %lu "
                   "(error %lu)",
                   room, filled, GetLastError());
        *left = {reader, filled - room};
    }
    return writer;
}

// What the program wrote into such a pipe: all that it holds beyond the
// filling.
std::string pipe_text(const room_pipe &pipe)
{
    DWORD held = 0;
    if (!PeekNamedPipe(pipe.reader, nullptr, 0, nullptr, &held, nullptr))
        broken("cannot look into a pipe (error %lu)", GetLastError());
    std::string all(held, '\0');
    DWORD n = 0;
    if (held > 0 && !ReadFile(pipe.reader, all.data(), held, &n, nullptr))
        broken("cannot read a pipe (error %lu)", GetLastError());
    all.resize(n);
    return n > pipe.filled ? all.substr(pipe.filled) : "";
}

// The handle of a standard stream that goes HOW, to FILE where it is a
// file, with ROOM bytes of room where it is a pipe with room; SCREEN is set
// where it is a console screen, and HELD gets every other handle to close
// after the run.
HANDLE open_stream(stream how, const fs::path &file, DWORD room, HANDLE &screen,
                   room_pipe &pipe, std::vector<HANDLE> &held)
{
    switch (how) {
    case stream::file:
        return open_inherited(file.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    case stream::read_only:
        return open_inherited(file.c_str(), GENERIC_READ, OPEN_EXISTING);
    case stream::null_device:
        return open_inherited(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
    case stream::full_device:
        return open_inherited(path_of_argument("/dev/full").c_str(),
                              GENERIC_WRITE, OPEN_EXISTING);
    case stream::full_pipe:
        return full_pipe(held);
    case stream::pipe_with_room:
        return full_pipe(held, room, &pipe);
    case stream::broken_pipe: {
        HANDLE reader, writer;
        if (!CreatePipe(&reader, &writer, &inherit, 0))
            broken("cannot make a pipe (error %lu)", GetLastError());
        CloseHandle(reader);
        return writer;
    }
    case stream::console:
        return screen = new_screen();
    case stream::console_unprocessed: {
        screen = new_screen();
        DWORD mode;
        if (!GetConsoleMode(screen, &mode) ||
            !SetConsoleMode(screen, mode & ~DWORD{ENABLE_PROCESSED_OUTPUT}))
            broken("cannot set a console's mode (error %lu)", GetLastError());
        return screen;
    }
    case stream::console_write_only: {
        screen = new_screen();
        HANDLE writer;
        if (!DuplicateHandle(GetCurrentProcess(), screen, GetCurrentProcess(),
                             &writer, GENERIC_WRITE, TRUE, 0))
            broken("cannot duplicate a handle (error %lu)", GetLastError());
        held.push_back(screen);
        return writer;
    }
    case stream::console_input:
        return open_inherited(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                              OPEN_EXISTING);
    case stream::invalid_handle:
        return INVALID_HANDLE_VALUE;
    case stream::closed:
    case stream::stale_handle: // made by the caller
        return nullptr;
    default:
        broken("a stream that Windows cannot give was asked for: %s",
               cannot_give(how));
    }
}

// How a start ended: whether CreateProcessW started it (its error if not),
// and the process's status.
struct start {
    bool started;
    DWORD error, status;
};

// A start that failed before any of the program's own code ran, which
// Wine under load now and then gives: CreateProcessW's ERROR_INTERNAL_ERROR,
// or the child's STATUS_DLL_INIT_FAILED.  (The Unix host sees such a start
// of the runner itself as status 1 with nothing printed, and makes it
// again: wine-start.sh.  The runner hands it its own run again in a
// console so refused.)
bool refused(const start &s)
{
    return s.started ? s.status == static_cast<DWORD>(STATUS_DLL_INIT_FAILED)
                     : s.error == ERROR_INTERNAL_ERROR;
}

// A variable of the runner's own environment, if it has one.
std::optional<std::wstring> variable(const std::wstring &name)
{
    const DWORD n = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (n == 0)
        return std::nullopt;
    std::wstring value(n, L'\0');
    value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), n));
    return value;
}

struct attempt {
    start how;
    outcome o;
};

attempt run_once(const launch &l, const fs::path &scratch)
{
    const fs::path out_file = scratch / "out", err_file = scratch / "err";
    std::ofstream(out_file, std::ios::binary).close();
    std::ofstream(err_file, std::ios::binary).close();

    HANDLE in = open_inherited(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out_screen = nullptr, err_screen = nullptr;
    room_pipe out_pipe, err_pipe;
    std::vector<HANDLE> held;
    const auto room = static_cast<DWORD>(l.room);
    HANDLE err = open_stream(l.err, err_file, room, err_screen, err_pipe, held);
    HANDLE out = open_stream(l.out, out_file, room, out_screen, out_pipe, held);
    // A stale handle is made last, so that no handle opened here takes its
    // value again before the program starts.
    HANDLE stale = nullptr;
    if (l.out == stream::stale_handle || l.err == stream::stale_handle) {
        stale = open_inherited(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
        CloseHandle(stale);
        (l.out == stream::stale_handle ? out : err) = stale;
    }
    // The environment that the program is to have beside ours: set for
    // the start, then ours again as it was.
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> ours;
    for (const std::string &setting : l.environment) {
        const std::size_t eq = setting.find('=');
        const std::wstring name = wide(setting.substr(0, eq));
        ours.emplace_back(name, variable(name));
        SetEnvironmentVariableW(name.c_str(),
                                wide(setting.substr(eq + 1)).c_str());
    }

    // No name at all is as near as a command line comes to an empty
    // vector: an empty first word.
    std::wstring line = l.argv.empty() ? L"\"\"" : L"";
    for (const std::string &arg : l.argv)
        line += (line.empty() ? L"" : L" ") + quote(wide(arg));
    if (!l.command_line.empty())
        line = wide(l.command_line);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi;
    start how = {CreateProcessW(l.program.c_str(), line.data(), nullptr,
                                nullptr, TRUE, 0, nullptr, nullptr, &si,
                                &pi) != 0,
                 GetLastError(), 0};
    if (how.started) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &how.status);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    for (const auto &[name, value] : ours)
        SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    outcome o = {out_screen != nullptr        ? screen_text(out_screen)
                 : out_pipe.reader != nullptr ? pipe_text(out_pipe)
                                              : read_file(out_file),
                 err_screen != nullptr        ? screen_text(err_screen)
                 : err_pipe.reader != nullptr ? pipe_text(err_pipe)
                                              : read_file(err_file),
                 static_cast<int>(how.status)};
    for (HANDLE h : {in, out, err})
        if (h != nullptr && h != INVALID_HANDLE_VALUE && h != stale)
            CloseHandle(h);
    for (HANDLE h : held)
        CloseHandle(h);
    return {how, o};
}

} // namespace

// A start that Wine refused is tried again, twice at most; one that
// fails otherwise is a broken harness.
outcome run(const launch &l, const run_setting &s)
{
    if (!s.checker.empty() || !l.through.empty())
        broken("no checker or fixture runs the program on Windows");
    for (const stream how : {l.out, l.err})
        if (const char *reason = cannot_give(how))
            broken("a stream that Windows cannot give was asked for: %s",
                   reason);
    for (int n = 1;; ++n) {
        const attempt a = run_once(l, s.scratch);
        if (!refused(a.how)) {
            if (!a.how.started)
                broken("cannot start %ls (error %lu)", l.program.c_str(),
                       a.how.error);
            return a.o;
        }
        if (n == 3)
            broken("%ls was refused its start three times", l.program.c_str());
        std::printf("note: the start was refused (as Wine now and then "
                    "does); once more\n");
        std::fflush(stdout);
    }
}

// The console cases need a console, which the program inherits.  Where
// the runner has none, it runs again in one of its own without a window,
// and gives that run's status.
int run_again_where_needed()
{
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (screen != INVALID_HANDLE_VALUE) {
        CloseHandle(screen);
        // The harness's own check of the rule below (tests/harness.cmake):
        // a run in a console that ends with a status of no runner's.
        if (const auto status = variable(L"CODEXPLAIN_HARNESS_CONSOLE_EXIT"))
            ExitProcess(std::wcstoul(status->c_str(), nullptr, 0));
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
    std::fflush(nullptr);
    // A start that Wine refused is the host's to make again: it is passed
    // on as the host sees one of the runner's own, status 1 with nothing
    // printed (wine-start.sh's rule).
    PROCESS_INFORMATION pi;
    start how = {CreateProcessW(self, GetCommandLineW(), nullptr, nullptr, TRUE,
                                CREATE_NO_WINDOW, nullptr, nullptr, &si,
                                &pi) != 0,
                 GetLastError(), exit_broken};
    if (how.started) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &how.status);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    if (refused(how))
        return exit_failed;
    if (!how.started)
        broken("cannot run again in a console (error %lu)", how.error);
    const DWORD status = how.status;
    // The run's own statuses pass on; any other is its crash, which Wine
    // would hand ctest as its low 8 bits (0xC000004D as 77, a skip).
    if (status == 0 || status == exit_failed || status == exit_skipped ||
        status == exit_broken)
        return static_cast<int>(status);
    broken("the run in a console ended with status 0x%08lx, none of the "
           "runner's own",
           static_cast<unsigned long>(status));
}

// TEXT (UTF-8) in the ANSI code page, as APR gives its texts.
std::string ansi(const std::string &text)
{
    const std::wstring utf16 = wide(text);
    std::string bytes(2 * utf16.size(), '\0');
    bytes.resize(static_cast<std::size_t>(WideCharToMultiByte(
        CP_ACP, 0, utf16.data(), static_cast<int>(utf16.size()), bytes.data(),
        static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

// A console shows an ANSI text as the letters it stands for (the tool
// writes UTF-16): here in UTF-8.  A file holds the bytes; a stream that
// keeps nothing gives its reader nothing.
std::string shown(const std::string &text, stream how)
{
    switch (how) {
    case stream::file:
        return text;
    case stream::console:
    case stream::console_write_only:
    case stream::console_unprocessed:
        return utf8_text(text);
    default:
        return "";
    }
}

std::string utf8_text(const std::string &text)
{
    std::wstring utf16(text.size(), L'\0');
    utf16.resize(static_cast<std::size_t>(MultiByteToWideChar(
        CP_ACP, 0, text.data(), static_cast<int>(text.size()), utf16.data(),
        static_cast<int>(utf16.size()))));
    return utf8_of(utf16);
}

namespace {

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
apr_status_t console_input_reason()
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

} // namespace

apr_status_t refusal(stream how)
{
    switch (how) {
    case stream::closed:
    case stream::invalid_handle:
    case stream::stale_handle:
        return EBADF;
    // Windows names the reason itself, where the C runtime's errno would
    // say less (or, for a pipe, something else).
    case stream::read_only:
        return APR_FROM_OS_ERROR(ERROR_ACCESS_DENIED);
    case stream::full_device:
        return APR_FROM_OS_ERROR(ERROR_DISK_FULL);
    case stream::broken_pipe:
        return APR_FROM_OS_ERROR(ERROR_NO_DATA);
    case stream::full_pipe:
        return full_pipe_reason();
    case stream::console_input:
        return console_input_reason();
    default:
        broken("no write to such a stream is refused here");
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
    broken("cannot make a scratch folder in %s", utf8(base).c_str());
}

const char *lacks(need what)
{
    switch (what) {
    case need::byte_arguments:
        return "Windows passes arguments as UTF-16";
    case need::size_limit:
        return "Windows sets no limit on the size of a file";
    case need::failing_syscall:
        return "the syscall fixture is a seccomp filter, Linux's alone";
    case need::signals:
        return "on Windows a write to a pipe without a reader fails, and "
               "ends nothing";
    case need::double_byte: {
        CPINFO info;
        return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2
                   ? nullptr
                   : "the ANSI code page is not double-byte "
                     "(language-ja_JP gives one)";
    }
    default:
        return nullptr;
    }
}

const char *cannot_give(stream how)
{
    switch (how) {
    case stream::terminal:
        return "no pty on Windows";
    case stream::full_device:
        return under_wine() ? nullptr : "no /dev/full on Windows";
    default:
        return nullptr;
    }
}

// The fixture stands in for APR's DLL beside a copy of the program, the
// real one beside it as apr-real.dll.  The name, given outside ASCII, must
// come out whole although APR has not rebuilt the arguments.
void fail_apr_start(launch &l, const fs::path &fixture, const fs::path &scratch)
{
    const fs::path dir = scratch / "start-up";
    set_up_folder(
        dir, {{l.program, l.program.filename()},
              {fixture, fixture.filename()},
              {l.program.parent_path() / fixture.filename(), "apr-real.dll"}});
    l.program = dir / l.program.filename();
    if (!l.argv.empty())
        l.argv[0] = name_outside_ascii;
}

bool on_path(const std::string &name)
{
    wchar_t found[MAX_PATH];
    return SearchPathW(nullptr, wide(name).c_str(), L".exe", MAX_PATH, found,
                       nullptr) != 0;
}

} // namespace platform
