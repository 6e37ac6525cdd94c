/*
 * apr_text: the test suite's oracle.  Prints the text that the APR library
 * in use gives for one status code, exactly as apr_strerror leaves it in a
 * 200-byte buffer, with no newline.  The expected output of codexplain is
 * built from this, never from codexplain itself.
 */
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

#include <apr_errno.h>
#include <apr_general.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char *argv[])
{
    char text[200];
    char *end;
    long code;

    if (argc != 2) {
        fprintf(stderr, "usage: apr_text code\n");
        return 2;
    }
    errno = 0;
    code = strtol(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || errno != 0 || code < INT_MIN ||
        code > INT_MAX) {
        fprintf(stderr, "apr_text: not a 32-bit code: %s\n", argv[1]);
        return 2;
    }
#ifdef _WIN32
    /* The text byte for byte: no CR LF translation. */
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    apr_initialize();
    apr_strerror((apr_status_t)code, text, sizeof text);
    fputs(text, stdout);
    return fflush(stdout) == 0 ? 0 : 2;
}
