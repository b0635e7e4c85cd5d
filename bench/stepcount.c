/* Counts the user-mode instructions of a whole process on the processor itself, by
 * single-stepping it under ptrace: for machines without hardware counters, and for the x87
 * build, which valgrind cannot count truthfully (its x87 computes with 64-bit significands
 * and never traps, so a run that ends with a floating-point fault goes on to the end there).
 *
 *   stepcount RESULT-FILE PROGRAM [ARGUMENTS...]
 *
 * Runs PROGRAM with this process's standard handles and environment, address-space
 * randomisation off, and writes "INSTRUCTIONS STATUS" to RESULT-FILE: STATUS is the exit
 * status, or 128 plus the number of the signal that ended it. Every instruction from the
 * first one after execve to the end is counted once (dynamic loader, start-up, signal
 * handlers and exit included; a system call is its one instruction). An instruction that
 * faults does not complete and is not counted; the handler that the fault starts is. The
 * processor traps after each iteration of a rep-prefixed string instruction, so each
 * iteration counts as one. Only the program's own process is followed (none of the
 * calculator's builds starts another). About 40 000 steps a second.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/personality.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: stepcount RESULT-FILE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    FILE* result = fopen(argv[1], "w");
    if (result == NULL) {
        perror(argv[1]);
        return 2;
    }
    pid_t child = fork();
    if (child < 0) {
        perror("fork");
        return 2;
    }
    if (child == 0) {
        personality(ADDR_NO_RANDOMIZE);
        if (ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0) _exit(126);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status;
    /* The stop at execve: the first instruction of the new image is next. */
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        fprintf(stderr, "stepcount: %s did not start\n", argv[2]);
        return 2;
    }
    ptrace(PTRACE_SETOPTIONS, child, NULL, (void*)(long)PTRACE_O_EXITKILL);
    unsigned long long steps = 0;
    int deliver = 0;
    for (;;) {
        if (ptrace(PTRACE_SINGLESTEP, child, NULL, (void*)(long)deliver) != 0) {
            fprintf(stderr, "stepcount: ptrace: %s\n", strerror(errno));
            return 2;
        }
        if (waitpid(child, &status, 0) != child) {
            fprintf(stderr, "stepcount: waitpid: %s\n", strerror(errno));
            return 2;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        int sig = WSTOPSIG(status);
        deliver = 0;
        if (sig != SIGTRAP) {
            deliver = sig;  /* a signal (a fault of the program's own): passed on, not a step */
            continue;
        }
        siginfo_t info;
        if (ptrace(PTRACE_GETSIGINFO, child, NULL, &info) != 0) {
            fprintf(stderr, "stepcount: ptrace: %s\n", strerror(errno));
            return 2;
        }
        if (info.si_code == TRAP_TRACE || info.si_code == TRAP_BRKPT)
            ++steps;  /* one instruction done (TRAP_BRKPT: the step was a system call) */
        else if (info.si_code != SIGTRAP)
            deliver = sig;  /* a SIGTRAP the program raised itself */
        /* si_code SIGTRAP: the stop on entry to a signal handler, before its first
         * instruction; nothing ran. */
    }
    /* The last step, the system call that ends the process, never reports back. */
    ++steps;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    fprintf(result, "%llu %d\n", steps, code);
    fclose(result);
    return 0;
}
