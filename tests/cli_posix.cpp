// The runner's platform on POSIX systems: the C library starts the
// program (posix_spawn), its standard streams set up by file actions.
// On Linux tests/fail_syscall.c (a seccomp filter) makes a write on a
// terminal (a pty) and the close of standard output fail, and
// tests/fail_apr_start.c (preloaded) makes APR's start-up fail.  Under
// qemu-user the filter is built for the machine that runs qemu
// (CODEXPLAIN_HOST_FAIL_SYSCALL, which scripts/linux-cross.sh sets) and
// runs qemu itself; qemu gives the program its name (-0) and the preload
// (-E LD_PRELOAD=).  A file-size limit (ulimit -f, with SIGXFSZ ignored
// and at its default) is set around the spawn, and a pipe whose reader
// has gone is given with SIGPIPE ignored and at its default.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli_test.h"

extern char **environ;

namespace platform {

const char *const line_end = "\n";
// Linux takes 128 KiB less one byte in one argument.
const std::size_t longest_arg = 131071;

const char *lacks(need what)
{
    switch (what) {
    case need::command_line:
        return "only a Windows command line is built from the arguments; "
               "here they pass as they are";
    case need::double_byte:
        return "only Windows' ANSI code pages are double-byte";
    default:
        return nullptr;
    }
}

const char *cannot_give(stream how)
{
    switch (how) {
    case stream::invalid_handle:
    case stream::stale_handle:
        return "Windows' standard handles";
    case stream::console:
    case stream::console_write_only:
    case stream::console_unprocessed:
    case stream::console_input:
        return "Windows' consoles";
    case stream::pipe_with_room:
        return "a Linux pipe frees its room a page at a time";
    default:
        return nullptr;
    }
}

namespace {

// A stream's set-up, made before the spawn: the file actions that put it
// onto descriptor FD, and what the runner holds until the program ends.
struct streams {
    posix_spawn_file_actions_t actions;
    std::vector<int> held;     // closed once the program has ended
    int terminal = -1;         // a pty's far end, read once it has ended
    std::string terminal_name; // kept alive for addopen

    streams()
    {
        posix_spawn_file_actions_init(&actions);
    }
    ~streams()
    {
        posix_spawn_file_actions_destroy(&actions);
        for (int fd : held)
            close(fd);
        if (terminal >= 0)
            close(terminal);
    }

    // (The file actions return their error; they set no errno.)
    void open_onto(int fd, const char *path, int flags)
    {
        if (const int error = posix_spawn_file_actions_addopen(
                &actions, fd, path, flags, 0600))
            broken("posix_spawn_file_actions_addopen: %s",
                   std::strerror(error));
    }

    void dup_onto(int from, int fd)
    {
        if (const int error =
                posix_spawn_file_actions_adddup2(&actions, from, fd))
            broken("posix_spawn_file_actions_adddup2: %s",
                   std::strerror(error));
    }

