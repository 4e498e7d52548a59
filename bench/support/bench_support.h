#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::bench {

// Whether ORVANTA_WINDIR names the encoder's folder; says how to set it when it does not.
bool EncoderFolderIsSet();

// Runs a program with its output thrown away and waits for it, as a shell would but without one;
// returns its exit status.
int RunBare(const std::vector<std::string>& arguments);

// Median wall times, in seconds, of Orvanta's way and its baseline.
struct Comparison {
    double ours = 0;
    double baseline = 0;
    double ratio() const { return ours / baseline; }
};

// Runs `ours` and `baseline` alternately, `repeats` times each, so that a machine that slows down
// or speeds up meanwhile weighs on both alike. Each says whether its run succeeded; a failed run
// ends the benchmark with an error.
Comparison CompareAlternating(int repeats, const std::function<bool()>& ours,
                              const std::function<bool()>& baseline);

// The same where each run times the part that counts itself: it returns those seconds, or
// nothing when it failed.
Comparison CompareAlternatingTimes(int repeats, const std::function<std::optional<double>()>& ours,
                                   const std::function<std::optional<double>()>& baseline);

// CPU seconds used so far by this process and by its reaped children.
struct CpuTimes {
    double self = 0;
    double children = 0;
};
CpuTimes CpuNow();

// CPU seconds used so far by this process and its reaped children together.
double CpuSecondsSoFar();

// Whether the part `name` of a benchmark is to run: ORVANTA_BENCH_ONLY lists the parts to run,
// such as "cartoon,ident,cpu"; every part runs without it.
bool Wanted(const std::string& name);

// The middle value (the upper one of an even count); 0 for none.
double Median(std::vector<double> values);

// This process's peak resident memory so far, in MiB.
double PeakMemoryMiB();

// Prints one row of the report's table: "| figure | measured | target | met |".
void PrintRow(const std::string& figure, const std::string& measured, const std::string& target,
              bool met);

// printf into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The items of a comma-separated list in an environment variable, such as
// "/videos/intro.mpg,/videos/ball.mp4@120"; none when it is not set.
std::vector<std::string> ListFromEnvironment(const char* variable);

// Makes a clip with ffmpeg unless it exists; returns its path.
std::string MakeBenchClip(const std::string& path, const std::string& ffmpegArguments);

}  // namespace orvanta::bench
