// How much the runner costs around the encoder: the CPU it burns while a quiet encoder works, and
// how fast a chatty encoder's output reaches the hook compared with a plain pipe into cat.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "encoder/encoder_path.h"
#include "encoder/run_encoder.h"
#include "support/encoder_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
    using namespace orvanta;
    testing::EncoderFolder folder;
    const auto ignore = [](const std::string&, const std::string&) {
        return ChunkAnswer::Continue;
    };

    folder.useFakeEncoder("pause 5000\n");
    const double cpuBefore = cpuSeconds();
    const Clock::time_point quietStart = Clock::now();
    RunEncoder(CommandLine(EncoderPath()), "09", ignore, {}, [] {});
    const double quietShare = (cpuSeconds() - cpuBefore) / secondsSince(quietStart);
    std::printf("quiet encoder: runner CPU %.3f %% of one core (target: under 1 %%)\n",
                quietShare * 100);

    constexpr long long kBytes = 50LL * 1024 * 1024;
    folder.useFakeEncoder("pattern " + std::to_string(kBytes) + "\n");
    long long received = 0;
    const Clock::time_point chattyStart = Clock::now();
    RunEncoder(
        CommandLine(EncoderPath()), "09",
        [&received](const std::string&, const std::string& current) {
            received += static_cast<long long>(current.size());
            return ChunkAnswer::Continue;
        },
        {}, [] {});
    const double runnerRate = received / secondsSince(chattyStart) / 1e6;

    const std::string pipeline = "'" + EncoderPath() + "' | cat > /dev/null";
    const Clock::time_point catStart = Clock::now();
    if (std::system(pipeline.c_str()) != 0) {
        std::fprintf(stderr, "the cat pipeline failed\n");
        return 1;
    }
    const double catRate = kBytes / secondsSince(catStart) / 1e6;
    std::printf(
        "chatty encoder: %lld bytes to the hook at %.1f MB/s; cat: %.1f MB/s; "
        "ratio %.2f (target: at least 0.50)\n",
        received, runnerRate, catRate, runnerRate / catRate);
    return received == kBytes ? 0 : 1;
}
