#include "window/end_request.h"

#include "display/display.h"

#include <platform/queue.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace platform::window {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal handler, which may run on any thread, touches a lock-free atomic and write(2) alone.
int g_wake[2] = {-1, -1};  // the handler writes a byte; a thread of its own wakes the display

void OnEndSignal(int signal) {
    if (!core::NoteEndRequest()) {
        // Asked again before the program took the first request: it does not get to its loop.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] ssize_t written = ::write(g_wake[1], &byte, 1);
    errno = saved;
}

// The display's wait cannot be ended from a signal handler (it takes locks): this thread does it.
void WakeOnEndRequests() {
    for (;;) {
        char byte;
        const ssize_t got = ::read(g_wake[0], &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        display::Wake();
    }
}

}  // namespace

void ListenForEndRequests() {
    static bool listening = false;
    if (listening || ::pipe2(g_wake, O_CLOEXEC) != 0) return;
    listening = true;
    ::fcntl(g_wake[1], F_SETFL, O_NONBLOCK);
    std::thread(WakeOnEndRequests).detach();
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kEndSignals) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace platform::window

void platform::ListenForEndRequests() { window::ListenForEndRequests(); }

bool platform::EndRequested() { return platform::core::EndRequested(); }
