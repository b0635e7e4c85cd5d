/* What the timing helpers share: a monotonic clock, the median of a set of times, and one
   timed run of a program, from just before posix_spawn to the return of waitpid, with no
   shell in between. */
#ifndef SPAWN_TIMING_H
#define SPAWN_TIMING_H

#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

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

/* Sorts v. */
static double median(double* v, int n) {
    qsort(v, (size_t)n, sizeof *v, by_value);
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/* One timed run of argv with the given file actions; any failure to run it ends the
   timing program. */
static double timed_run(char** argv, posix_spawn_file_actions_t* io) {
    double start = now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], io, NULL, argv, environ) != 0) {
        perror(argv[0]);
        exit(1);
    }
    int status;
    if (waitpid(pid, &status, 0) != pid) {
        perror("waitpid");
        exit(1);
    }
    return now() - start;
}

#endif
