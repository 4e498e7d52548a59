/*
 * Finds where sync marks fall in a clip, and builds the ffmpeg arguments for clips that carry such
 * marks. FlashTimes and BeepTimes each run ffmpeg with a filter that logs per-frame brightness or
 * the ends of silence, then parse that log. FlashToNearestBeep pairs each flash with a beep.
 * MarkedClipArguments uses windows() to write the enable expressions that switch flashes and beeps
 * on at the given times.
 */
#include "support/sync_marks.h"

#include <cmath>
#include <sstream>

#include "support/clips.h"
#include "support/encoder_folder.h"

namespace orvanta::testing {

namespace {

// "between(t,a,b)+between(t,c,d)..." for the given starts and length.
std::string windows(const std::vector<double>& starts, double length) {
    // Commas are written as "\," because bare commas separate filters in a filter graph. Starts
    // {1, 4} with length 0.1 give "between(t\,1\,1.1)+between(t\,4\,4.1)". No starts give "0",
    // which is never true.
    std::ostringstream expression;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        expression << (i ? "+" : "") << "between(t\\," << starts[i] << "\\," << starts[i] + length
                   << ")";
    }
    return starts.empty() ? "0" : expression.str();
}

}  // namespace

std::vector<double> FlashTimes(const std::string& video, const std::string& inputOptions) {
    // The metadata filter logs a line with each frame's pts_time, followed by its YAVG line, so
    // the loop keeps the latest time for the brightness that comes after it.
    const std::string output = CommandOutput(
        RealFfmpeg() + " -nostdin -hide_banner " + inputOptions + " -i " + ShellQuoted(video) +
        " -an -vf signalstats,metadata=mode=print:key=lavfi.signalstats.YAVG -f null -");
    std::vector<double> times;
    std::istringstream lines(output);
    double frameTime = 0;
    bool bright = false;
    for (std::string line; std::getline(lines, line);) {
        if (const std::size_t at = line.find("pts_time:"); at != std::string::npos) {
            frameTime = std::stod(line.substr(at + 9));
        } else if (const std::size_t yavg = line.find("YAVG="); yavg != std::string::npos) {
            // Half the 8-bit luma range separates the full-frame white box from the black picture.
            const bool nowBright = std::stod(line.substr(yavg + 5)) > 128;
            // Only a rise from dark to bright is counted, so a flash that lasts two frames gives
            // one time.
            if (nowBright && !bright) {
                times.push_back(frameTime);
            }
            bright = nowBright;
        }
    }
    return times;
}

std::vector<double> BeepTimes(const std::string& video, const std::string& inputOptions) {
    const std::string output = CommandOutput(
        RealFfmpeg() + " -nostdin -hide_banner " + inputOptions + " -i " + ShellQuoted(video) +
        " -vn -af silencedetect=noise=-30dB:duration=0.05 -f null -");
    std::vector<double> times;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (const std::size_t at = line.find("silence_end: "); at != std::string::npos) {
            times.push_back(std::stod(line.substr(at + 13)));
        }
    }
    return times;
}

std::vector<double> FlashToNearestBeep(const std::string& video, const std::string& inputOptions) {
    const std::vector<double> beeps = BeepTimes(video, inputOptions);
    std::vector<double> distances;
    for (const double flash : FlashTimes(video, inputOptions)) {
        // With no beeps, each flash's distance stays at 1e9.
        double nearest = 1e9;
        for (const double beep : beeps) {
            // Magnitudes are compared, but the signed difference is kept: for a flash at 2.0 with
            // beeps at 1.95 and 2.1, the result is -0.05.
            if (std::abs(beep - flash) < std::abs(nearest)) {
                nearest = beep - flash;
            }
        }
        distances.push_back(nearest);
    }
    return distances;
}

// stod throws if ffprobe prints no number.
double MediaDuration(const std::string& video) {
    return std::stod(CommandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                   ShellQuoted(video)));
}

std::string MarkedClipArguments(double seconds, const std::vector<double>& flashes,
                                const std::vector<double>& beeps, const std::string& rate,
                                double flashSeconds) {
    std::ostringstream arguments;
    // A black picture gets a full-frame white box during each flash window, and a 1 kHz sine is
    // muted everywhere except the 0.1 s beep windows; -shortest ends the clip with its shortest
    // stream.
    arguments << "-f lavfi -i \"color=c=black:size=160x120:rate=" << rate << ":duration=" << seconds
              << ",drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='"
              << windows(flashes, flashSeconds)
              << "'\" -f lavfi -i \"sine=frequency=1000:sample_rate=48000:duration=" << seconds
              << ",volume=volume=0:enable='not(" << windows(beeps, 0.1) << ")'\" "
              << PictureCodecArguments() << " -pix_fmt yuv420p -c:a aac -shortest";
    return arguments.str();
}

}  // namespace orvanta::testing
