#pragma once

#include <string>
#include <vector>

#include "support/child_process.h"

namespace orvanta::testing {

// Runs the built orvanta-cli (ORVANTA_CLI, set by the test target) with `arguments`.
inline Finished RunCli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ORVANTA_CLI);
    return RunProgram(arguments);
}

}  // namespace orvanta::testing