    // Puts stream HOW onto FD, to FILE where it is a file.
    void give(stream how, int fd, const std::string &file)
    {
        switch (how) {
        case stream::file:
            return open_onto(fd, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        case stream::read_only:
            return open_onto(fd, file.c_str(), O_RDONLY);
        case stream::null_device:
            return open_onto(fd, "/dev/null", O_WRONLY);
        case stream::full_device:
            return open_onto(fd, "/dev/full", O_WRONLY);
        case stream::closed:
            if (const int error =
                    posix_spawn_file_actions_addclose(&actions, fd))
                broken("posix_spawn_file_actions_addclose: %s",
                       std::strerror(error));
            return;
        case stream::full_pipe: {
            // Its reader stays open, so that a write is refused, not
            // broken.
            static const char block[4096] = {};
            int full[2];
            if (pipe2(full, O_CLOEXEC) != 0 ||
                fcntl(full[1], F_SETFL, O_NONBLOCK) != 0)
                broken("pipe: %s", std::strerror(errno));
            held.insert(held.end(), {full[0], full[1]});
            for (std::size_t size : {sizeof block, std::size_t{1}})
                while (write(full[1], block, size) > 0) {
                }
            if (errno != EAGAIN)
                broken("cannot fill a pipe: %s", std::strerror(errno));
            return dup_onto(full[1], fd);
        }
        case stream::broken_pipe: {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) != 0)
                broken("pipe: %s", std::strerror(errno));
            close(ends[0]);
            held.push_back(ends[1]);
            return dup_onto(ends[1], fd);
        }
        case stream::terminal:
            // (It holds a few kilobytes, and a line is less.)
            if (terminal >= 0)
                broken("only one stream of a run can be a pty here");
            terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (terminal < 0 || grantpt(terminal) != 0 ||
                unlockpt(terminal) != 0 || ptsname(terminal) == nullptr)
                broken("cannot make a pty: %s", std::strerror(errno));
            terminal_name = ptsname(terminal);
            return open_onto(fd, terminal_name.c_str(), O_WRONLY | O_NOCTTY);
        default:
            broken("a stream that POSIX cannot give was asked for: %s",
                   cannot_give(how));
        }
    }
};

// The runner's environment with SETTINGS (NAME=VALUE) in place of its own
// values of the same names.
std::vector<std::string>
environment_with(const std::vector<std::string> &settings)
{
    std::vector<std::string> all;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string &s : settings)
            replaced = replaced || entry.compare(0, s.find('=') + 1, s, 0,
                                                 s.find('=') + 1) == 0;
        if (!replaced)
            all.push_back(entry);
    }
    all.insert(all.end(), settings.begin(), settings.end());
    return all;
}

