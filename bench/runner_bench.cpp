// What the runner costs around the encoder: the CPU it burns while a quiet encoder works, and how
// fast a chatty encoder's output reaches the hook, alternating with a plain pipe into cat.
#include <chrono>
#include <cstdlib>
#include <string>

#include "encoder/encoder_path.h"
#include "encoder/run_encoder.h"
#include "support/bench_support.h"
#include "support/encoder_folder.h"

// Measures the runner in two ways with a fake encoder. First it takes this process's own CPU time
// while the encoder pauses for five seconds, as a share of wall time. Then it times how fast 50
// MiB of encoder output reaches the chunk hook, alternating three times with the same encoder
// piped through the shell into cat. Each check prints a row with its target, and the program
// returns 1 only when the quiet run does not end with exit status 0.
int main() {
    using namespace orvanta;
    testing::EncoderFolder folder;

    folder.useFakeEncoder("pause 5000\n");
    const bench::CpuTimes before = bench::CpuNow();
    const auto quietStart = std::chrono::steady_clock::now();
    const RunResult quiet = RunEncoder(
        CommandLine(EncoderPath()), "09",
        [](const std::string&, const std::string&) { return ChunkAnswer::Continue; }, {}, [] {});
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - quietStart).count();
    if (quiet.outcome != RunOutcome::Ended || quiet.exitStatus != 0) {
        return 1;
    }
    // CPU seconds of this process divided by wall seconds; for example, 0.02 s over 5.0 s gives
    // 0.004, printed as 0.400 %.
    const double share = (bench::CpuNow().self - before.self) / wall;
    bench::PrintRow("Runner CPU while a quiet encoder works 5 s",
                    bench::Format("%.3f %% of one core", share * 100), "under 1 %", share < 0.01);

    constexpr long long kBytes = 50LL * 1024 * 1024;
    folder.useFakeEncoder("pattern " + std::to_string(kBytes) + "\n");
    const std::string pipeline = "'" + EncoderPath() + "' | cat > /dev/null";
    const bench::Comparison rate = bench::CompareAlternating(
        3,
        [] {
            long long received = 0;
            const RunResult run = RunEncoder(
                CommandLine(EncoderPath()), "09",
                [&received](const std::string&, const std::string& current) {
                    // Adds up the size of each current chunk given to the hook; the first string
                    // argument is ignored.
                    received += static_cast<long long>(current.size());
                    return ChunkAnswer::Continue;
                },
                {}, [] {});
            // A run counts only if every byte reached the hook, with received exactly equal to
            // kBytes.
            return run.outcome == RunOutcome::Ended && received == kBytes;
        },
        [&pipeline] { return std::system(pipeline.c_str()) == 0; });
    // The MB/s label means rate.ours is seconds per run; for example, 52428800 bytes over 0.5 s
    // over 1e6 is about 105 MB/s.
    const double ours = kBytes / rate.ours / 1e6;
    const double cat = kBytes / rate.baseline / 1e6;
    bench::PrintRow("Runner throughput, 50 MB of output, against a pipe into cat",
                    bench::Format("%.0f MB/s against %.0f MB/s: %.2f", ours, cat, ours / cat),
                    "at least 0.50", ours / cat >= 0.5);
    return 0;
}
