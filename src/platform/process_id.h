#pragma once

namespace orvanta {

// This process's id.
long CurrentProcessId();

// Whether a process with this id runs (or is a zombie not yet reaped); false for an id no
// process has.
bool ProcessRuns(long id);

}  // namespace orvanta