std::vector<char *> pointers(std::vector<std::string> &words)
{
    std::vector<char *> p;
    for (std::string &w : words)
        p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

outcome run(const launch &l, const run_setting &s)
{
    // A fixture runs the checker, so that what it does acts on the checker
    // too (an emulator makes the program's calls itself); the checker runs
    // the program by its path.  qemu-user hands the program its own
    // environment, but LD_PRELOAD would act on qemu itself, so that goes
    // by -E (which splits at commas, and a library's name here has none);
    // and -0 gives the program its argv[0], an empty one for an empty
    // vector.
    std::vector<std::string> words = l.through, settings;
    words.insert(words.end(), s.checker.begin(), s.checker.end());
    for (const std::string &e : l.environment)
        if (s.qemu_user && e.rfind("LD_PRELOAD=", 0) == 0)
            words.insert(words.end(), {"-E", e});
        else
            settings.push_back(e);
    if (s.qemu_user)
        words.insert(words.end(), {"-0", l.argv.empty() ? "" : l.argv[0]});
    const bool direct = words.empty();
    if (direct)
        words = l.argv;
    else {
        words.push_back(l.program);
        if (!l.argv.empty())
            words.insert(words.end(), l.argv.begin() + 1, l.argv.end());
    }
    const std::string file = direct ? l.program.string() : words[0];

    const std::string out_file = s.scratch / "out",
                      err_file = s.scratch / "err";
    for (const std::string &f : {out_file, err_file})
        std::ofstream(f, std::ios::binary).close();
    streams io;
    io.open_onto(0, "/dev/null", O_RDONLY);
    io.give(l.out, 1, out_file);
    io.give(l.err, 2, err_file);

    std::vector<std::string> env = environment_with(settings);
    std::vector<char *> argv = pointers(words), envp = pointers(env);
    std::fflush(nullptr);
    // A file-size limit passes to the program as the runner's own soft
    // limit (and no core file), an ignored signal as the runner's own
    // ignored signal, which stays ignored across exec: both only while it
    // starts.  Otherwise the launch's signal is at its default for the
    // program.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    struct rlimit size_was{}, core_was{};
    struct sigaction signal_was{};
    if (l.size_limit > 0) {
        getrlimit(RLIMIT_FSIZE, &size_was);
        getrlimit(RLIMIT_CORE, &core_was);
        const rlimit size = {l.size_limit, size_was.rlim_max},
                     core = {0, core_was.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0 ||
            setrlimit(RLIMIT_CORE, &core) != 0)
            broken("setrlimit: %s", std::strerror(errno));
    }
    if (l.signal != 0 && l.signal_ignored) {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigaction(l.signal, &ignore, &signal_was);
    } else if (l.signal != 0) {
        sigaddset(&defaults, l.signal);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    }
    pid_t pid;
    // A checker named without a path is looked for on the PATH.
    const int error = posix_spawnp(&pid, file.c_str(), &io.actions, &attr,
                                   argv.data(), envp.data());
    if (l.size_limit > 0) {
        setrlimit(RLIMIT_FSIZE, &size_was);
        setrlimit(RLIMIT_CORE, &core_was);
    }
    if (l.signal != 0 && l.signal_ignored)
        sigaction(l.signal, &signal_was, nullptr);
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        broken("cannot run %s: %s", file.c_str(), std::strerror(error));
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        broken("waitpid: %s", std::strerror(errno));
    if (WIFEXITED(status) && WEXITSTATUS(status) == exit_broken &&
        !l.through.empty())
        broken("%s ended with status %d: the fixture could not act",
               file.c_str(), exit_broken);

    std::string out = read_file(out_file), err = read_file(err_file);
    if (io.terminal >= 0) {
        fcntl(io.terminal, F_SETFL, O_NONBLOCK);
        char buf[4096];
        std::string &shown = l.out == stream::terminal ? out : err;
        for (ssize_t n; (n = read(io.terminal, buf, sizeof buf)) > 0;)
            shown.append(buf, static_cast<std::size_t>(n));
    }
    return {out, err,
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

apr_status_t refusal(stream how)
{
    switch (how) {
    case stream::read_only:
        return EBADF;
    case stream::full_device:
        return ENOSPC;
    case stream::full_pipe: // what write(2) says to a pipe that does not wait
        return EAGAIN;
    case stream::closed:
        return EBADF;
    case stream::broken_pipe: // where SIGPIPE is ignored
        return EPIPE;
    default:
        broken("no write to such a stream is refused here");
    }
}

std::string ansi(const std::string &text)
{
    return text; // APR's texts are the locale's, and the runner's is UTF-8
}

// A terminal ends each line with CR LF; a stream that keeps nothing gives
// its reader nothing.
std::string shown(const std::string &text, stream how)
{
    switch (how) {
    case stream::file:
        return text;
    case stream::terminal: {
        std::string crlf;
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return crlf;
    }
    default:
        return "";
    }
}

// APR's texts here are the locale's bytes, UTF-8 where it is.
std::string utf8_text(const std::string &text)
{
    return text;
}

// The fixture goes by name through the library path, which, unlike
// LD_PRELOAD, is not split at blanks.
void fail_apr_start(launch &l, const fs::path &fixture, const fs::path &)
{
    const char *library_path = std::getenv("LD_LIBRARY_PATH");
    const char *asan = std::getenv("ASAN_OPTIONS");
    std::string search = "LD_LIBRARY_PATH=";
    search += fixture.parent_path().string();
    if (library_path != nullptr && *library_path != '\0')
        search.append(":").append(library_path);
    l.environment.push_back(search);
    l.environment.push_back("LD_PRELOAD=" + fixture.filename().string());
    // AddressSanitizer's runtime, when built in, wants to come before any
    // preloaded library.
    l.environment.push_back(
        "ASAN_OPTIONS=" + (asan != nullptr ? asan + std::string(":") : "") +
        "verify_asan_link_order=0");
}

fs::path path_of_argument(const std::string &text)
{
    return fs::absolute(text);
}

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

int run_again_where_needed()
{
    return -1; // a terminal is made for each case that needs one
}

} // namespace platform
