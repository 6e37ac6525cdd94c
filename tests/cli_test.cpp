// cli_test: the black-box cases of codexplain, one table for every platform.
//
//     cli_test [--fail-apr-start FIXTURE] [--fail-syscall FIXTURE]
//              [--with CHECKER... --] PROGRAM [CASE...]
//     cli_test --text CODE
//     cli_test --list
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
//              Windows: tests/stand-in/ of the build, a stand-in for
//              APR's DLL by its name, whose real one is beside PROGRAM)
//   --fail-syscall  the fixture that makes a write or a close fail
//              (native Linux: tests/fail_syscall of the build)
//   --with     runs PROGRAM through CHECKER (valgrind and its options, or
//              an emulator such as qemu-user; one whose file is named
//              qemu-* is given the program's name and its preload too, and
//              valgrind the status that says it found an error)
//   --text     only prints the report line that CODE's case expects,
//              "CODE: TEXT", in UTF-8, as a console shows it (for
//              tests/language.cmake, to see that a locale took, and for the
//              expected line of a new literal case)
//   --list     only prints the units that ctest runs as tests of their own
//              (tests/cli-discover.cmake), one a line: the group, a blank,
//              and a CASE that names the unit: each case by its name, the
//              sweep of bytes in sixteen units by its first hex digit
//   KEEP=1     keeps the scratch folder and says where it is
//
// A case is set up only when it is chosen.  On Windows the runner needs a
// console, which the program inherits: where it has none (Wine gives none
// under ctest), it runs again in a console of its own without a window.
//
// Exit status: 0 every case that ran passed, 1 a case failed (a memory
// error that valgrind found in the program among them), 77 every case was
// skipped (a case that asks for a stream that the platform cannot give
// among them), 99 the harness itself is broken (a fixture or the program
// is missing, a case's name that ctest cannot carry or that two cases
// share, the scratch folder cannot be made).

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include <apr_general.h>

#include "cli_test.h"
#include "oracle.h"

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
    std::ifstream file(path, std::ios::binary);
    std::string text;
    char buf[4096];
    while (file.read(buf, sizeof buf) || file.gcount() > 0)
        text.append(buf, static_cast<std::size_t>(file.gcount()));
    return text;
}

void set_up_folder(const fs::path &dir, const std::vector<copy_as> &copies)
{
    if (fs::exists(dir))
        return;
    std::error_code ec;
    fs::create_directory(dir, ec);
    for (const copy_as &c : copies)
        if (!ec)
            fs::copy_file(c.from, dir / c.name, ec);
    if (ec)
        broken("cannot set up %s: %s", utf8(dir).c_str(), ec.message().c_str());
}

namespace {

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

void verdict(const char *name, const launch &l, const run_setting &s,
             const outcome &want, const outcome &got)
{
    const bool ok =
        want.out == got.out && want.err == got.err && want.status == got.status;
    if (!ok) {
        std::printf("  arguments:");
        for (const std::string &arg : l.argv)
            std::printf(" \"%s\"", visible(arg).c_str());
        std::printf("\n");
    }
    if (s.valgrind && got.status == exit_memory_error)
        std::printf("  valgrind found a memory error in the program (its "
                    "status %d): see its report on standard error\n",
                    exit_memory_error);
    const struct {
        const char *stream;
        const std::string &want, &got;
    } streams[] = {{"standard output", want.out, got.out},
                   {"standard error", want.err, got.err}};
    for (const auto &d : streams)
        if (d.want != d.got)
            std::printf(
                "  %s differs:\n    expected: \"%s\"\n    got:      \"%s\"\n",
                d.stream, visible(d.want).c_str(), visible(d.got).c_str());
    if (want.status != got.status)
        std::printf("  exit status %d, expected %d\n", got.status, want.status);
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", name);
    ++(ok ? passed : failed);
}

// The table as ctest can carry it: every name made of letters, digits and
// - . _ + (and the sweep's units of *), none twice.  A name that a CMake
// list would split or a bracket would end is refused here, not lost.
std::vector<row> checked_table()
{
    std::vector<row> table = cases();
    std::set<std::string> names;
    for (const row &r : table) {
        if (r.name.empty() ||
            r.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                     "0123456789-._+") != std::string::npos)
            broken("a case is named \"%s\": only letters, digits and - . _ +",
                   visible(r.name).c_str());
        if (!names.insert(r.name).second)
            broken("two cases are named %s", r.name.c_str());
    }
    return table;
}

