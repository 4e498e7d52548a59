// A job's output as it arrives: the first byte chooses the read size, the rest is the output.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "encoder/encoder_echo.h"
#include "job/job_run.h"
#include "job/progress_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The read size is 1..64: a first byte of 0 reads one byte at a time, 63 reads 64, and 64
    // wraps back to one.
    const std::size_t readSize = std::size_t{data[0]} % 64 + 1;
    const std::string output(reinterpret_cast<const char*>(data + 1), size - 1);
    // One of the names holds a line break, so echoes that cross both chunk and line boundaries are
    // exercised.
    orvanta::EncoderEchoFilter echoes({"in.mp4", "out\n.mp4"});
    orvanta::EncoderReport report;
    std::string previous;
    for (std::size_t at = 0; at < output.size(); at += readSize) {
        const std::string chunk = output.substr(at, readSize);
        const std::string words = echoes.add(chunk);
        report.add(words);
        // The chunk before is passed along with this one; on the first read it is empty.
        const orvanta::ChunkReading reading = orvanta::ReadJobChunk(previous, chunk, 60);
        if (reading.progress && (reading.progress->gauge < 0 || reading.progress->gauge > 100)) {
            __builtin_trap();  // the gauge takes 0..100 only
        }
        previous = chunk;
    }
    // Whatever the filter still holds after the last chunk is added to the report before the
    // report is queried.
    report.add(echoes.finish());
    (void)orvanta::MissingStreamText(report.errorLine());
    (void)report.lastLine();
    return 0;
}
