#pragma once

#include <string>

namespace orvanta::cli {

// Says `message` on standard error and hands back `status`, for a command's early return.
int Fail(int status, const std::string& message);

// Whether anything is at `path` (the bytes the core keeps a path in); a place that cannot be
// looked at counts as nothing there.
bool PathExists(const std::string& path);

// `value` as JSON writes it after rounding to `places` decimals: 12.345, not 12.3449999.
double RoundedForJson(double value, int places);

}  // namespace orvanta::cli
