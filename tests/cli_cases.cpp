// The black-box cases of codexplain: one table, a row a case, with what
// each needs, how it is set up and what it must give.  The expected texts
// come from the rules and from APR in this process (expected_text in
// oracle.h), never from the program; literal cases pin 70014: End of file
// found, glibc's 2: No such file or directory and 670002: Name or service
// not known.

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "cli_test.h"
#include "oracle.h"

// A text longer than the tool's buffers (200 bytes), in which a cut one
// byte off shows.
const std::string long_text = [] {
    std::string text;
    for (int n = 0; n < 30; ++n)
        text += "0123456789";
    return text;
}();

// N of 漢, two bytes each in a double-byte ANSI code page (932, 936, 949,
// 950).
namespace {
std::string kanji(int n)
{
    std::string text;
    while (n-- > 0)
        text += "\xe6\xbc\xa2";
    return text;
}
} // namespace

// The size that a file may grow to under the file-size fixtures: less than
// any report line.  (Windows, which has neither the limit nor the signal,
// skips them.)
constexpr std::size_t file_size_limit = 10;
#ifdef SIGXFSZ
constexpr int size_signal = SIGXFSZ;
#else
constexpr int size_signal = 0;
#endif
// The signal of a write to a pipe whose reader has gone (Windows has none:
// the write fails).
#ifdef SIGPIPE
constexpr int pipe_signal = SIGPIPE;
#else
constexpr int pipe_signal = 0;
#endif

const std::string name_outside_ascii =
    "\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb2\xd0\xb5\xd1\x80\xd0\xba\xd0\xb0 "
    "\xe6\xbc\xa2\xe5\xad\x97\\codexplain.exe"; // Проверка 漢字

