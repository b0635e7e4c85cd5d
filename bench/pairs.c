/* pairs RUNS WARMUP INPUT OUTPUT PROGRAM -- COMMAND [ARGUMENT...]

   Times PROGRAM (standard input from INPUT, standard output to OUTPUT) and COMMAND
   (standard input from /dev/null, standard output to /dev/null) in turns: WARMUP pairs,
   then RUNS timed pairs, the order within a pair alternating. Standard error of both goes
   to /dev/null. Prints the median wall time of PROGRAM and of COMMAND and the median of
   the per-pair ratios PROGRAM / COMMAND, in seconds and as a plain number:

       median_program median_command median_ratio

   The two runs of a pair follow each other directly, so they see the same load of the
   machine: the ratio holds steady where the single times move with the other work on it.
   Each run is timed from just before posix_spawn to the return of waitpid; no shell is
   involved. Before each run of PROGRAM (outside the timing) its input is rewound and its
   output emptied. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "spawn_timing.h"

int main(int argc, char** argv) {
    int split = 0;
    for (int i = 6; i < argc; i++)
        if (strcmp(argv[i], "--") == 0) split = i;
    if (argc < 8 || split == 0 || split + 1 >= argc) {
        fprintf(stderr, "usage: pairs RUNS WARMUP INPUT OUTPUT PROGRAM -- COMMAND [ARGUMENT...]\n");
        return 2;
    }
    int runs = atoi(argv[1]), warmup = atoi(argv[2]);
    if (runs < 1 || warmup < 0) return 2;
    argv[split] = NULL;
    char** program = argv + 5;
    char** command = argv + split + 1;

    int in = open(argv[3], O_RDONLY), out = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) {
        perror("open");
        return 1;
    }
    posix_spawn_file_actions_t program_io, command_io;
    posix_spawn_file_actions_init(&program_io);
    posix_spawn_file_actions_adddup2(&program_io, in, 0);
    posix_spawn_file_actions_adddup2(&program_io, out, 1);
    posix_spawn_file_actions_addopen(&program_io, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_init(&command_io);
    posix_spawn_file_actions_addopen(&command_io, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&command_io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&command_io, 2, "/dev/null", O_WRONLY, 0);

    double* a = malloc(sizeof *a * (size_t)runs);
    double* b = malloc(sizeof *b * (size_t)runs);
    double* r = malloc(sizeof *r * (size_t)runs);
    for (int i = -warmup; i < runs; i++) {
        lseek(in, 0, SEEK_SET);
        if (ftruncate(out, 0) == 0) lseek(out, 0, SEEK_SET);
        double ta, tb;
        if ((i & 1) == 0) {
            ta = timed_run(program, &program_io);
            tb = timed_run(command, &command_io);
        } else {
            tb = timed_run(command, &command_io);
            ta = timed_run(program, &program_io);
        }
        if (i >= 0) {
            a[i] = ta;
            b[i] = tb;
            r[i] = ta / tb;
        }
    }
    printf("%.9f %.9f %.2f\n", median(a, runs), median(b, runs), median(r, runs));
    return 0;
}
