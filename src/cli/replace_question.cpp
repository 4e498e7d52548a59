/*
 * Asks on standard error whether an existing output may be replaced; only a line from standard
 * input that starts with y or Y permits it.
 */
#include "cli/replace_question.h"

#include <cstdio>
#include <iostream>

#include "platform/terminal.h"

namespace orvanta::cli {

bool MayReplaceOutput(const std::string& output) {
    if (!IsTerminal(stdin) || !IsTerminal(stderr)) {
        return false;
    }
    std::fprintf(stderr, "%s already exists.\nDo you want to replace it? [y/N] ", output.c_str());
    std::fflush(stderr);
    std::string answer;
    return std::getline(std::cin, answer) && !answer.empty() &&
           (answer[0] == 'y' || answer[0] == 'Y');
}

}  // namespace orvanta::cli
