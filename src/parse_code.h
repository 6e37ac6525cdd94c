// parse_code.h: the conversion of a command-line argument to a status code.
//
// The grammar is atoi's: leading white space, one optional sign, decimal
// digits up to the first character that is not one; the rest is ignored and
// text without a number gives 0.  Unlike atoi, a value outside the 32-bit
// range saturates to the nearer bound instead of being undefined.

#ifndef CODEXPLAIN_PARSE_CODE_H
#define CODEXPLAIN_PARSE_CODE_H

#include <cstdint>

namespace codexplain {

// White space as isspace() sees it in the "C" locale; the tool never
// changes locale, so this is what atoi would skip.
constexpr bool is_space(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\r';
}

constexpr std::int32_t parse_code(const char *text) noexcept
{
    while (is_space(*text))
        ++text;

    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';

    // The magnitude stops growing once it passes the largest one a result
    // can need (2^31), so no run of digits, however long, can overflow.
    constexpr std::int64_t limit = std::int64_t{INT32_MAX} + 1;
    std::int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (*text - '0');

    if (negative)
        return magnitude >= limit ? INT32_MIN
                                  : static_cast<std::int32_t>(-magnitude);
    return magnitude > INT32_MAX ? INT32_MAX
                                 : static_cast<std::int32_t>(magnitude);
}

} // namespace codexplain

#endif
