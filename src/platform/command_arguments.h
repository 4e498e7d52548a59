#pragma once

#include <string>
#include <vector>

// The program's arguments as the core's bytes. On Windows they are read from the wide command
// line: the argv the C runtime gives has passed through the ANSI code page, which turns letters it
// lacks into "?".
namespace orvanta {

std::vector<std::string> CommandArguments(int argc, char** argv);

}  // namespace orvanta
