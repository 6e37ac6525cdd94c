/*
 * exec_empty PROGRAM: runs PROGRAM with an empty argument vector, as a
 * careless or hostile parent can.  (Linux 5.18 and later hand the program
 * one empty string instead; the test expects the same either way.)
 */
#include <stdio.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    char *empty[] = {NULL};

    if (argc != 2) {
        fprintf(stderr, "usage: exec_empty program\n");
        return 2;
    }
    execv(argv[1], empty);
    perror("exec_empty: execv");
    return 2;
}
