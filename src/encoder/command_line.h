#pragma once

#include <string>
#include <vector>

namespace orvanta {

// An encoder command line kept as its arguments, each marked bare or quoted. text() renders the
// one-line form the user and the tests see (quoted arguments in double quotes); the POSIX back end
// hands arguments() to the new process as they are, so a file name can never split an argument
// or smuggle in an option.
class CommandLine {
public:
    struct Argument {
        std::string text;
        bool quoted = false;
        bool operator==(const Argument&) const = default;
    };

    // The program path stands first and is never quoted.
    explicit CommandLine(std::string program);

    CommandLine& bare(std::string argument);
    CommandLine& quoted(std::string argument);

    const std::string& program() const { return arguments_.front().text; }
    const std::vector<Argument>& arguments() const { return arguments_; }
    std::string text() const;

private:
    std::vector<Argument> arguments_;
};

}  // namespace orvanta
