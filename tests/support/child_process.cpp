/*
 * Starts a program with posix_spawn, with standard input from /dev/null and standard output and
 * error written to files in a temporary folder. wait reaps the child once and keeps its status in
 * status_, where -1 means not yet reaped. The destructor kills and reaps a child still running,
 * then removes the folder. RunProgram chains construction, wait and reading both files.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/test_platform.h"

extern char** environ;

namespace orvanta::testing {

namespace fs = std::filesystem;

namespace {

std::string readWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments)
    : folder_(MakeTemporaryFolder("orvanta-child")) {
    // posix_spawn takes non-const char pointers, so the arguments are copied; the copies must
    // outlive the call.
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const std::string out = (folder_ / "out").string();
    const std::string err = (folder_ / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawn does not search PATH, so the first argument must be a path to the program. It
    // returns an error number rather than setting errno.
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
}

ChildProcess::~ChildProcess() {
    if (status_ < 0) {
        ::kill(pid_, SIGKILL);
        wait();
    }
    std::error_code ignored;
    // The error_code overload keeps a failing removal from throwing out of the destructor.
    fs::remove_all(folder_, ignored);
}

int ChildProcess::wait() {
    if (status_ < 0) {
        int status = 0;
        // Retries when a signal interrupts waitpid before the child has ended.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal reports 128 plus its number, so SIGKILL (9) gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_;
}

void ChildProcess::signal(int number) {
    ::kill(pid_, number);
}

std::string ChildProcess::standardOutput() const {
    return readWhole(folder_ / "out");
}

std::string ChildProcess::standardError() const {
    return readWhole(folder_ / "err");
}

Finished RunProgram(const std::vector<std::string>& arguments) {
    ChildProcess child(arguments);
    const int status = child.wait();
    // The files are read only after wait, so they hold everything the child wrote.
    return {status, child.standardOutput(), child.standardError()};
}

}  // namespace orvanta::testing
