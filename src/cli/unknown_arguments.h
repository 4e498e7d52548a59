#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace orvanta::cli {

// After a failed parse: what to tell the user when the cause is a word the program does not know,
// an unknown command or an unknown option of the command given, with the known name it was most
// likely meant to be:
//
//   orvanta-cli: unknown option --delay-vidoe
//   Did you mean --delay-video?
//
// Nothing when every word was known, so the parser's own message stands.
std::optional<std::string> UnknownArgumentMessage(const CLI::App& app);

}  // namespace orvanta::cli
