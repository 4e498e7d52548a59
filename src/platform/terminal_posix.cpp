/*
 * Asks isatty about the descriptor beneath the C stream.
 */
#include <unistd.h>

#include "platform/terminal.h"

namespace orvanta {

bool IsTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

}  // namespace orvanta
