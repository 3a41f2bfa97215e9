// SPDX-License-Identifier: MIT
// run_measured OUTPUT PROGRAM [ARGUMENT...]: runs the program with its
// standard output in OUTPUT and prints its CPU time and wall time in
// microseconds and its peak memory in KiB.
//
// The measuring script cannot start the program itself: a child forked or
// spawned from a large process inherits that process's peak memory.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: run_measured OUTPUT PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int output = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (output < 0 || nothing < 0 || dup2(output, 1) < 0 || dup2(nothing, 2) < 0) _exit(126);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return 1;
    const auto wall = std::chrono::steady_clock::now() - start;
    const auto micro = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
    std::printf("%lld %lld %ld\n", micro(usage.ru_utime) + micro(usage.ru_stime),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(wall).count()),
                usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
