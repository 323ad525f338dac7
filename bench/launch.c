/* Runs a program and reports its own peak memory. A process spawned straight
 * from the measuring driver would inherit the driver's high-water mark at
 * exec; this launcher is small and static, so the peak that wait4 gives for
 * its child is the child's. The peak goes to standard error as "peak N" (KiB),
 * and the child's status is passed on. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 127;
    pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (child < 0 || wait4(child, &status, 0, &usage) < 0)
        return 127;
    dprintf(2, "peak %ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
