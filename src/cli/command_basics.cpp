/*
 * Three small command helpers: an error-line-and-status return, an existence test where a lookup
 * error means absence, and rounding for JSON.
 */
#include "cli/command_basics.h"

#include <cstdio>
#include <filesystem>

#include "measure/alignment_words.h"
#include "platform/path_bytes.h"
#include "text/number_text.h"

namespace orvanta::cli {

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}

bool PathExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(PathFromBytes(path), error);
}

double RoundedForJson(double value, int places) {
    // Rounds through decimal text and reads it back: 12.3449999 at 3 places becomes "12.345", then
    // 12.345; text that fails to read back keeps the raw value.
    return ReadDecimal(FixedDecimals(value, places)).value_or(value);
}

}  // namespace orvanta::cli
