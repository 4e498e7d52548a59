/*
 * Gives the tests one interface to temporary folders, environment variables, open-handle counts,
 * process existence and the way abort() shows. A Windows branch and a POSIX branch are chosen at
 * compile time.
 */
#include "support/test_platform.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include "platform/windows_api.h"
#else
#include <signal.h>
#endif

namespace orvanta::testing {

namespace fs = std::filesystem;

// create_directory returns false when the folder already exists, so another random name is tried,
// up to 100 times, before the function throws.
fs::path MakeTemporaryFolder(const std::string& prefix) {
    std::mt19937 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            fs::temp_directory_path() / (prefix + "-" + std::to_string(generator()));
        if (fs::create_directory(folder)) {
            return folder;
        }
    }
    throw std::runtime_error("cannot make a temporary folder for " + prefix);
}

#ifdef _WIN32

void SetEnvironment(const char* name, const std::string& value) {
    ::_putenv_s(name, value.c_str());
}

// On Windows, _putenv_s with an empty value removes the variable.
void UnsetEnvironment(const char* name) {
    ::_putenv_s(name, "");
}

// If the call fails, the count stays 0.
std::size_t OpenHandleCount() {
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return count;
}

bool ProcessExists(const std::string& pidText) {
    if (pidText.empty()) {
        return false;
    }
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                         static_cast<DWORD>(std::stoul(pidText)));
    // The handle is null when there is no such process or it cannot be opened.
    if (process == nullptr) {
        return false;
    }
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

int AbortExitStatus() {
    return 3;  // what the C runtime's abort() ends a program with
}

int AbortSignal() {
    return 0;
}

#else

void SetEnvironment(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
}

void UnsetEnvironment(const char* name) {
    ::unsetenv(name);
}

std::size_t OpenHandleCount() {
    std::size_t count = 0;
    // Each entry is one open descriptor, and the iterator's own open directory is counted as well.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

bool ProcessExists(const std::string& pidText) {
    if (pidText.empty()) {
        return false;
    }
    // A zombie has ended: where nobody reaps orphans (a container's first process) it stays.
    std::ifstream stat("/proc/" + std::to_string(std::stoi(pidText)) + "/stat");
    // A missing stat file reads as empty, which gives false below.
    std::string fields((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself hold ')', so the last one is found; the
    // state comes two characters later. "123 (sh) S 1 ..." gives 'S'.
    const std::size_t nameEnd = fields.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= fields.size()) {
        return false;
    }
    const char state = fields[nameEnd + 2];
    // A zombie ('Z') or a dead process ('X') counts as not existing.
    return state != 'Z' && state != 'X';
}

int AbortExitStatus() {
    // Shells report a death by a signal as 128 plus its number, which is 134 for SIGABRT (6) on
    // Linux.
    return 128 + SIGABRT;
}

int AbortSignal() {
    return SIGABRT;
}

#endif

}  // namespace orvanta::testing
