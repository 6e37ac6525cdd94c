// cli_test.h: the parts of the black-box runner.  The driver (cli_test.cpp)
// chooses cases from the table (cli_cases.cpp) and compares what a run
// gives with what the rules say; the platform (cli_posix.cpp or
// cli_windows.cpp, whichever the build chose) starts the program with its
// standard streams where a case puts them.

#ifndef CODEXPLAIN_TESTS_CLI_TEST_H
#define CODEXPLAIN_TESTS_CLI_TEST_H

#include <filesystem>
#include <string>
#include <vector>

#include <apr_errno.h>

namespace fs = std::filesystem;

// A path's name in UTF-8, and the path that a name in UTF-8 gives.
inline std::string utf8(const fs::path &path)
{
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

inline fs::path path_of_utf8(const std::string &name)
{
    return std::u8string(name.begin(), name.end());
}

constexpr int exit_failed = 1, exit_skipped = 77, exit_broken = 99;
// The status that valgrind gives the program's run where it found an
// error (the runner sets it).
constexpr int exit_memory_error = 98;

// The group of the sweep of bytes, listed to ctest in sixteen units and
// left out of memcheck.
constexpr const char *sweep_group = "bytes";

// The harness cannot go on: a status of its own, never taken for a failed
// case.
#if defined(__GNUC__)
[[noreturn]] __attribute__((format(printf, 1, 2)))
#else
[[noreturn]]
#endif
void broken(const char *format, ...);

std::string read_file(const fs::path &path);

// Makes folder DIR of the scratch folder, once, with a copy of each file
// FROM as DIR/NAME; a copy refused is a broken harness.
struct copy_as {
    fs::path from;
    fs::path name;
};
void set_up_folder(const fs::path &dir, const std::vector<copy_as> &copies);

// Where one of the program's standard streams goes.
enum class stream {
    file,
    closed,
    null_device,
    read_only,
    full_device,
    full_pipe,           // a pipe that takes no more and does not wait
    pipe_with_room,      // the same with some room (the row's room): a
                         // line written in one write lands whole or not
                         // at all
    broken_pipe,         // a pipe whose reader has gone
    terminal,            // a pty, where stdout is line-buffered
    invalid_handle,      // INVALID_HANDLE_VALUE as the standard handle
    stale_handle,        // a handle closed before the program starts
    console,             // a console screen of the stream's own
    console_write_only,  // the same, through a handle that may only write
                         // (cmd's "> CON")
    console_unprocessed, // a console screen whose output is not processed:
                         // a line end shows as the characters written, so
                         // a bare LF reads back as LF, not as CR LF
    console_input        // the console's input, which takes no writes
};

// What a case needs beyond a plain run, which a platform or a run may lack.
enum need : unsigned {
    command_line = 1,     // the arguments are built into one command line
    byte_arguments = 2,   // an argument may be any bytes, not only UTF-8
    c_library_texts = 4,  // the C library's own texts are known here
    resolver_texts = 8,   // the resolver's own texts are known here
    program_name = 16,    // the runner chooses argv[0], or gives none
    failing_syscall = 32, // --fail-syscall, able to filter here
    failing_start = 64,   // --fail-apr-start
    no_stderr = 128,      // the program starts with descriptor 2 closed
    size_limit = 256,     // a limit on the size of the files it writes
    double_byte = 512,    // an ANSI code page of double-byte characters
    signals = 1024,       // a failed write can end the program by a signal
};

// One run of the program.
struct launch {
    fs::path program;                // the file that is run
    std::vector<std::string> argv{}; // argv[0] included; may be empty
    stream out = stream::file, err = stream::file;
    std::vector<std::string> environment{}; // NAME=VALUE beside the runner's
    std::vector<std::string> through{};     // a fixture that runs the program
    std::string command_line{};  // Windows: where set, the command line as it
                                 // stands (UTF-8), not one built from argv
    std::size_t size_limit = 0;  // bytes a file may grow to, where not 0
    std::size_t room = 0;        // bytes of room in a pipe_with_room
    int signal = 0;              // where not 0, a signal that the program
    bool signal_ignored = false; // starts with ignored, else at its default
};

struct outcome {
    std::string out, err;
    int status = -1;
};

// What every case of a run shares: the program, the fixtures given, the
// checker that runs the program (--with), and the scratch folder.
struct run_setting {
    fs::path program; // as given, made absolute
    std::string name; // the name it sees for itself, run as program
    std::vector<std::string> checker;
    bool qemu_user = false; // the checker names the program by -0, and sets
                            // its loader's LD_PRELOAD by -E
    bool valgrind = false;  // the checker is valgrind's
    fs::path fail_apr_start, fail_syscall;
    fs::path scratch;
};

// A name to run the program as, in letters that no one ANSI code page
// holds all of.
extern const std::string name_outside_ascii;

// The platform's face: what differs between POSIX and Windows.
namespace platform {

extern const char *const line_end;    // what a text-mode line ends with
extern const std::size_t longest_arg; // the longest one argument can be

// Why this platform cannot run a case that has NEED, or that puts a stream
// where HOW says; null where it can.
const char *lacks(need what);
const char *cannot_give(stream how);

// Runs L (through the run's checker, where one is given, and L's fixture
// around both), its streams' files in the scratch folder.  A stream that cannot
// be given is a broken harness.
outcome run(const launch &l, const struct run_setting &s);

// The reason that a write to a stream of that kind is refused.
apr_status_t refusal(stream how);

// TEXT (UTF-8) in APR's encoding: on Windows the ANSI code page.
std::string ansi(const std::string &text);

// TEXT, in APR's encoding, as a reader of a stream of that kind gets it.
std::string shown(const std::string &text, stream how);

// TEXT, in APR's encoding, in UTF-8 (on Windows from the ANSI code page).
std::string utf8_text(const std::string &text);

// The program is started through the fixture that makes APR's start-up
// fail, in a folder of SCRATCH where the platform needs one (and on
// Windows as name_outside_ascii).
void fail_apr_start(launch &l, const fs::path &fixture,
                    const fs::path &scratch);

// A path named on the runner's command line, as this platform opens it.
fs::path path_of_argument(const std::string &text);

// Whether a program of that NAME can be run from the PATH.
bool on_path(const std::string &name);

fs::path make_scratch();

// Where the runner must run again to have what its cases need (Windows:
// a console), that run's status; else -1.
int run_again_where_needed();

} // namespace platform

// The black-box cases, one row each.
enum class expect {
    report,        // "CODE: TEXT" on standard output, status 0
    literal,       // the report line as documentation gives it
    usage,         // the usage line on standard error, status 1
    write_failure, // "NAME: cannot write the report: REASON", status 1
    start_failure, // "NAME: CALL: REASON" (a start-up call), status 1
    cut_by_signal  // the end by the write's signal: SIGXFSZ after the
                   // report's first bytes, SIGPIPE with nothing written
};

// Which name the program is run as: its path as given, another name,
// none at all, or names that test how a name is written.
enum class name_as {
    program,
    other,
    not_ascii_copy,
    none,
    long_name,   // 481 bytes: longer than a 256-byte piece
    longer_name, // 1,000 letters: more than a 512-unit wide buffer, and a
                 // line of 600 bytes or more
    wide,
    before_tab,   // unquoted, a tab after it (a command line of its own)
    with_quote,   // unquoted, a quote inside it (the same)
    widest,       // 11,000 of €: 33,000 bytes of UTF-8, more than a buffer of
                  // 32,767 holds (a command line's most, as UTF-16, is 32,767)
    letters_2100, // 2,100 letters: a line of more than 2,047 bytes
    longest       // 32,766 of €, a whole command line: 98,298 bytes of UTF-8
};

// A fixture that makes one call fail.
enum class fixture {
    none,
    write_fails,           // the write to descriptor 1, with EIO
    close_fails,           // the close of descriptor 1, with EIO
    initialize_fails,      // apr_app_initialize, with the row's code
    pool_create_fails,     // apr_pool_create_ex, with the row's code
    long_text,             // apr_strerror gives a text longer than any buffer
    long_double_byte_text, // the same in double-byte characters (漢)
    file_too_large,        // stdout's file takes 10 bytes; SIGXFSZ is ignored
    file_too_large_signal, // the same, with SIGXFSZ at its default
    reader_gone,           // SIGPIPE is ignored (where there is one)
    reader_gone_signal,    // SIGPIPE is at its default
};

struct row {
    const char *group = nullptr;
    std::string name{};
    std::vector<std::string> args{}; // after the program's name
    expect want = expect::report;
    apr_status_t code = 0;      // the report's code (also where its write
                                // fails), or a start-up call's status
    const char *text = nullptr; // literal: the line, as documented, without
                                // its end
    name_as as = name_as::program;
    stream out = stream::file, err = stream::file;
    fixture via = fixture::none;
    unsigned needs = 0;    // need bits
    std::size_t room = 20; // bytes of room in a pipe_with_room
};

std::vector<row> cases();

// What R needs and a platform or this run lacks, or null: it can run.
const char *skip_reason(const row &r, const run_setting &s);

// R's launch, with what it needs set up now (it has been chosen).
launch set_up(const row &r, const run_setting &s);

// What R's run must give, run as L.
outcome expected(const row &r, const launch &l);

#endif
