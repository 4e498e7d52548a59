#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/child_process.h"

namespace orvanta {

namespace {

// A descriptor that becomes readable when the process ends, or -1 where the kernel or the C
// library cannot give one (the pipe-only wait then serves). Asked of the kernel directly: some
// libc versions declare pidfd_open() in a header C++ cannot link against.
int openExitWatch(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Closes a descriptor once, retrying nothing: close() must not be retried on Linux.
void closeDescriptor(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// A descriptor owned from the moment it exists, closed on every way out unless handed on.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { closeDescriptor(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        closeDescriptor(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Makes a pipe whose two ends are owned at once; false when the system gives none.
bool makePipe(Descriptor& readEnd, Descriptor& writeEnd) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    readEnd.reset(ends[0]);
    writeEnd.reset(ends[1]);
    return true;
}

class PosixChildProcess final : public ChildProcess {
public:
    // Takes the pipe before the child exists, so nothing started can be left behind.
    PosixChildProcess(Descriptor& readEnd, Descriptor& writeEnd)
        : readEnd_(readEnd.release()), writeEnd_(writeEnd.release()) {}

    // the started child, from then on this object's to end and reap.
    void attach(pid_t pid) noexcept {
        pid_ = pid;
        exitWatch_ = openExitWatch(pid);
    }

    ~PosixChildProcess() override {
        if (pid_ > 0 && !exitStatus_) {
            terminate();
        }
        closeDescriptor(readEnd_);
        closeDescriptor(writeEnd_);
        closeDescriptor(exitWatch_);
    }

    std::optional<std::size_t> bytesWaiting() override {
        int count = 0;
        if (::ioctl(readEnd_, FIONREAD, &count) != 0) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(count);
    }

    std::optional<std::size_t> read(char* buffer, std::size_t capacity) override {
        for (;;) {
            const ssize_t count = ::read(readEnd_, buffer, capacity);
            if (count >= 0) {
                return static_cast<std::size_t>(count);
            }
            if (errno != EINTR) {
                return std::nullopt;
            }
        }
    }

    std::optional<int> exitStatus() override {
        if (!exitStatus_) {
            int status = 0;
            pid_t waited;
            do {
                waited = ::waitpid(pid_, &status, WNOHANG);
            } while (waited < 0 && errno == EINTR);
            if (waited == pid_) {
                exitStatus_ = decode(status);
            } else if (waited < 0) {
                exitStatus_ = -1;  // reaped elsewhere: ended, with its status unknown
            }
        }
        return exitStatus_;
    }

    int endingSignal() const override { return endingSignal_; }

    // The pipe's write end, which the child makes its output.
    int outputEnd() const { return writeEnd_; }

    void waitForOutput(std::chrono::milliseconds timeout) override {
        // Wake for output, and also the moment the child ends, when the kernel can tell us.
        pollfd watched[2] = {{readEnd_, POLLIN, 0}, {exitWatch_, POLLIN, 0}};
        ::poll(watched, exitWatch_ >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
    }

    void terminate() override {
        if (exitStatus_) {
            return;
        }
        sendKill();
        int status = 0;
        pid_t waited;
        do {
            waited = ::waitpid(pid_, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (waited == pid_) {
            exitStatus_ = decode(status);
        } else {
            exitStatus_ = 128 + SIGKILL;
            endingSignal_ = SIGKILL;
        }
    }

private:
    // Through the process descriptor where there is one: it names this very process even if its
    // id were to be reused. Then to its process group, whatever it started; the group's id is the
    // child's, which cannot be reused before the child is reaped.
    void sendKill() {
        bool sent = false;
#ifdef SYS_pidfd_send_signal
        sent = exitWatch_ >= 0 &&
               ::syscall(SYS_pidfd_send_signal, exitWatch_, SIGKILL, nullptr, 0) == 0;
#endif
        if (!sent) {
            ::kill(pid_, SIGKILL);
        }
        ::kill(-pid_, SIGKILL);
    }

    int decode(int status) {
        if (WIFEXITED(status)) {
            return WEXITSTATUS(status);
        }
        if (WIFSIGNALED(status)) {
            endingSignal_ = WTERMSIG(status);
            return 128 + endingSignal_;
        }
        return -1;
    }

    pid_t pid_ = -1;
    int readEnd_;
    // Our copy of the write end stays open for the whole run, so the pipe never reports its end:
    // the end of the child is learnt from the process alone.
    int writeEnd_;
    // Readable once the child has ended; -1 where the kernel has no process descriptors.
    int exitWatch_ = -1;
    std::optional<int> exitStatus_;
    int endingSignal_ = 0;
};

// What the child does between fork() and exec(): only async-signal-safe calls, as the program
// may run other threads. It never returns.
[[noreturn]] void becomeChild(char* const argv[], int output, int errorReport, pid_t parent) {
    // A group of its own, so a cancel ends whatever the child started as well.
    ::setpgid(0, 0);
#ifdef PR_SET_PDEATHSIG
    // It dies with the program (strictly, with the thread that started it: the runner's
    // callers run it on their main thread), should the program end without cancelling.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(127);  // the program ended before the line above took effect
    }
#else
    (void)parent;
#endif
    // The child starts with default signal handling, whatever the program has set up.
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; ++number) {
        ::sigaction(number, &defaults, nullptr);
    }
    sigset_t noSignals;
    sigemptyset(&noSignals);
    ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);

    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
        ::dup2(output, STDERR_FILENO) < 0) {
        const int error = errno;
        (void)!::write(errorReport, &error, sizeof error);
        ::_exit(127);
    }
    ::execv(argv[0], argv);
    const int error = errno;
    (void)!::write(errorReport, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

ChildProcess::StartResult ChildProcess::start(const ChildCommand& command) {
    // Everything that allocates comes first: after fork() the child may not allocate.
    std::vector<std::string> texts = command.arguments;
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    Descriptor readEnd;
    Descriptor writeEnd;
    if (!makePipe(readEnd, writeEnd)) {
        return {nullptr, StartStep::CreatePipe};
    }
    // The child reports a failed exec here; a successful one closes it unwritten.
    Descriptor reportRead;
    Descriptor reportWrite;
    if (!makePipe(reportRead, reportWrite)) {
        return {nullptr, StartStep::StartProcess};
    }
    auto process = std::make_unique<PosixChildProcess>(readEnd, writeEnd);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        becomeChild(argv.data(), process->outputEnd(), reportWrite.get(), parent);
    }
    if (pid < 0) {
        return {nullptr, StartStep::StartProcess};
    }
    process->attach(pid);
    reportWrite.reset();
    int childError = 0;
    ssize_t reported;
    do {
        reported = ::read(reportRead.get(), &childError, sizeof childError);
    } while (reported < 0 && errno == EINTR);
    if (reported > 0) {
        return {nullptr, StartStep::StartProcess};  // the process object reaps the child
    }
    return {std::move(process), StartStep::CreatePipe};
}

}  // namespace orvanta
