// Another process of the program for tests of the channel between instances: forked from the
// test, it runs a body and reports lines back through a pipe.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// How long a test waits for a peer's line, end or stop: long enough that only a peer that hangs
// reaches it, whatever the load (a peer's sync to disk may take seconds on a busy machine), so
// that the tests wait on what the peers do, never on how fast they do it.
inline constexpr auto kPeerHangLimit = std::chrono::minutes(2);

// Where a peer writes its lines; each line is one write, so lines of several peers sharing one
// pipe do not mix.
class PeerReport {
public:
    explicit PeerReport(int fd) : fd_(fd) {}
    void Line(const std::string& line) const {
        std::string text = line + "\n";
        if (::write(fd_, text.data(), text.size()) < 0) ::_exit(90);
    }

private:
    int fd_;
};

// The lines written to a pipe, read with a limit (kPeerHangLimit) so that a test fails instead of
// hanging.
class PeerLines {
public:
    PeerLines() {
        if (::pipe(fds_) != 0) ADD_FAILURE() << "no pipe";
    }
    ~PeerLines() {
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    PeerReport Report() const { return PeerReport(fds_[1]); }
    // The parent keeps only the reading end, so that the pipe ends when the peers do.
    void CloseWritingEnd() {
        ::close(fds_[1]);
        fds_[1] = -1;
    }
    // The next line, or "(none)" when none comes within kPeerHangLimit.
    std::string Next() {
        auto deadline = std::chrono::steady_clock::now() + kPeerHangLimit;
        for (;;) {
            if (auto cut = buffer_.find('\n'); cut != std::string::npos) {
                std::string line = buffer_.substr(0, cut);
                buffer_.erase(0, cut + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd waiting{fds_[0], POLLIN, 0};
            if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return "(none)";
            char chunk[256];
            ssize_t n = ::read(fds_[0], chunk, sizeof chunk);
            if (n <= 0) return "(none)";
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fds_[2] = {-1, -1};
    std::string buffer_;
};

// A forked process running `body`; its result is the exit code.
class PeerProcess {
public:
    explicit PeerProcess(const std::function<int()>& body) {
        pid_ = ::fork();
        if (pid_ == 0) ::_exit(body());
    }
    ~PeerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t Pid() const { return pid_; }
    // The exit code, or -1 when it did not end normally within kPeerHangLimit.
    int Wait() {
        int status = 0;
        if (!AwaitChange(0, &status)) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Stops the process and returns once all its threads have stopped: until a thread that is
    // inside a system call it cannot leave (a sync to disk) comes out, its other threads still
    // run. False when it has not stopped within kPeerHangLimit.
    bool Stop() {
        ::kill(pid_, SIGSTOP);
        int status = 0;
        return AwaitChange(WUNTRACED, &status) && WIFSTOPPED(status);
    }

private:
    // Waits up to kPeerHangLimit for the process to end (or, with WUNTRACED, to stop).
    bool AwaitChange(int options, int* status) {
        const auto deadline = std::chrono::steady_clock::now() + kPeerHangLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, status, WNOHANG | options) == pid_) return true;
            ::usleep(2000);
        }
        return false;
    }

    pid_t pid_ = -1;
};
