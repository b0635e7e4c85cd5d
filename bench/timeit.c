/* timeit RUNS WARMUP INPUT OUTPUT PROGRAM [ARGUMENT...]

   Runs PROGRAM WARMUP + RUNS times, each time with standard input from INPUT, standard
   output to OUTPUT and standard error to /dev/null, and prints the median and the standard
   deviation of the wall time of the last RUNS runs, in seconds. INPUT and OUTPUT are opened
   once; before each run (outside the timing) the input is rewound and the output emptied.
   One run is timed from just before posix_spawn to the return of waitpid; no shell is
   involved, so nothing has to be subtracted. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <math.h>
#include <unistd.h>

#include "spawn_timing.h"

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: timeit RUNS WARMUP INPUT OUTPUT PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    int runs = atoi(argv[1]), warmup = atoi(argv[2]);
    if (runs < 1 || warmup < 0) return 2;
    double* t = malloc(sizeof *t * (size_t)runs);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    int in = open(argv[3], O_RDONLY), out = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) {
        perror("open");
        return 1;
    }
    posix_spawn_file_actions_adddup2(&io, in, 0);
    posix_spawn_file_actions_adddup2(&io, out, 1);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    for (int i = -warmup; i < runs; i++) {
        lseek(in, 0, SEEK_SET);
        if (ftruncate(out, 0) == 0) lseek(out, 0, SEEK_SET);
        double took = timed_run(argv + 5, &io);
        if (i >= 0) t[i] = took;
    }
    double mean = 0, var = 0;
    for (int i = 0; i < runs; i++) mean += t[i];
    mean /= runs;
    for (int i = 0; i < runs; i++) var += (t[i] - mean) * (t[i] - mean);
    printf("%.9f %.9f\n", median(t, runs), runs > 1 ? sqrt(var / (runs - 1)) : 0.0);
    return 0;
}
