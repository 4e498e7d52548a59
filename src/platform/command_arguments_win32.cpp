/*
 * Rebuilds the arguments from the wide command line, converted to UTF-8, and falls back to the C
 * runtime's argv when the system cannot split it.
 */
#include "platform/command_arguments.h"
#include "platform/utf16.h"
#include "platform/windows_api.h"

namespace orvanta {

std::vector<std::string> CommandArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int index = 0; index < count; ++index) {
        arguments.push_back(Utf8FromWide(wide[index]));
    }
    ::LocalFree(wide);
    return arguments;
}

}  // namespace orvanta
