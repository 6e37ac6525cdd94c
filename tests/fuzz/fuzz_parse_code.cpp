// libFuzzer target: parse_code against two readings of its rule made
// another way, for any bytes of any length.
//
//   1. By the digits as text: skip the white space, take the sign, strip
//      leading zeros, and compare the digit string with the bound's.
//   2. By strtoll, which reads the same grammar in the "C" locale and
//      saturates at the 64-bit bounds, clamped to 32 bits.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "parse_code.h"

namespace {

std::int32_t by_digit_string(const std::string &text)
{
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    std::size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    std::string digits = text.substr(i, end - i);
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty())
        return 0;

    const std::string bound = negative ? "2147483648" : "2147483647";
    if (digits.size() > bound.size() ||
        (digits.size() == bound.size() && digits > bound))
        return negative ? INT32_MIN : INT32_MAX;
    const long long value = std::stoll(digits);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t by_strtoll(const std::string &text)
{
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < INT32_MIN)
        return INT32_MIN;
    if (value > INT32_MAX)
        return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size)
{
    // An argument ends at its first NUL, as on a command line.
    const std::string text(reinterpret_cast<const char *>(data),
                           strnlen(reinterpret_cast<const char *>(data), size));

    const std::int32_t got = codexplain::parse_code(text.c_str());
    const std::int32_t model = by_digit_string(text);
    const std::int32_t library = by_strtoll(text);
    if (got != model || got != library) {
        std::fprintf(stderr,
                     "parse_code gave %ld; by digits %ld, strtoll %ld\n",
                     static_cast<long>(got), static_cast<long>(model),
                     static_cast<long>(library));
        std::abort();
    }
    return 0;
}
