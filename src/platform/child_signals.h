#pragma once

#include <string>

namespace orvanta {

// Undoes what a parent may have handed down that would keep the program from waiting for its
// encoders: an ignored SIGCHLD makes the system reap them, and their ends look like failures.
// Call once at start-up; nothing to do on Windows.
void RestoreChildSignalDefault();

// The system's words for a signal that ended a child: "Segmentation fault" for SIGSEGV.
std::string SignalDescription(int signal);

}  // namespace orvanta
