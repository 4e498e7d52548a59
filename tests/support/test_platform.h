#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// What the tests need of the system that differs between POSIX and Windows.
namespace orvanta::testing {

// A new, empty folder under the system's temporary folder, named after `prefix`.
std::filesystem::path MakeTemporaryFolder(const std::string& prefix);

void SetEnvironment(const char* name, const std::string& value);
void UnsetEnvironment(const char* name);

// Descriptors (POSIX) or handles (Windows) this process holds now: a leak shows as growth.
std::size_t OpenHandleCount();

// True while a process with this id exists (zombies included on POSIX).
bool ProcessExists(const std::string& pidText);

// The exit status the runner reports for an encoder that called abort().
int AbortExitStatus();
// The signal abort() ends a program with, as the runner reports it: 0 where there are none.
int AbortSignal();

}  // namespace orvanta::testing
