#include "job/safe_output.h"

#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "media/video_extensions.h"
#include "platform/new_file.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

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
    const std::string stem = targetPath.substr(0, targetPath.size() - extension.size());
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
