// SPDX-License-Identifier: MIT
// time_to_map PROGRAM [ARGUMENT...]: starts the program on $DISPLAY and
// prints, once its first top-level window is mapped, the microseconds since
// the start and the program's peak memory in KiB. The program is then ended.
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: time_to_map PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("time_to_map: cannot open the display\n", stderr);
        return 1;
    }
    // Every window the program maps on the root is a top-level one.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    bool mapped = false;
    const int connection = ConnectionNumber(display);
    while (!mapped) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            mapped = event.type == MapNotify;
        }
        if (mapped) break;
        pollfd wait{connection, POLLIN, 0};
        if (poll(&wait, 1, 10000) <= 0) break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fputs("time_to_map: the program ended before mapping a window\n", stderr);
            return 1;
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!mapped) {
        std::fputs("time_to_map: no window was mapped within 10 s\n", stderr);
        return 1;
    }
    std::printf("%lld %ld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()),
                usage.ru_maxrss);
    XCloseDisplay(display);
    return 0;
}
