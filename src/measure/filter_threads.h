#pragma once

#include "encoder/command_line.h"

namespace orvanta {

// A measuring run filters small pictures and slow sound: threads of a filter's own cost more in
// handing frames between them than they save (a fifth of a small copy's decode), so each filter
// graph runs in the encoder's own thread. The decoder keeps its threads.
inline void FilterInOneThread(CommandLine& line) {
    line.bare("-filter_threads").bare("1").bare("-filter_complex_threads").bare("1");
}

}  // namespace orvanta