void skip(const char *name, const char *reason)
{
    std::printf("SKIP: %s (%s)\n", name, reason);
    ++skipped;
}

} // namespace

int main(int argc, char *argv[])
try {
    // On Windows the arguments as UTF-8, from the wide command line.
    const char *const *args = argv;
    if (apr_app_initialize(&argc, &args, nullptr) != APR_SUCCESS)
        broken("apr_app_initialize failed");

    if (argc == 3 && std::strcmp(args[1], "--text") == 0) {
        const apr_status_t code = std::atoi(args[2]);
        std::printf("%d: %s\n", code,
                    platform::utf8_text(expected_text(code)).c_str());
        return 0;
    }
    if (argc == 2 && std::strcmp(args[1], "--list") == 0) {
        std::string last;
        for (const row &r : checked_table()) {
            std::string unit = r.name;
            if (std::strcmp(r.group, sweep_group) == 0)
                unit.back() = '*';
            if (unit != last)
                std::printf("%s %s\n", r.group, unit.c_str());
            last = unit;
        }
        return 0;
    }
    if (const int status = platform::run_again_where_needed(); status >= 0)
        return status;

    run_setting s;
    int i = 1;
    for (; i < argc && args[i][0] == '-' && args[i][1] == '-'; ++i) {
        if (std::strcmp(args[i], "--fail-apr-start") == 0 && i + 1 < argc) {
            s.fail_apr_start = platform::path_of_argument(args[++i]);
        } else if (std::strcmp(args[i], "--fail-syscall") == 0 &&
                   i + 1 < argc) {
            s.fail_syscall = platform::path_of_argument(args[++i]);
        } else if (std::strcmp(args[i], "--with") == 0) {
            for (++i; i < argc && std::strcmp(args[i], "--") != 0; ++i)
                s.checker.push_back(args[i]);
            if (i == argc || s.checker.empty())
                broken("--with needs a checker and a closing --");
            const std::string checker =
                fs::path(s.checker[0]).filename().string();
            s.qemu_user = checker.rfind("qemu-", 0) == 0;
            s.valgrind = checker.rfind("valgrind", 0) == 0;
            if (s.valgrind)
                s.checker.insert(s.checker.begin() + 1,
                                 "--error-exitcode=" +
                                     std::to_string(exit_memory_error));
        } else {
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: cli_test [--fail-apr-start FIXTURE] "
                             "[--fail-syscall FIXTURE] [--with CHECKER... --] "
                             "PROGRAM [CASE...]\n"
                             "       cli_test --text CODE\n"
                             "       cli_test --list\n");
        return exit_broken;
    }
    // A checker named without a path is looked for now, so that installing
    // it is enough; without it every case is skipped.
    if (!s.checker.empty() && s.checker[0].find('/') == std::string::npos &&
        !platform::on_path(s.checker[0])) {
        std::printf("SKIP: every case under %s (%s is not installed)\n",
                    s.checker[0].c_str(), s.checker[0].c_str());
        return exit_skipped;
    }
    s.program = platform::path_of_argument(args[i++]);
    if (!fs::is_regular_file(s.program))
        broken("no program %s", utf8(s.program).c_str());
    for (const fs::path &fixture : {s.fail_apr_start, s.fail_syscall})
        if (!fixture.empty() && !fs::is_regular_file(fixture))
            broken("no fixture %s", utf8(fixture).c_str());
    s.name = utf8(s.program);
    for (; i < argc; ++i)
        patterns.push_back(args[i]);

    const std::vector<row> table = checked_table();

    s.scratch = platform::make_scratch();
    int chosen = 0;
    for (const row &r : table) {
        if (!selected(r.group, r.name.c_str()))
            continue;
        ++chosen;
        if (const char *reason = skip_reason(r, s)) {
            skip(r.name.c_str(), reason);
            continue;
        }
        const launch l = set_up(r, s);
        verdict(r.name.c_str(), l, s, expected(r, l), platform::run(l, s));
    }

    const char *keep = std::getenv("KEEP");
    if (keep != nullptr && std::strcmp(keep, "1") == 0)
        std::printf("scratch folder kept: %s\n", utf8(s.scratch).c_str());
    else
        fs::remove_all(s.scratch);
    if (chosen == 0)
        broken("no case matches the names given");
    std::printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
    if (failed > 0)
        return exit_failed;
    return passed > 0 ? 0 : exit_skipped;
} catch (const fs::filesystem_error &e) {
    // A fixture or a folder that the file system refused, on any platform.
    broken("%s", e.what());
}
