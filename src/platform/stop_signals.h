#pragma once

namespace orvanta {

// Turns the polite requests to end the program into a flag it polls, so that a running job is
// cancelled and leaves nothing behind instead of the program dying mid-job: SIGINT, SIGTERM,
// SIGHUP and SIGQUIT (Ctrl+\, which a shell leaves ignored for a program it starts in the
// background) on POSIX; Ctrl+C, Ctrl+Break and closing the console on Windows. Call once, from the
// moment a job could leave a file behind.
void CatchStopSignals();

// Whether such a request has come.
bool StopRequested();

// Forgets a request that has been handled while the program goes on.
void ForgetStopRequest();

}  // namespace orvanta
