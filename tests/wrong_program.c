/*
 * A stand-in for codexplain that is wrong in one way, named by
 * CODEXPLAIN_WRONG, for the harness's own check (tests/harness.cmake):
 * the runner and the launcher must fail it, naming the fault.
 *   text          another text for the code
 *   status        the right line, and status 3
 *   stray         the right line, and a byte on standard error
 *   split         the usage line in two writes
 *   leak          memory lost, on every path
 *   exit=N        nothing printed, status N (333, 0xC000004D, 0x101)
 * Otherwise it prints the line of 70014 or the usage line, as codexplain.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#define EOL "\r\n"
#else
#define EOL "\n"
#endif

static void *volatile lost;

int main(int argc, char **argv)
{
    const char *wrong = getenv("CODEXPLAIN_WRONG");
    if (wrong == NULL)
        wrong = "";
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (strncmp(wrong, "exit=", 5) == 0)
        ExitProcess((UINT)strtoul(wrong + 5, NULL, 0));
#else
    if (strncmp(wrong, "exit=", 5) == 0)
        exit((int)strtoul(wrong + 5, NULL, 0));
#endif
    if (strcmp(wrong, "leak") == 0)
        lost = malloc(64), lost = NULL;
    if (argc != 2) {
        const char *start = "Usage: ";
        if (strcmp(wrong, "split") == 0) {
            fputs(start, stderr);
            fflush(stderr);
            start = "";
        }
        fprintf(stderr, "%s%s apr-error-code" EOL, start, argv[0]);
        return 1;
    }
    if (strcmp(wrong, "text") == 0) {
        printf("%d: Not the end of the file" EOL, atoi(argv[1]));
        return 0;
    }
    printf("%d: End of file found" EOL, atoi(argv[1]));
    if (strcmp(wrong, "stray") == 0)
        fputc('x', stderr);
    return strcmp(wrong, "status") == 0 ? 3 : 0;
}
