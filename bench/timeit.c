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
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static int by_value(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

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
        double start = now();
        pid_t pid;
        if (posix_spawn(&pid, argv[5], &io, NULL, argv + 5, environ) != 0) {
            perror(argv[5]);
            return 1;
        }
        int status;
        if (waitpid(pid, &status, 0) != pid) {
            perror("waitpid");
            return 1;
        }
        if (i >= 0) t[i] = now() - start;
    }
    double mean = 0, var = 0;
    for (int i = 0; i < runs; i++) mean += t[i];
    mean /= runs;
    for (int i = 0; i < runs; i++) var += (t[i] - mean) * (t[i] - mean);
    qsort(t, (size_t)runs, sizeof *t, by_value);
    double median = runs % 2 ? t[runs / 2] : (t[runs / 2 - 1] + t[runs / 2]) / 2;
    printf("%.9f %.9f\n", median, runs > 1 ? sqrt(var / (runs - 1)) : 0.0);
    return 0;
}
