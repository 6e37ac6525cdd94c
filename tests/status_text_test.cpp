// The look-up of a text through a buffer of any size (Windows; elsewhere
// APR cuts the text itself).  APR asks Windows for a system message with
// the caller's buffer and, where the text does not fit, gives a stand-in
// instead; the tool's look-up must give the start of the real text, cut
// between characters.  Wine's own messages are short, so short buffers
// show it here.
#include <cstdio>
#include <cstring>
#include <string>

#include <apr_general.h>

#include "oracle.h"
#include "status_text.h"

namespace {

int failures;

void check_look_up(apr_status_t code, std::size_t size)
{
    // Exactly SIZE bytes, as a caller's, none of them zero beforehand: the
    // look-up must end its text itself.
    std::string buf(size, '\x7f');
    codexplain::status_text(code, buf.data(), size);
    const std::size_t end = buf.find('\0');
    if (end == std::string::npos) {
        std::printf("FAIL: %ld in %zu bytes: the text has no end\n",
                    static_cast<long>(code), size);
        ++failures;
        return;
    }
    buf.resize(end);
    const std::string want = expected_text(code, size);
    if (buf != want) {
        std::printf("FAIL: %ld in %zu bytes: got \"%s\", want \"%s\"\n",
                    static_cast<long>(code), size, buf.c_str(), want.c_str());
        ++failures;
    }
}

void check_cut(const char *what, const char *text, std::size_t limit,
               unsigned code_page, std::size_t want)
{
    const std::size_t got =
        codexplain::cut_length(text, std::strlen(text), limit, code_page);
    if (got != want) {
        std::printf("FAIL: %s: got %zu, want %zu\n", what, got, want);
        ++failures;
    }
}

} // namespace

int main(int argc, const char *const *argv)
{
    if (apr_app_initialize(&argc, &argv, nullptr) != APR_SUCCESS) {
        std::printf("status_text_test: APR does not start\n");
        return 99;
    }

    // Each text through every size of buffer, from one byte to whole.  In
    // English Wine's texts are ASCII; under tests/language.cmake they are
    // Russian (cp1251: 720020 and 720122 hold bytes 0x80-0xBF, which are
    // no UTF-8 lead bytes) or Japanese (cp932, double-byte).  Wine's text
    // for 721227 is 53 bytes: through 53 bytes APR gives a stand-in.
    const apr_status_t codes[] = {721227, 720005, 720002, 720020,
                                  720122, 720051, 70014,  2};
    for (apr_status_t code : codes)
        for (std::size_t size = 1; size <= expected_text(code, 4096).size() + 1;
             ++size)
            check_look_up(code, size);

    // Where a cut may fall, by the encoding's own rules.
    check_cut("UTF-8: no cut needed", "ab\xd0\x94", 4, CP_UTF8, 4);
    check_cut("UTF-8: before a two-byte letter", "ab\xd0\x94", 3, CP_UTF8, 2);
    check_cut("UTF-8: before a three-byte letter", "\xe2\x82\xac", 2, CP_UTF8,
              0);
    check_cut("UTF-8: after a whole letter", "\xd0\x94z", 2, CP_UTF8, 2);
    check_cut("Shift-JIS: before a double-byte letter",
              "a\x82\xa0"
              "b",
              2, 932, 1);
    check_cut("Shift-JIS: after it",
              "a\x82\xa0"
              "b",
              3, 932, 3);
    check_cut("Shift-JIS: a trail byte that looks like ASCII",
              "\x81\x5c"
              "x",
              1, 932, 0);
    check_cut("Windows-1251: every byte a letter", "\xc4\xee\xf1", 2, 1251, 2);
    check_cut("Windows-1251: a letter that looks like a UTF-8 trail byte",
              "\xd3\xb8\xb8", 2, 1251, 2); // Уёё

    std::printf("status_text_test: %s\n",
                failures == 0 ? "all passed" : "failed");
    return failures == 0 ? 0 : 1;
}
