// oracle.h: the tests' own account of APR's text for a code, as a buffer
// of SIZE bytes holds it (the tool's report: 200).  On Windows APR replaces
// a system message that does not fit its buffer with a stand-in, so the
// whole text is looked up here and cut to the longest start that still
// converts as whole characters of the ANSI code page: a rule of the
// tests' own, apart from the tool's.  Elsewhere APR cuts the text itself.

#ifndef CODEXPLAIN_TESTS_ORACLE_H
#define CODEXPLAIN_TESTS_ORACLE_H

#include <cstddef>
#include <cstring>
#include <string>

#include <apr_errno.h>

#ifdef _WIN32
#include <windows.h>
#endif

inline std::string expected_text(apr_status_t code, std::size_t size = 200)
{
#ifdef _WIN32
    static char text[16384];
    apr_strerror(code, text, sizeof text);
    int n = static_cast<int>(std::strlen(text));
    if (static_cast<std::size_t>(n) > size - 1)
        for (n = static_cast<int>(size - 1);
             n > 0 && MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, n,
                                          nullptr, 0) == 0;)
            --n;
    return std::string(text, static_cast<std::size_t>(n));
#else
    std::string text(size, '\0');
    apr_strerror(code, text.data(), size);
    text.resize(std::strlen(text.c_str()));
    return text;
#endif
}

#endif
