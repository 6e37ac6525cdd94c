/*
 * peak_rss RUNS COMMAND [ARG...]: runs COMMAND RUNS times, its output
 * thrown away, and prints the median of its peak resident set size in KiB
 * (getrusage's ru_maxrss of the child).
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static int by_value(const void *a, const void *b)
{
    long x = *(const long *)a, y = *(const long *)b;
    return (x > y) - (x < y);
}

int main(int argc, char *argv[])
{
    long *rss;
    int runs, i;

    if (argc < 3 || (runs = atoi(argv[1])) < 1) {
        fprintf(stderr, "usage: peak_rss runs command [arg...]\n");
        return 2;
    }
    if ((rss = malloc(sizeof *rss * (size_t)runs)) == NULL)
        return 2;
    for (i = 0; i < runs; i++) {
        struct rusage usage;
        int status;
        pid_t pid = fork();

        if (pid < 0) {
            perror("peak_rss: fork");
            return 2;
        }
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execv(argv[2], argv + 2);
            _exit(127);
        }
        if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) ||
            WEXITSTATUS(status) == 127) {
            fprintf(stderr, "peak_rss: %s did not run\n", argv[2]);
            return 2;
        }
        rss[i] = usage.ru_maxrss;
    }
    qsort(rss, (size_t)runs, sizeof *rss, by_value);
    printf("%ld\n", rss[runs / 2]);
    return 0;
}
