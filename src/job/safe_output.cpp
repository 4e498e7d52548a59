#include "job/safe_output.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "platform/new_file.h"
#include "text/file_extension.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// The longest file name most file systems take, in bytes.
constexpr std::size_t kLongestName = 255;

std::string randomTag() {
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += kLetters[pick(generator)];
    }
    return tag;
}

}  // namespace

std::optional<SafeOutput> SafeOutput::Create(const std::string& targetPath) {
    const std::string extension = FileExtension(targetPath);
    std::string stem = targetPath.substr(0, targetPath.size() - extension.size());
    // The temporary name is longer than the target's by its tag: where that would pass the
    // longest name, the name's stem gives way, never its folder or extension.
    const std::size_t nameStart = stem.find_last_of("/\\") + 1;
    const std::size_t pendingLength = stem.size() - nameStart + 15 + extension.size();
    if (pendingLength > kLongestName) {
        stem.resize(std::max(nameStart + 1, stem.size() - (pendingLength - kLongestName)));
    }
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string pending = stem + ".pending-" + randomTag() + extension;
        if (CreateNewFile(pending)) {
            return SafeOutput(targetPath, pending);
        }
    }
    return std::nullopt;
}

SafeOutput::SafeOutput(std::string targetPath, std::string pendingPath)
    : targetPath_(std::move(targetPath)), pendingPath_(std::move(pendingPath)) {}

SafeOutput::SafeOutput(SafeOutput&& other) noexcept
    : targetPath_(std::move(other.targetPath_)), pendingPath_(std::move(other.pendingPath_)) {
    other.pendingPath_.clear();
}

SafeOutput::~SafeOutput() {
    discard();
}

std::optional<std::string> SafeOutput::commit() {
    std::error_code error;
    // A file that is replaced keeps who may read it, and whose it is.
    if (fs::is_regular_file(targetPath_, error)) {
        const fs::perms mode = fs::status(targetPath_, error).permissions();
        if (!error) {
            fs::permissions(pendingPath_, mode, error);
        }
        CopyOwner(targetPath_, pendingPath_);
    }
    error.clear();
    fs::rename(pendingPath_, targetPath_, error);
    if (error) {
        return error.message();
    }
    pendingPath_.clear();
    return std::nullopt;
}

void SafeOutput::discard() {
    if (!pendingPath_.empty()) {
        std::error_code ignored;
        fs::remove(pendingPath_, ignored);
        pendingPath_.clear();
    }
}

std::string SafeOutput::keep() {
    return std::exchange(pendingPath_, std::string());
}

bool IsSameFile(const std::string& first, const std::string& second) {
    if (first == second) {
        return true;
    }
    std::error_code error;
    if (fs::equivalent(first, second, error) && !error) {
        return true;
    }
    // A target that does not exist yet can still be the source by another spelling.
    const fs::path a = fs::weakly_canonical(first, error);
    if (error) {
        return false;
    }
    const fs::path b = fs::weakly_canonical(second, error);
    return !error && a == b;
}

}  // namespace orvanta
