#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvanta::testing {

// A program the test starts as a user would, with this process's environment, standard input
// from nothing, and standard output and error gathered in files (POSIX only).
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();  // kills and reaps a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the end; the exit status, or 128 + the signal that ended it.
    int wait();
    void signal(int number);
    int pid() const { return pid_; }

    // What the child wrote so far.
    std::string standardOutput() const;
    std::string standardError() const;

private:
    std::filesystem::path folder_;
    int pid_ = -1;
    int status_ = -1;
};

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end.
Finished RunProgram(const std::vector<std::string>& arguments);

}  // namespace orvanta::testing
