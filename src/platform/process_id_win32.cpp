/*
 * Answers process questions through the Win32 API: the current id directly, and whether an id runs
 * by opening it for limited queries.
 */
#include "platform/process_id.h"
#include "platform/windows_api.h"

namespace orvanta {

long CurrentProcessId() {
    return static_cast<long>(::GetCurrentProcessId());
}

bool ProcessRuns(long id) {
    if (id <= 0) {
        return false;
    }
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) {
        return ::GetLastError() == ERROR_ACCESS_DENIED;  // it runs, under another user
    }
    DWORD status = 0;
    // An ended process whose handle is still held elsewhere opens fine, so its exit code decides.
    const bool runs = ::GetExitCodeProcess(process, &status) && status == STILL_ACTIVE;
    ::CloseHandle(process);
    return runs;
}

}  // namespace orvanta
