/*
 * Builds an encoder command line one argument at a time; each call appends one entry and returns
 * the object, so calls chain.
 */
#include "encoder/command_line.h"

#include <utility>

namespace orvanta {

CommandLine::CommandLine(std::string program) {
    arguments_.push_back({std::move(program), false});
}

CommandLine& CommandLine::bare(std::string argument) {
    arguments_.push_back({std::move(argument), false});
    return *this;
}

CommandLine& CommandLine::quoted(std::string argument) {
    arguments_.push_back({std::move(argument), true});
    return *this;
}

std::string CommandLine::text() const {
    std::string line;
    for (const Argument& argument : arguments_) {
        // Compares addresses, not text, so only the first entry goes without a leading space, even
        // when a later argument repeats the program.
        if (&argument != &arguments_.front()) {
            line += ' ';
        }
        if (argument.quoted) {
            line += '"' + argument.text + '"';
        } else {
            line += argument.text;
        }
    }
    return line;
}

}  // namespace orvanta
