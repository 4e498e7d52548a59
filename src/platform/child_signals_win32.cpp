#include "platform/child_signals.h"

namespace orvanta {

void RestoreChildSignalDefault() {}

}  // namespace orvanta
