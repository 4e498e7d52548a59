/*
 * The C runtime's _isatty, where any nonzero answer counts.
 */
#include <io.h>

#include "platform/terminal.h"

namespace orvanta {

bool IsTerminal(std::FILE* stream) {
    return ::_isatty(::_fileno(stream)) != 0;
}

}  // namespace orvanta
