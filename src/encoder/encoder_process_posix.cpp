#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "encoder/encoder_process.h"

extern char** environ;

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

class PosixEncoderProcess final : public EncoderProcess {
public:
    PosixEncoderProcess(pid_t pid, int readEnd, int writeEnd)
        : pid_(pid), readEnd_(readEnd), writeEnd_(writeEnd), exitWatch_(openExitWatch(pid)) {}

    ~PosixEncoderProcess() override {
        if (!exitStatus_) {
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

    void waitForOutput(std::chrono::milliseconds timeout) override {
        // Wake for output, and also the moment the encoder ends, when the kernel can tell us.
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
    // id were to be reused.
    void sendKill() {
#ifdef SYS_pidfd_send_signal
        if (exitWatch_ >= 0 &&
            ::syscall(SYS_pidfd_send_signal, exitWatch_, SIGKILL, nullptr, 0) == 0) {
            return;
        }
#endif
        ::kill(pid_, SIGKILL);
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

    pid_t pid_;
    int readEnd_;
    // Our copy of the write end stays open for the whole run, so the pipe never reports its end:
    // the end of the encoder is learnt from the process alone.
    int writeEnd_;
    // Readable once the encoder has ended; -1 where the kernel has no process descriptors.
    int exitWatch_;
    std::optional<int> exitStatus_;
    int endingSignal_ = 0;
};

// posix_spawn's helper objects, released on every way out.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

EncoderProcess::StartResult EncoderProcess::start(const CommandLine& commandLine) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return {nullptr, StartStep::CreatePipe};
    }
    int readEnd = ends[0];
    int writeEnd = ends[1];

    std::vector<std::string> texts;
    for (const CommandLine::Argument& argument : commandLine.arguments()) {
        texts.push_back(argument.text);
    }
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, writeEnd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, writeEnd, STDERR_FILENO);
    // The encoder starts with default signal handling, whatever the program has set up.
    sigset_t allSignals;
    sigfillset(&allSignals);
    posix_spawnattr_setsigdefault(&setup.attributes, &allSignals);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&setup.attributes, &noSignals);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ) !=
        0) {
        closeDescriptor(readEnd);
        closeDescriptor(writeEnd);
        return {nullptr, StartStep::StartProcess};
    }
    return {std::make_unique<PosixEncoderProcess>(pid, readEnd, writeEnd), StartStep::CreatePipe};
}

}  // namespace orvanta
