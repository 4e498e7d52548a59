#include <algorithm>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/utf16.h"
#include "platform/windows_api.h"

namespace orvanta {

namespace {

// The Windows pipe is read in pieces no larger than a chunk.
constexpr DWORD kMaxReadBytes = 512;

// The command buffer is this much longer than the line: room for its NUL and to spare.
constexpr std::size_t kCommandBufferSlack = 23;

void closeHandle(HANDLE& handle) {
    if (handle != nullptr) {
        ::CloseHandle(handle);
        handle = nullptr;
    }
}

// A job object that ends every process in it when its last handle closes: the child, and
// whatever it starts, die with the program. Null where the system gives none.
HANDLE createKillOnCloseJob() {
    HANDLE job = ::CreateJobObjectA(nullptr, nullptr);
    if (job == nullptr) {
        return nullptr;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                   sizeof limits)) {
        closeHandle(job);
    }
    return job;
}

class Win32ChildProcess final : public ChildProcess {
public:
    // Takes the pipe before the child exists, so nothing started can be left behind.
    Win32ChildProcess(HANDLE readEnd, HANDLE writeEnd)
        : readEnd_(readEnd), writeEnd_(writeEnd), job_(createKillOnCloseJob()) {}

    // the started child, from then on this object's to end.
    void attach(const PROCESS_INFORMATION& started) noexcept {
        thread_ = started.hThread;
        process_ = started.hProcess;
        if (job_ != nullptr) {
            ::AssignProcessToJobObject(job_, process_);
        }
    }

    ~Win32ChildProcess() override {
        if (process_ != nullptr && !exitStatus()) {
            terminate();
        }
        closeHandle(readEnd_);
        closeHandle(writeEnd_);
        closeHandle(thread_);
        closeHandle(process_);
        closeHandle(job_);
    }

    std::optional<std::size_t> bytesWaiting() override {
        char byte = 0;
        DWORD copied = 0;
        if (!::PeekNamedPipe(readEnd_, &byte, 1, &copied, nullptr, nullptr)) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(copied);
    }

    std::optional<std::size_t> read(char* buffer, std::size_t capacity) override {
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(capacity, std::size_t{kMaxReadBytes}));
        DWORD count = 0;
        if (!::ReadFile(readEnd_, buffer, wanted, &count, nullptr)) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(count);
    }

    std::optional<int> exitStatus() override {
        if (!exitStatus_ && ::WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) {
            exitStatus_ = recordedExitCode();
        }
        return exitStatus_;
    }

    void waitForOutput(std::chrono::milliseconds timeout) override {
        // An anonymous pipe cannot be waited on; waiting on the process at least wakes the
        // moment the child ends.
        ::WaitForSingleObject(process_, static_cast<DWORD>(timeout.count()));
    }

    int endingSignal() const override { return 0; }

    void terminate() override {
        if (exitStatus_) {
            return;
        }
        ::TerminateProcess(process_, 0);
        if (job_ != nullptr) {
            ::TerminateJobObject(job_, 0);  // and whatever the child started
        }
        // Only once the process is gone are its files released, so the caller can remove them.
        ::WaitForSingleObject(process_, INFINITE);
        exitStatus_ = recordedExitCode();
    }

private:
    int recordedExitCode() const {
        DWORD code = 0;
        if (!::GetExitCodeProcess(process_, &code)) {
            return -1;
        }
        return static_cast<int>(code);
    }

    HANDLE readEnd_;
    // Our copy of the write end stays open for the whole run, so the pipe never reports its end:
    // the end of the child is learnt from the process alone.
    HANDLE writeEnd_;
    HANDLE job_;
    HANDLE thread_ = nullptr;
    HANDLE process_ = nullptr;
    std::optional<int> exitStatus_;
};

}  // namespace

ChildProcess::StartResult ChildProcess::start(const ChildCommand& command) {
    SECURITY_ATTRIBUTES inheritable = {};
    inheritable.nLength = sizeof inheritable;
    inheritable.lpSecurityDescriptor = nullptr;
    inheritable.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        return {nullptr, StartStep::CreatePipe};
    }
    // The pipe is owned from here on; the only thing that may throw comes before the child.
    std::unique_ptr<Win32ChildProcess> process;
    try {
        process = std::make_unique<Win32ChildProcess>(readEnd, writeEnd);
    } catch (...) {
        closeHandle(readEnd);
        closeHandle(writeEnd);
        throw;
    }

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;

    // The wide API, so that every name reaches the child whole (ffmpeg.exe reads its arguments
    // as UTF-16); it may write into the command line, so it gets a copy of its own.
    const std::wstring wide = WideFromUtf8(command.text);
    std::vector<wchar_t> writable(wide.size() + kCommandBufferSlack, L'\0');
    std::copy(wide.begin(), wide.end(), writable.begin());

    // Suspended until it has joined its kill-on-close job: run at once, it could start others
    // outside the job, or outlive a program killed before the job held it.
    PROCESS_INFORMATION started = {};
    if (!::CreateProcessW(nullptr, writable.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                          nullptr, nullptr, &startup, &started)) {
        return {nullptr, StartStep::StartProcess};  // the process object closes the pipe
    }
    process->attach(started);
    ::ResumeThread(started.hThread);
    return {std::move(process), StartStep::CreatePipe};
}

}  // namespace orvanta
