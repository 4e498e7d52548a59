/*
 * Builds ffmpeg arguments for in-step clips with flashes and clicks at chosen moments, and uses
 * MakeClip to make copies of such a master with its sound moved, drifted, degraded or taken from
 * another clip. RandomMomentTimes supplies the moments that InStepClipArguments turns into events.
 */
#include "support/offset_corpus.h"

#include <cmath>
#include <random>
#include <sstream>

#include "support/clips.h"

namespace orvanta::testing {

namespace fs = std::filesystem;

namespace {

// "between(t\,a\,b)+..." for the given starts and length, or "0".
std::string windows(const std::vector<double>& starts, double length) {
    std::ostringstream expression;
    expression.precision(10);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Commas are escaped because the expression sits inside a filter option. For example,
        // starts {1, 2.5} with length 0.06 give between(t\,1\,1.06)+between(t\,2.5\,2.56).
        expression << (i ? "+" : "") << "between(t\\," << starts[i] << "\\," << starts[i] + length
                   << ")";
    }
    return starts.empty() ? "0" : expression.str();
}

std::string quotedPath(const fs::path& path) {
    return ShellQuoted(path.string());
}

}  // namespace

std::vector<double> RandomMomentTimes(unsigned seed, double seconds, double frameRate) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> gap(0.6, 2.5);
    std::vector<double> times;
    // Moments begin at 0.7 s with gaps of 0.6 to 2.5 s and stop one second before the end. Each is
    // rounded up to a frame start, so at 25 frames a second 0.7 becomes 18/25 = 0.72.
    for (double time = 0.7; time < seconds - 1; time += gap(generator)) {
        times.push_back(std::ceil(time * frameRate) / frameRate);
    }
    return times;
}

std::string InStepClipArguments(double seconds, const std::vector<double>& moments,
                                const std::string& rate, bool flashes, bool clicks) {
    // A frame starts exactly at a moment; the window opens a little before it.
    std::vector<double> starts;
    for (const double moment : moments) {
        starts.push_back(moment - 0.001);
    }
    std::ostringstream arguments;
    arguments << "-f lavfi -i \"color=c=0x202020:size=160x120:rate=" << rate
              << ":duration=" << seconds;
    if (flashes) {
        arguments << ",drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='"
                  << windows(starts, 0.06) << "'";
    }
    arguments << "\" -f lavfi -i \"anoisesrc=d=" << seconds << ":c=white:r=48000:a=0.5:s=7"
              << ",volume=volume=" << (clicks ? "1" : "0") << ",volume=volume=0:enable='not("
              << windows(starts, 0.05) << ")'\" " << PictureCodecArguments()
              << " -pix_fmt yuv420p -c:a aac -b:a 128k -shortest";
    return arguments.str();
}

fs::path OutOfStepCopy(const fs::path& master, const std::string& name, double soundLate,
                       double driftPercent) {
    std::ostringstream arguments;
    arguments.precision(10);
    arguments << "-i " << quotedPath(master) << " ";
    if (soundLate >= 0) {
        // A positive offset delays the second input with -itsoffset; a negative one skips the
        // start of the sound with -ss, so the sound comes early.
        arguments << "-itsoffset " << soundLate << " -i " << quotedPath(master);
    } else {
        arguments << "-ss " << -soundLate << " -i " << quotedPath(master);
    }
    arguments << " -map 0:v -map 1:a -c:v copy -c:a aac -b:a 128k";
    // A slower sound falls further behind: its content at time c is heard at c * (1 + drift).
    arguments << " -af \"asetrate=" << 48000 / (1 + driftPercent / 100)
              << ",aresample=48000,aresample=async=1:first_pts=0\"";
    // With a drift of 1, asetrate is 48000 / 1.01, about 47524.75, and resampling back to 48000
    // makes the sound 1.01 times as long. Setting first_pts=0 fills the gap before the delayed
    // sound with silence.
    return MakeClip(name, arguments.str());
}

fs::path DegradedCopy(const fs::path& master, const std::string& name) {
    // Limits the sound to 300–3000 Hz under pink noise, keeping the master's sound length. The
    // picture is shrunk to 80x60 with changing noise, then coded roughly, with mono sound at 32
    // kb/s.
    return MakeClip(name, "-i " + quotedPath(master) +
                              " -f lavfi -i \"anoisesrc=c=pink:r=48000:a=0.05:s=3\" "
                              "-filter_complex \"[0:a]highpass=f=300,lowpass=f=3000[band];"
                              "[band][1:a]amix=inputs=2:duration=first[sound];"
                              "[0:v]scale=80:60,noise=alls=25:allf=t[picture]\" "
                              "-map [picture] -map [sound] " +
                              PictureCodecArguments(true) + " -c:a aac -b:a 32k -ac 1");
}

fs::path MixedClip(const fs::path& pictureFrom, const fs::path& soundFrom,
                   const std::string& name) {
    // Streams are copied without recoding, and -shortest ends the clip where the shorter input
    // ends.
    return MakeClip(name, "-i " + quotedPath(pictureFrom) + " -i " + quotedPath(soundFrom) +
                              " -map 0:v -map 1:a -c copy -shortest");
}

}  // namespace orvanta::testing
