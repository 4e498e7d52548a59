/*
 * Helpers shared by the benchmarks: starting programs without a shell and reaping them, timing two
 * alternatives in alternation and taking medians, reading CPU and peak memory from getrusage,
 * choosing parts through comma lists in environment variables, and printing report rows.
 * CompareAlternating wraps each boolean job in a wall-clock timer and hands both to
 * CompareAlternatingTimes, which interleaves the runs and reduces each side to its median. Child
 * CPU time counts only children already waited for, which RunBare does before returning.
 */
#include "support/bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace orvanta::bench {

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Upper middle of an even count: for four sorted values it returns the third, at index 2.
    return values[values.size() / 2];
}

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

bool EncoderFolderIsSet() {
    if (std::getenv("ORVANTA_WINDIR") != nullptr) {
        return true;
    }
    std::fprintf(stderr,
                 "set ORVANTA_WINDIR to a folder whose serviceqmpx493/client.exe is ffmpeg\n");
    return false;
}

int RunBare(const std::vector<std::string>& arguments) {
    // argv needs mutable char pointers, so it points into this local copy, which must stay alive
    // until the spawn has been made.
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads /dev/null and standard output writes to it; stderr is then duplicated
    // from descriptor 1, so this dup2 must come after the open of 1 or stderr would not be
    // discarded.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path and does no PATH search, so callers pass a full path.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal yields -1, which no real exit status equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Comparison CompareAlternatingTimes(int repeats, const std::function<std::optional<double>()>& ours,
                                   const std::function<std::optional<double>()>& baseline) {
    const auto measured = [](const std::function<std::optional<double>()>& work,
                             const char* which) {
        const std::optional<double> time = work();
        if (!time) {
            throw std::runtime_error(std::string("a run of ") + which + " failed");
        }
        return *time;
    };
    std::vector<double> ourTimes;
    std::vector<double> baselineTimes;
    // Ours runs first in each round; a failure on either side throws at once and discards every
    // time gathered so far.
    for (int i = 0; i < repeats; ++i) {
        ourTimes.push_back(measured(ours, "Orvanta's way"));
        baselineTimes.push_back(measured(baseline, "the baseline"));
    }
    return {median(ourTimes), median(baselineTimes)};
}

Comparison CompareAlternating(int repeats, const std::function<bool()>& ours,
                              const std::function<bool()>& baseline) {
    // The whole run is the part that counts.
    const auto wholeRun = [](const std::function<bool()>& work) {
        // The returned lambda holds a reference to work, which stays valid because
        // CompareAlternatingTimes runs it before CompareAlternating returns.
        return [&work]() -> std::optional<double> {
            const auto start = std::chrono::steady_clock::now();
            if (!work()) {
                return std::nullopt;
            }
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    };
    return CompareAlternatingTimes(repeats, wholeRun(ours), wholeRun(baseline));
}

CpuTimes CpuNow() {
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    // Each total adds user and system time; the children figure grows only as children are reaped.
    return {seconds(self.ru_utime) + seconds(self.ru_stime),
            seconds(children.ru_utime) + seconds(children.ru_stime)};
}

double CpuSecondsSoFar() {
    const CpuTimes now = CpuNow();
    return now.self + now.children;
}

bool Wanted(const std::string& name) {
    const char* only = std::getenv("ORVANTA_BENCH_ONLY");
    // Wrapping both sides in commas matches whole items only: with "cartoon,cpu", "cpu" matches
    // but "cp" does not.
    return !only || ("," + std::string(only) + ",").find("," + name + ",") != std::string::npos;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double PeakMemoryMiB() {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return static_cast<double>(self.ru_maxrss) / 1024.0;  // Linux gives kilobytes
}

void PrintRow(const std::string& figure, const std::string& measured, const std::string& target,
              bool met) {
    std::printf("| %s | %s | %s | %s |\n", figure.c_str(), measured.c_str(), target.c_str(),
                met ? "yes" : "**no**");
    std::fflush(stdout);
}

std::string Format(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts off output beyond 511 characters and always ends the buffer with a
    // terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::vector<std::string> ListFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    std::vector<std::string> items;
    std::string rest = value ? value : "";
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        items.push_back(rest.substr(0, comma));
        // Empty items are kept: "a,,b" gives "a", "", "b", while a trailing comma adds no empty
        // item because the loop stops once rest is empty.
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    return items;
}

std::string MakeBenchClip(const std::string& path, const std::string& ffmpegArguments) {
    // An existing file is reused whatever arguments made it; deleting it forces the clip to be
    // made again.
    if (!std::filesystem::exists(path)) {
        const std::string command =
            "ffmpeg -nostdin -v error -y " + ffmpegArguments + " '" + path + "'";
        if (std::system(command.c_str()) != 0) {
            throw std::runtime_error("cannot make " + path);
        }
    }
    return path;
}

}  // namespace orvanta::bench
