// The runner when memory runs out at any allocation of a run: the failure reaches the caller,
// and no pipe end, handle or encoder is left behind. Its own program, as it replaces the global
// operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#ifndef _WIN32
#include <sys/wait.h>

#include <cerrno>
#endif

#include "encoder/encoder_path.h"
#include "encoder/run_encoder.h"
#include "support/encoder_folder.h"
#include "support/test_platform.h"

#if defined(__GNUC__) && !defined(__clang__)
// The replacements below pair malloc with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

// Allocations still allowed before one fails; negative: no limit.
std::atomic<long> allocationsLeft{-1};

}  // namespace

void* operator new(std::size_t size) {
    if (allocationsLeft.load() == 0) {
        throw std::bad_alloc();
    }
    if (allocationsLeft.load() > 0) {
        --allocationsLeft;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace orvanta {
namespace {

#ifndef _WIN32
// Whether a child of this process is still running or unreaped.
bool childLeft() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) != -1 || errno != ECHILD;
}
#endif

TEST(RunEncoderOutOfMemory, EveryFailingAllocationLeavesNothingBehind) {
    testing::EncoderFolder folder;
    folder.useFakeEncoder("out hello\n");
    const CommandLine line(EncoderPath());
    const std::size_t handlesBefore = testing::OpenHandleCount();
    int failures = 0;
    for (long allowed = 0;; ++allowed) {
        bool threw = false;
        allocationsLeft = allowed;
        try {
            RunEncoder(line, "09", [](const std::string&, const std::string&) {
                return ChunkAnswer::Continue;
            });
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        allocationsLeft = -1;
        EXPECT_EQ(testing::OpenHandleCount(), handlesBefore) << "failing allocation " << allowed;
#ifndef _WIN32
        EXPECT_FALSE(childLeft()) << "failing allocation " << allowed;
#endif
        if (!threw) {
            break;
        }
        ++failures;
    }
    EXPECT_GT(failures, 3);  // the run allocates, so failures were injected along the way
}

}  // namespace
}  // namespace orvanta
