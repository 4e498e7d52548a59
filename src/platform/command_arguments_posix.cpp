/*
 * On POSIX the argv bytes are already the core's bytes, copied as given.
 */
#include "platform/command_arguments.h"

namespace orvanta {

std::vector<std::string> CommandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace orvanta
