// The argument conversion on inputs that no command line can carry: Linux
// passes at most 128 KiB in one argument and Windows 32 Ki characters in
// a whole command line, so the megabyte cases are checked here.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "parse_code.h"

namespace {

int failures;

void check(const char *what, const std::string &text, std::int32_t want)
{
    const std::int32_t got = codexplain::parse_code(text.c_str());
    if (got != want) {
        std::printf("FAIL: %s: got %ld, want %ld\n", what,
                    static_cast<long>(got), static_cast<long>(want));
        ++failures;
    }
}

} // namespace

int main()
{
    constexpr std::size_t megabyte = std::size_t{1} << 20;

    check("a megabyte of nines", std::string(megabyte, '9'), INT32_MAX);
    check("a megabyte of nines, negative", "-" + std::string(megabyte, '9'),
          INT32_MIN);
    check("a megabyte of zeros, then 70014",
          std::string(megabyte, '0') + "70014", 70014);
    check("a megabyte of blanks, then -5", std::string(megabyte, ' ') + "-5",
          -5);
    check("a megabyte of white space", std::string(megabyte, '\t'), 0);
    check("a megabyte of letters", std::string(megabyte, 'x'), 0);
    check("70014, then a megabyte of digits after a letter",
          "70014x" + std::string(megabyte, '9'), 70014);

    std::printf("%s\n", failures == 0 ? "PASS" : "FAILED");
    return failures == 0 ? 0 : 1;
}