namespace {

row report(const char *group, std::string name, apr_status_t code,
           std::vector<std::string> args, unsigned needs = 0)
{
    return {.group = group,
            .name = std::move(name),
            .args = std::move(args),
            .code = code,
            .needs = needs};
}

row usage(const char *group, std::string name, std::vector<std::string> args,
          unsigned needs = 0)
{
    return {.group = group,
            .name = std::move(name),
            .args = std::move(args),
            .want = expect::usage,
            .needs = needs};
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

// What a literal case of a C library's or a resolver's text needs: nothing
// where the text that its documentation gives is known (ENOENT in glibc
// and in Microsoft's C runtimes, EAI_NONAME, which APR numbers 670000 + 2,
// in glibc), else the need that such a run lacks.
constexpr unsigned needs_errno_text =
#if defined(__GLIBC__) || defined(_WIN32)
    0;
#else
    need::c_library_texts;
#endif
constexpr unsigned needs_resolver_text =
#ifdef __GLIBC__
    0;
#else
    need::resolver_texts;
#endif

} // namespace

std::vector<row> cases()
{
    // clang-format off
    std::vector<row> table = {

        // One region of APR's status space after another.
        report("codes", "success", 0, {"0"}),
        report("codes", "os-errno", 2, {"2"}),
        report("codes", "os-errno-last", 19999, {"19999"}),
        report("codes", "apr-error", 20014, {"20014"}),
        report("codes", "apr-status-eof", 70014, {"70014"}),
        report("codes", "apr-util-status", 100000, {"100000"}),
        report("codes", "user-code", 120000, {"120000"}),
        report("codes", "canonical-error", 620001, {"620001"}),
        report("codes", "resolver-error", 670002, {"670002"}),
        report("codes", "system-error", 720002, {"720002"}),
        report("codes", "negative", -1, {"-1"}),
        report("codes", "negative-apr", -70014, {"-70014"}),
        report("codes", "int32-max", INT32_MAX, {"2147483647"}),
        report("codes", "int32-max-less-1", INT32_MAX - 1, {"2147483646"}),
        report("codes", "int32-min", INT32_MIN, {"-2147483648"}),
        report("codes", "int32-min-plus-1", INT32_MIN + 1, {"-2147483647"}),
        // Out of range: saturated at the bound, never wrapped.
        report("range", "over-max", INT32_MAX, {"2147483648"}),
        report("range", "over-max-unsigned", INT32_MAX, {"4294967295"}),
        report("range", "over-max-2-to-32", INT32_MAX, {"4294967296"}),
        report("range", "over-max-huge", INT32_MAX,
         {"123456789012345678901234567890"}),
        report("range", "under-min", INT32_MIN, {"-2147483649"}),
        report("range", "under-min-huge", INT32_MIN,
         {"-98765432109876543210987654321"}),
        report("range", "zeros-then-digits", 7,
         {"000000000000000000000000000007"}),
        // atoi's grammar, kept as it stands.
        report("grammar", "text", 0, {"abc"}),
        report("grammar", "empty", 0, {""}),
        report("grammar", "hex-stops-at-x", 0, {"0x10"}),
        report("grammar", "blanks-sign-letters", -5, {"   -5abc"}),
        report("grammar", "plus", 7, {"+7"}),
        report("grammar", "white-space-kinds", 42, {"\t\n\v\f\r 42"}),
        report("grammar", "sign-alone", 0, {"-"}),
        report("grammar", "two-signs", 0, {"+-5"}),
        report("grammar", "blank-after-sign", 0, {"- 5"}),
        report("grammar", "trailing-blank", 12, {"12 34"}),
        report("grammar", "no-options", 0, {"--help"}),
        report("grammar", "white-space-only", 0, {" \t "}),
        report("grammar", "non-ascii-digit", 0, {"\xd9\xa3"}), // ٣
        // Digits that Windows' ANSI conversion would make ASCII ones.
        report("grammar", "full-width-digits", 0, {"\xef\xbc\x91\xef\xbc\x92"}), // １２
        report("grammar", "superscript-digit", 0, {"\xe2\x81\xb5"}), // ⁵
        // What a Windows command line treats specially, passed on unchanged.
        // Each would read otherwise if the line were built wrongly: a quote
        // dropped gives 42, a backslash not doubled before a quote splits
        // the argument, and one not doubled before the closing quote joins
        // two arguments into one.
        report("quoting", "quote-inside", 4, {"4\"2"}, need::command_line),
        report("quoting", "backslash-before-quote", 1, {"1\\\" 2"}, need::command_line),
        usage("quoting", "backslash-at-end", {"5 \\", "6"}, need::command_line),
        // The platform::longest_arg argument a command line carries.
        report("long", "long-digits", INT32_MAX,
         {std::string(platform::longest_arg, '9')}),
        report("long", "long-zeros-then-code", 70014,
         {std::string(platform::longest_arg - 5, '0') + "70014"}),
        report("long", "long-white-space", 0,
         {std::string(platform::longest_arg, ' ')}),
        report("long", "long-junk-after-code", -5,
         {"-5" + std::string(platform::longest_arg - 2, '\x7f')}),
        // The command line.
        usage("command-line", "no-argument", {}),
        usage("command-line", "two-arguments", {"1", "2"}),
        usage("command-line", "three-arguments", {"1", "2", "3"}),
        usage("command-line", "two-empty", {"", ""}),

    };
    // clang-format on

    // Every character but NUL before a digit: where an argument is bytes,
    // each byte 0x01-0xFF; on Windows (whose command line is UTF-16) each
    // of U+0001-U+00FF, which APR hands over as UTF-8.  The C runtime's own
    // idea of white space must not widen the rule.
    const bool utf8_only = platform::lacks(need::byte_arguments) != nullptr;
    for (unsigned c = 1; c <= 0xff; ++c) {
        std::string arg;
        if (c >= 0x80 && utf8_only) {
            arg += static_cast<char>(0xc0 | (c >> 6));
            arg += static_cast<char>(0x80 | (c & 0x3f));
        } else
            arg += static_cast<char>(c);
        char name[16];
        std::snprintf(name, sizeof name, "before-7-%02x", c);
        table.push_back(report(sweep_group, name, code_after(c), {arg + "7"}));
    }

    // The cases whose rows say more than a code and its arguments.  First
    // three literal texts: APR's own for APR_EOF on every system, then a
    // C library's and a resolver's, as their documentation gives them.  An
    // oracle gone wrong cannot pass them.
    // clang-format off
    const row detailed_rows[] = {
        {.group = "codes", .name = "eof-literal", .args = {"70014"},
         .want = expect::literal, .text = "70014: End of file found"},
        {.group = "codes", .name = "errno-literal", .args = {"2"},
         .want = expect::literal, .text = "2: No such file or directory",
         .needs = needs_errno_text},
        {.group = "codes", .name = "resolver-literal", .args = {"670002"},
         .want = expect::literal, .text = "670002: Name or service not known",
         .needs = needs_resolver_text},

        // The name as invoked, when it is not the path that was run; a name
        // outside ASCII, which on Windows arrives as UTF-8 only because APR
        // rebuilds the arguments from the wide command line; and none at
        // all, or on Windows an empty first word (""): the tool names
        // itself.  (Linux 5.18 and later hand over one empty string for an
        // empty vector; the same is expected.)
        {.group = "program-name", .name = "program-name-as-invoked",
         .want = expect::usage, .as = name_as::other},
        {.group = "program-name", .name = "program-name-not-ascii",
         .want = expect::usage, .as = name_as::not_ascii_copy},
        {.group = "program-name", .name = "empty-argument-vector",
         .want = expect::usage, .as = name_as::none},

        // Bytes that are not UTF-8 are still an argument.
        {.group = "grammar", .name = "not-utf-8", .args = {"\xff\xfe\x80"},
         .needs = need::byte_arguments},

        // Output.  A report that never reaches its reader is a failure with
        // the reason, in one line; a reader that discards it is not.  A
        // standard handle that is no handle at all is no stream, however it
        // is given (the C runtime marks it so: descriptor -2), never the end
        // of the program; so is a missing standard error, which only loses
        // its line.  A code that Windows has no message for (729999) leaves
        // the look-up's error behind, which must not become the write's
        // reason.  A pipe that does not wait refuses the line when full; on
        // Windows the write "succeeds" with nothing written, and the C
        // runtime alone says why.
        {.group = "output", .name = "stdout-null-device", .args = {"70014"},
         .code = 70014, .out = stream::null_device},
        {.group = "output", .name = "stdout-closed", .args = {"70014"},
         .want = expect::write_failure, .out = stream::closed},
        {.group = "output", .name = "stdout-closed-after-failed-look-up",
         .args = {"729999"}, .want = expect::write_failure,
         .out = stream::closed},
        {.group = "output", .name = "stdout-invalid-handle", .args = {"70014"},
         .want = expect::write_failure, .out = stream::invalid_handle},
        {.group = "output", .name = "stdout-stale-handle", .args = {"70014"},
         .want = expect::write_failure, .out = stream::stale_handle},
        {.group = "output", .name = "stderr-closed", .want = expect::usage,
         .err = stream::closed},
        {.group = "output", .name = "stderr-invalid-handle",
         .want = expect::usage, .err = stream::invalid_handle},
        {.group = "output", .name = "stderr-stale-handle",
         .want = expect::usage, .err = stream::stale_handle},
        {.group = "output", .name = "stdout-read-only", .args = {"70014"},
         .want = expect::write_failure, .out = stream::read_only},
        {.group = "output", .name = "stdout-full", .args = {"70014"},
         .want = expect::write_failure, .out = stream::full_device},
        {.group = "output", .name = "stdout-full-pipe", .args = {"70014"},
         .want = expect::write_failure, .out = stream::full_pipe},
        // A line is one write: into a pipe with 20 bytes of room it lands
        // whole or not at all, never as its first bytes.  A line of 600
        // bytes or more, whole on a file, and in one write.
        {.group = "output", .name = "stderr-pipe-with-room",
         .want = expect::usage, .err = stream::pipe_with_room},
        {.group = "output", .name = "stderr-pipe-with-room-failure",
         .args = {"70014"}, .want = expect::write_failure,
         .out = stream::closed, .err = stream::pipe_with_room},
        {.group = "long", .name = "usage-longer-name", .want = expect::usage,
         .as = name_as::longer_name},
        {.group = "long", .name = "stderr-pipe-with-room-longer-name",
         .want = expect::usage, .as = name_as::longer_name,
         .err = stream::pipe_with_room},
        // Lines of any length are one write: 1,025 bytes into 800 of room
        // (a stream buffer of 512 would land a part), 2,124 into 2,100
        // (text mode's translation lands the first 2,047), and the longest
        // that a command line allows, 98,322 bytes, into room for it, and
        // for one byte less.
        {.group = "long", .name = "stderr-pipe-with-800-longer-name",
         .want = expect::usage, .as = name_as::longer_name,
         .err = stream::pipe_with_room, .room = 800},
        {.group = "long", .name = "stderr-pipe-with-2100-letters-2100",
         .want = expect::usage, .as = name_as::letters_2100,
         .err = stream::pipe_with_room, .room = 2100},
        {.group = "long", .name = "stderr-pipe-with-room-longest-name",
         .want = expect::usage, .as = name_as::longest,
         .err = stream::pipe_with_room, .room = 98322},
        {.group = "long", .name = "stderr-pipe-short-of-longest-name",
         .want = expect::usage, .as = name_as::longest,
         .err = stream::pipe_with_room, .room = 98321},
        // A pipe whose reader has gone: the write fails where SIGPIPE is
        // ignored; at its default the program ends by it.
        {.group = "output", .name = "stdout-pipe-without-reader",
         .args = {"70014"}, .want = expect::write_failure,
         .out = stream::broken_pipe, .via = fixture::reader_gone},
        {.group = "output", .name = "stdout-pipe-without-reader-signal",
         .args = {"70014"}, .want = expect::cut_by_signal,
         .out = stream::broken_pipe, .via = fixture::reader_gone_signal},

        // On a console the tool writes UTF-16 in any code page, so the
        // screen shows APR's ANSI text as the letters it stands for.  Each
        // line reads back exactly, blanks and line end included, on its own
        // stream: the report (720005 ends in two blanks), a negative code,
        // the lowest code (its number fills its own buffer), the usage line
        // with a name longer than one piece (256 bytes, cut between
        // characters) and with one longer than the wide buffer, the same
        // through a handle that may only write, and a failure line with a
        // name outside ASCII.
        {.group = "console", .name = "console-report", .args = {"720005"},
         .code = 720005, .out = stream::console},
        {.group = "console", .name = "console-negative", .args = {"-1"},
         .code = -1, .out = stream::console},
        {.group = "console", .name = "console-lowest",
         .args = {"-2147483648"}, .code = INT32_MIN, .out = stream::console},
        {.group = "console", .name = "console-usage-long-name",
         .want = expect::usage, .as = name_as::long_name,
         .err = stream::console},
        {.group = "console", .name = "console-usage-longer-name",
         .want = expect::usage, .as = name_as::longer_name,
         .err = stream::console},
        {.group = "console", .name = "console-write-only",
         .want = expect::usage, .as = name_as::wide,
         .err = stream::console_write_only},
        // With the console's output not processed, a line end shows as
        // what was written: CR LF reads back as such, a bare LF as LF.
        {.group = "console", .name = "console-unprocessed-report",
         .args = {"70014"}, .code = 70014, .out = stream::console_unprocessed},
        {.group = "console", .name = "console-unprocessed-usage",
         .want = expect::usage, .as = name_as::wide,
         .err = stream::console_unprocessed},
        {.group = "console", .name = "console-refuses-write",
         .args = {"70014"}, .want = expect::write_failure, .as = name_as::wide,
         .out = stream::console_input, .err = stream::console},

        // On a terminal stdout is line-buffered: the write happens inside
        // the line's output calls, not at the close.  A write or a close
        // that the kernel refuses is a failure with its reason, wherever it
        // happens.
        {.group = "output", .name = "stdout-terminal", .args = {"70014"},
         .code = 70014, .out = stream::terminal},
        {.group = "output", .name = "stdout-terminal-write-fails",
         .args = {"70014"}, .want = expect::write_failure,
         .out = stream::terminal, .via = fixture::write_fails},
        {.group = "output", .name = "stdout-close-fails", .args = {"70014"},
         .want = expect::write_failure, .code = 70014,
         .via = fixture::close_fails},

        // APR's start-up fails: one line with APR's text, no report,
        // status 1, on a file and on a console.
        // Each with a status that no default would give; and with the
        // wrong argument count too, since the start-up comes first.
        {.group = "start-up", .name = "apr_app_initialize-fails",
         .args = {"70014"}, .want = expect::start_failure, .code = EACCES,
         .via = fixture::initialize_fails},
        {.group = "start-up", .name = "apr_pool_create_ex-fails",
         .args = {"70014"}, .want = expect::start_failure,
         .code = APR_EDSOOPEN, .via = fixture::pool_create_fails},
        {.group = "start-up", .name = "apr_app_initialize-fails-on-console",
         .args = {"70014"}, .want = expect::start_failure, .code = EACCES,
         .err = stream::console, .via = fixture::initialize_fails},
        {.group = "start-up", .name = "apr_app_initialize-fails-no-argument",
         .want = expect::start_failure, .code = EACCES,
         .via = fixture::initialize_fails},
        // Before APR has rebuilt the arguments, the name comes from the
        // command line's first word as Windows reads it: unquoted, it ends
        // at a blank or a tab, and a quote inside it is a letter.
        {.group = "start-up", .name = "apr_app_initialize-fails-name-before-tab",
         .args = {"70014"}, .want = expect::start_failure, .code = EACCES,
         .as = name_as::before_tab, .via = fixture::initialize_fails,
         .needs = need::command_line},
        {.group = "start-up", .name = "apr_app_initialize-fails-name-with-quote",
         .args = {"70014"}, .want = expect::start_failure, .code = EACCES,
         .as = name_as::with_quote, .via = fixture::initialize_fails,
         .needs = need::command_line},
        // A first word that, as UTF-8, is longer than any buffer of a
        // command line's length in bytes: it comes out whole.
        {.group = "start-up", .name = "apr_app_initialize-fails-widest-name",
         .args = {"70014"}, .want = expect::start_failure, .code = EACCES,
         .as = name_as::widest, .via = fixture::initialize_fails},
        {.group = "start-up",
         .name = "apr_app_initialize-fails-widest-name-on-console",
         .args = {"70014"}, .want = expect::start_failure, .code = EACCES,
         .as = name_as::widest, .err = stream::console,
         .via = fixture::initialize_fails},

        // A text longer than the buffers: the report and a failure line
        // each hold its first 199 bytes.
        {.group = "long", .name = "long-text-report", .args = {"70014"},
         .code = 70014, .via = fixture::long_text},
        {.group = "long", .name = "long-text-failure", .args = {"70014"},
         .want = expect::write_failure, .out = stream::closed,
         .via = fixture::long_text},
        // The same in two-byte characters: 99 of them fill 198 bytes, and
        // the 100th would not fit whole.
        {.group = "long", .name = "long-double-byte-text-report",
         .args = {"70014"}, .code = 70014,
         .via = fixture::long_double_byte_text, .needs = need::double_byte},
        {.group = "long", .name = "long-double-byte-text-failure",
         .args = {"70014"}, .want = expect::write_failure,
         .out = stream::closed, .via = fixture::long_double_byte_text,
         .needs = need::double_byte},

        // A file that may grow to 10 bytes only: the write that goes past
        // it fails with EFBIG where SIGXFSZ is ignored, and the report
        // fails with its reason (the failure line goes to a pty, which the
        // limit does not touch); at the signal's default the program ends
        // by it, the report's first 10 bytes written.
        {.group = "output", .name = "stdout-file-too-large", .args = {"70014"},
         .want = expect::write_failure, .code = 70014, .err = stream::terminal,
         .via = fixture::file_too_large},
        {.group = "output", .name = "stdout-file-too-large-signal",
         .args = {"70014"}, .want = expect::cut_by_signal, .code = 70014,
         .err = stream::terminal, .via = fixture::file_too_large_signal},
    };
    // clang-format on
    table.insert(table.end(), std::begin(detailed_rows),
                 std::end(detailed_rows));
    return table;
}

namespace {

// What a row needs beyond its own needs: by the name it runs as and the
// fixture it runs through.
unsigned needs_of(const row &r)
{
    unsigned needs = r.needs;
    if (r.as == name_as::other || r.as == name_as::none ||
        r.as == name_as::long_name || r.as == name_as::longer_name ||
        r.as == name_as::widest || r.as == name_as::letters_2100 ||
        r.as == name_as::longest)
        needs |= need::program_name;
    if (r.via == fixture::write_fails || r.via == fixture::close_fails)
        needs |= need::failing_syscall;
    if (r.via == fixture::initialize_fails ||
        r.via == fixture::pool_create_fails || r.via == fixture::long_text ||
        r.via == fixture::long_double_byte_text)
        needs |= need::failing_start;
    if (r.err == stream::closed)
        needs |= need::no_stderr;
    if (r.via == fixture::file_too_large ||
        r.via == fixture::file_too_large_signal)
        needs |= need::size_limit;
    if (r.via == fixture::reader_gone_signal)
        needs |= need::signals;
    return needs;
}

// Whether the syscall fixture can filter here: null, or why not.  Asked
// once, and only when a chosen case needs it.
const char *syscall_fixture_refusal(const run_setting &s)
{
    static std::optional<std::string> refusal;
    if (!refusal) {
        run_setting plain = s;
        plain.checker.clear();
        plain.qemu_user = false;
        const outcome o = platform::run(
            {s.fail_syscall, {s.fail_syscall.string(), "--check"}}, plain);
        if (o.status != 0 && o.status != exit_skipped)
            broken("fail_syscall --check: status %d", o.status);
        refusal = o.status == 0 ? "" : o.out.substr(0, o.out.find('\n'));
    }
    return refusal->empty() ? nullptr : refusal->c_str();
}

const char *reason_for(need what, const row &r, const run_setting &s)
{
    const bool checked = !s.checker.empty();
    switch (what) {
    case need::c_library_texts:
        return "this C library's texts are not known here";
    case need::resolver_texts:
        return "the resolver's texts are known for glibc";
    case need::program_name:
        return !checked || s.qemu_user ? nullptr
               : r.as == name_as::none ? "a checker needs a program name"
                                       : "a checker chooses argv[0] itself";
    case need::failing_syscall:
        if (const char *reason = platform::lacks(what))
            return reason;
        return s.fail_syscall.empty()
                   ? "no --fail-syscall fixture given: tests/fail_syscall of "
                     "a native Linux build, or for qemu-user one built for "
                     "the machine that runs it"
                   : syscall_fixture_refusal(s);
    case need::no_stderr:
        // (valgrind does not start without a standard error for itself.)
        return s.valgrind
                   ? "valgrind reports on standard error, which this case "
                     "closes"
                   : nullptr;
    case need::size_limit:
        return s.valgrind
                   ? "valgrind writes files of its own, which the limit cuts"
                   : platform::lacks(what);
    case need::failing_start:
        return s.fail_apr_start.empty()
                   ? "no --fail-apr-start fixture given: "
                     "tests/libfail_apr_start of a native Unix or a "
                     "Windows build"
                   : nullptr;
    default:
        return platform::lacks(what);
    }
}

// APR's text for CODE as the tool's 200-byte buffer holds it, or under
// the long-text fixture that text's first 199 bytes.
std::string text_of(const row &r, apr_status_t code)
{
    if (r.via == fixture::long_double_byte_text)
        return platform::ansi(kanji(99));
    return r.via == fixture::long_text ? long_text.substr(0, 199)
                                       : expected_text(code);
}

std::string report_line(const row &r, apr_status_t code)
{
    return std::to_string(code) + ": " + text_of(r, code) + platform::line_end;
}

// A line of APR's text around NAME (UTF-8), as a reader of HOW gets it:
// nothing where HOW keeps nothing.
std::string line_on(stream how, const std::string &before,
                    const std::string &name, const std::string &after)
{
    const std::string end = platform::shown(after, how);
    return end.empty() ? "" : platform::shown(before, how) + name + end;
}

} // namespace

// What a case needs says more than where its streams go (Windows sets no
// size limit, whether or not it has a pty), so it is asked first.
const char *skip_reason(const row &r, const run_setting &s)
{
    const unsigned needs = needs_of(r);
    for (unsigned bit = 1; bit != 0; bit <<= 1)
        if (needs & bit)
            if (const char *reason = reason_for(need(bit), r, s))
                return reason;
    for (const stream how : {r.out, r.err})
        if (const char *reason = platform::cannot_give(how))
            return reason;
    return nullptr;
}

launch set_up(const row &r, const run_setting &s)
{
    launch l{s.program, {s.name}, r.out, r.err};
    l.argv.insert(l.argv.end(), r.args.begin(), r.args.end());
    l.room = r.room;
    switch (r.as) {
    case name_as::program:
        break;
    case name_as::other:
        l.argv[0] = "other-name";
        break;
    case name_as::none:
        l.argv.clear(); // on Windows an empty first word
        break;
    case name_as::long_name: {
        std::string name = "x";       // then 240 two-byte letters, so that a
        for (int n = 0; n < 240; ++n) // 256-byte piece ends inside one
            name += "\xce\xbb";       // λ
        l.argv[0] = name;
        break;
    }
    case name_as::longer_name:
        l.argv[0] = "x" + std::string(999, 'y');
        l.argv[0].replace(1, 1, "\xce\xbb"); // λ, then 998 ASCII letters
        break;
    case name_as::wide:
        l.argv[0] = name_outside_ascii;
        break;
    case name_as::letters_2100:
        l.argv[0] = std::string(2100, 'x');
        break;
    case name_as::longest:
        l.argv[0].clear();
        for (int n = 0; n < 32766; ++n)
            l.argv[0] += "\xe2\x82\xac"; // €
        break;
    case name_as::before_tab:
    case name_as::with_quote:
    case name_as::widest:
        break; // after the fixture, below
    case name_as::not_ascii_copy: {
        // A copy of the program (with any DLL beside it) in a folder whose
        // name is not ASCII, run by that path.
        const fs::path dir = s.scratch / path_of_utf8("bin-\xc3\xbc\xce\xbb");
        std::vector<copy_as> copies;
        for (const auto &entry :
             fs::directory_iterator(s.program.parent_path())) {
            const fs::path &p = entry.path();
            if (p == s.program || p.extension() == ".dll")
                copies.push_back({p, p.filename()});
        }
        set_up_folder(dir, copies);
        l.program = dir / s.program.filename();
        l.argv[0] = utf8(l.program);
        break;
    }
    }
    const std::string eio = std::to_string(EIO);
    switch (r.via) {
    case fixture::none:
        break;
    case fixture::write_fails:
        l.through = {s.fail_syscall.string(), "write", "1", eio};
        // Once the program has closed stdout, a coverage build's runtime
        // writes its counts through descriptor 1 again, which the filter
        // refuses too: its complaint goes elsewhere.  (So under a file-size
        // limit, which its counts' file exceeds.)
        l.environment = {"GCOV_ERROR_FILE=/dev/null"};
        break;
    case fixture::close_fails:
        l.through = {s.fail_syscall.string(), "close", "1", eio};
        break;
    case fixture::initialize_fails:
    case fixture::pool_create_fails:
        platform::fail_apr_start(l, s.fail_apr_start, s.scratch);
        l.environment.push_back(std::string("FAIL_APR_CALL=") +
                                (r.via == fixture::initialize_fails
                                     ? "apr_app_initialize"
                                     : "apr_pool_create_ex"));
        l.environment.push_back("FAIL_APR_STATUS=" + std::to_string(r.code));
        break;
    case fixture::long_text:
    case fixture::long_double_byte_text:
        platform::fail_apr_start(l, s.fail_apr_start, s.scratch);
        l.environment.push_back("FAIL_APR_TEXT=" + (r.via == fixture::long_text
                                                        ? long_text
                                                        : kanji(150)));
        break;
    case fixture::file_too_large:
    case fixture::file_too_large_signal:
        l.size_limit = file_size_limit;
        l.signal = size_signal;
        l.signal_ignored = r.via == fixture::file_too_large;
        l.environment = {"GCOV_ERROR_FILE=/dev/null"};
        break;
    case fixture::reader_gone:
    case fixture::reader_gone_signal:
        l.signal = pipe_signal;
        l.signal_ignored = r.via == fixture::reader_gone;
        break;
    }
    // Names that the fixture, which may name the program otherwise, must
    // leave: the widest, and those that only a command line as it stands
    // can give.
    if (r.as == name_as::widest) {
        l.argv[0].clear();
        for (int n = 0; n < 11000; ++n)
            l.argv[0] += "\xe2\x82\xac"; // €
    }
    if (r.as == name_as::before_tab || r.as == name_as::with_quote) {
        l.argv[0] = r.as == name_as::before_tab ? "tabbed" : "with\"quote";
        l.command_line = l.argv[0];
        for (std::size_t i = 1; i < l.argv.size(); ++i)
            l.command_line += (r.as == name_as::before_tab ? "\t" : " ") +
                              l.argv[i]; // (digits: no quoting needed)
    }
    return l;
}

namespace {

// What R's run must give on its streams as a file would get them.
outcome written(const row &r, const launch &l)
{
    const std::string name =
        l.argv.empty() || l.argv[0].empty() ? "codexplain" : l.argv[0];
    const std::string end = platform::line_end;
    switch (r.want) {
    case expect::report:
        return {platform::shown(report_line(r, r.code), r.out), "", 0};
    case expect::literal:
        return {platform::shown(r.text + end, r.out), "", 0};
    case expect::usage:
        return {"", line_on(r.err, "Usage: ", name, " apr-error-code" + end),
                1};
    case expect::write_failure: {
        // A refused close comes after the line was written, a write past
        // the file's limit after the bytes that fitted.
        const bool failed_call =
            r.via == fixture::write_fails || r.via == fixture::close_fails;
        const bool too_large = r.via == fixture::file_too_large;
        const apr_status_t reason = failed_call ? EIO
                                    : too_large ? EFBIG
                                                : platform::refusal(r.out);
        return {
            r.via == fixture::close_fails
                ? platform::shown(report_line(r, r.code), r.out)
            : too_large ? report_line(r, r.code).substr(0, file_size_limit)
                        : "",
            line_on(r.err, "", name,
                    ": cannot write the report: " + text_of(r, reason) + end),
            1};
    }
    case expect::start_failure:
        return {"",
                line_on(r.err, "", name,
                        std::string(": ") +
                            (r.via == fixture::initialize_fails
                                 ? "apr_app_initialize"
                                 : "apr_pool_create_ex") +
                            ": " + text_of(r, r.code) + end),
                1};
    case expect::cut_by_signal:
        if (r.via == fixture::reader_gone_signal)
            return {"", "", 128 + pipe_signal};
        return {report_line(r, r.code).substr(0, file_size_limit), "",
                128 + size_signal};
    }
    broken("a row expects nothing");
}

} // namespace

outcome expected(const row &r, const launch &l)
{
    // A pipe with room takes a line, one write, whole if it fits, else
    // nothing of it.
    row as_files = r;
    for (stream *how : {&as_files.out, &as_files.err})
        if (*how == stream::pipe_with_room)
            *how = stream::file;
    outcome o = written(as_files, l);
    for (auto [how, text] : {std::pair{r.out, &o.out}, {r.err, &o.err}})
        if (how == stream::pipe_with_room && text->size() > r.room)
            text->clear();
    return o;
}
