/*
 * fail_syscall: run a program with one system call failing on one file
 * descriptor, so that a test can show what the program does when the
 * kernel refuses it (Linux: a seccomp filter, which the program inherits).
 *
 *     fail_syscall write|close FD ERRNO PROGRAM [ARG...]
 *     fail_syscall --check
 *
 * Every other call, and the same call on any other descriptor, goes
 * through.  PROGRAM without a slash is looked for on the PATH; it may be
 * a checker or an emulator (qemu-user) that runs the program under test,
 * since the filter acts on whatever calls it makes for that program.  --check
 * only says whether a filter can be set here: exit 0, or 77 with the reason.
 * Exit 99: wrong use, or the filter could not be set; 127: PROGRAM could not be
 * run.
 */
#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

/* The low 32 bits of the first argument: a descriptor is an int. */
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
#define FIRST_ARG (offsetof(struct seccomp_data, args[0]) + 4)
#else
#define FIRST_ARG offsetof(struct seccomp_data, args[0])
#endif

static int set_filter(long call, unsigned fd, unsigned error)
{
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (unsigned)call, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, FIRST_ARG),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, fd, 0, 1),
        BPF_STMT(BPF_RET | BPF_K,
                 SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {sizeof filter / sizeof filter[0], filter};

    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return -1;
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
}

int main(int argc, char *argv[])
{
    long call = -1;

    if (argc == 2 && strcmp(argv[1], "--check") == 0) {
        /* A filter on a call that nothing here makes. */
        if (set_filter(SYS_close, 12345, EIO) == 0)
            return 0;
        printf("seccomp filters are refused here: %s\n", strerror(errno));
        return 77;
    }
    if (argc >= 5 && strcmp(argv[1], "write") == 0)
        call = SYS_write;
    else if (argc >= 5 && strcmp(argv[1], "close") == 0)
        call = SYS_close;
    if (call < 0) {
        fprintf(stderr, "usage: fail_syscall write|close FD ERRNO PROGRAM "
                        "[ARG...]\n       fail_syscall --check\n");
        return 99;
    }
    if (set_filter(call, (unsigned)atoi(argv[2]), (unsigned)atoi(argv[3])) !=
        0) {
        fprintf(stderr, "fail_syscall: seccomp: %s\n", strerror(errno));
        return 99;
    }
    execvp(argv[4], argv + 4);
    return 127;
}
