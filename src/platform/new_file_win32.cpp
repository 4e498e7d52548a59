#include "platform/new_file.h"
#include "platform/utf16.h"
#include "platform/windows_api.h"

namespace orvanta {

// The C runtime MinGW links against ignores fopen's "x" mode, so ask the system directly.
bool CreateNewFile(const std::string& path) {
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

void CopyOwner(const std::string&, const std::string&) {}

}  // namespace orvanta
