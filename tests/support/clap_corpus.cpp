#include "support/clap_corpus.h"

#include <random>
#include <sstream>

#include "support/clips.h"
#include "support/offset_corpus.h"

namespace orvanta::testing {

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Numbers written into expressions to the microsecond.
std::ostringstream expressionStream() {
    std::ostringstream stream;
    stream.setf(std::ios::fixed);
    stream.precision(6);
    return stream;
}

// "gte(t\,a)*lt(t\,b)": 1 within [a, b).
std::string during(double from, double to) {
    std::ostringstream term = expressionStream();
    term << "gte(t\\," << from << ")*lt(t\\," << to << ")";
    return term.str();
}

// The sound of one event at `at`, `gain` loud: a click of two high tones and noise, a low thump,
// or a knock of two hard tones and noise, each dying away within a tenth of a second or so.
std::string eventSound(ClapEvent kind, double at, double gain) {
    std::ostringstream sinceText = expressionStream();
    sinceText << "abs(t-" << at << ")";  // never negative, so that exp() stays finite
    const std::string since = sinceText.str();
    std::ostringstream term = expressionStream();
    switch (kind) {
        case ClapEvent::BoxWithClick:
            term << gain << "*" << during(at, at + 0.04) << "*exp(-120*" << since
                 << ")*(sin(2*PI*1700*" << since << ")+0.7*sin(2*PI*2900*" << since
                 << ")+0.5*(2*random(0)-1))";
            break;
        case ClapEvent::CutWithThump:
            term << gain << "*" << during(at, at + 0.25) << "*exp(-18*" << since
                 << ")*(sin(2*PI*65*" << since << ")+0.4*sin(2*PI*130*" << since << "))";
            break;
        case ClapEvent::BounceWithKnock:
            term << gain << "*" << during(at, at + 0.09) << "*exp(-60*" << since
                 << ")*(sin(2*PI*820*" << since << ")+0.5*sin(2*PI*1930*" << since
                 << ")+0.3*(2*random(0)-1))";
            break;
    }
    return term.str();
}

// A drone, a slow tune of swelling notes over it and a little hiss: sound that never falls
// silent, so that an event must stand out of it.
constexpr char kTune[] =
    "0.035*sin(2*PI*110*t)+0.05*sin(2*PI*(196+49*mod(floor(t*0.77)\\,5))*t)*(0.5-0.5*cos(2*PI*t*"
    "0.77))+0.006*(2*random(1)-1)";

std::string soundSource(ClapEvent kind, double seconds, const std::vector<double>& moments,
                        std::mt19937& random, bool eventSounds) {
    std::uniform_real_distribution<double> gain(0.35, 0.8);
    std::ostringstream expression;
    expression << kTune;
    for (const double moment : moments) {
        const double loudness = gain(random);  // drawn either way, so the pictures stay alike
        if (eventSounds) {
            expression << "+" << eventSound(kind, moment, loudness);
        }
    }
    std::ostringstream source;
    source << "aevalsrc='" << expression.str() << "':s=48000:d=" << seconds;
    return source.str();
}

// A frame starts exactly at a moment: what it shows is enabled from a little before it.
constexpr double kBeforeFrame = 0.001;

// Moving background: gradients that turn slowly.
std::string background(const std::string& rate, double seconds) {
    std::ostringstream source;
    source << "gradients=s=" << kWidth << "x" << kHeight << ":r=" << rate << ":d=" << seconds
           << ":c0=0x304860:c1=0x607040:speed=0.01:seed=5";
    return source.str();
}

// Boxes in three places, the event's box shown for 0.25 to 1 s.
std::string boxPicture(const std::vector<double>& moments, std::mt19937& random) {
    std::uniform_real_distribution<double> shown(0.25, 1.0);
    const char* boxes[] = {"x=20:y=18:w=44:h=34:color=0xe0d040",
                           "x=96:y=30:w=40:h=40:color=0xd05050",
                           "x=56:y=70:w=50:h=32:color=0x50c0e0"};
    std::vector<std::string> windows(3);
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const double from = moments[i] - kBeforeFrame;
        windows[i % 3] += (windows[i % 3].empty() ? "" : "+") + during(from, from + shown(random));
    }
    std::ostringstream filters;
    filters << "[0:v]";
    for (std::size_t box = 0; box < 3; ++box) {
        filters << (box ? "," : "") << "drawbox=" << boxes[box] << ":t=fill:enable='"
                << (windows[box].empty() ? "0" : windows[box]) << "'";
    }
    return filters.str();
}

// Three scenes in turn, the picture cutting to the next at each moment.
std::string cutPicture(const std::vector<double>& moments) {
    std::vector<std::string> windows(3);
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const double to = i + 1 < moments.size() ? moments[i + 1] : 1e9;
        windows[i % 3] += (windows[i % 3].empty() ? "" : "+") +
                          during(moments[i] - kBeforeFrame, to - kBeforeFrame);
    }
    const auto shown = [&](std::size_t scene) {
        return windows[scene].empty() ? std::string("0") : windows[scene];
    };
    return "[0:v][2:v]overlay=enable='" + shown(1) + "'[first];[first][3:v]overlay=enable='" +
           shown(2) + "'";
}

// A ball that falls from the top and bounces off the floor at each moment, flying up higher the
// longer its flight, as it drifts from side to side.
std::string bouncePicture(double seconds, const std::vector<double>& moments) {
    constexpr double kFloor = kHeight - 20;
    std::ostringstream height = expressionStream();
    height << (moments.empty() ? "0" : during(0, moments[0])) << "*" << kFloor << "*pow(t/"
           << (moments.empty() ? 1.0 : moments[0]) << "\\,2)";
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const double from = moments[i];
        const double to = i + 1 < moments.size() ? moments[i + 1] : seconds + 1;
        const double flight = to - from;
        const double top = std::min(kFloor - 4, 50 * flight);
        height << "+" << during(from, to) << "*(" << kFloor << "-" << 4 * top / (flight * flight)
               << "*(t-" << from << ")*(" << to << "-t))";
    }
    std::ostringstream filters;
    filters << "[2:v]format=yuva420p,geq=lum=200:cb=90:cr=190:a='255*lt(hypot(X-8\\,Y-8)\\,8)'"
               "[ball];[0:v][ball]overlay=eval=frame:x='10+120*(0.5+0.5*sin(2*PI*t/23))':y='"
            << height.str() << "'";
    return filters.str();
}

// "box-300-30": the kind, the seed and the length.
std::string caseStem(const ClapCase& clapCase, double seconds) {
    const char* kinds[] = {"box", "cut", "bounce"};
    std::ostringstream stem;
    stem << kinds[static_cast<int>(clapCase.kind)] << "-" << clapCase.seed << "-" << seconds;
    return stem.str();
}

}  // namespace

std::string ClapClipArguments(ClapEvent kind, double seconds, const std::vector<double>& moments,
                              const std::string& rate, unsigned seed, bool eventSounds) {
    std::mt19937 random(seed);
    std::ostringstream arguments;
    arguments << "-f lavfi -i \"" << background(rate, seconds) << "\" -f lavfi -i \""
              << soundSource(kind, seconds, moments, random, eventSounds) << "\" ";
    std::string picture;
    switch (kind) {
        case ClapEvent::BoxWithClick:
            picture = boxPicture(moments, random);
            break;
        case ClapEvent::CutWithThump:
            arguments << "-f lavfi -i \"testsrc2=s=" << kWidth << "x" << kHeight << ":r=" << rate
                      << ":d=" << seconds << "\" -f lavfi -i \"mandelbrot=s=" << kWidth << "x"
                      << kHeight << ":r=" << rate << ":end_scale=0.01:end_pts=" << seconds * 25
                      << "\" ";
            picture = cutPicture(moments);
            break;
        case ClapEvent::BounceWithKnock:
            arguments << "-f lavfi -i \"color=c=white:s=16x16:r=" << rate << ":d=" << seconds
                      << "\" ";
            picture = bouncePicture(seconds, moments);
            break;
    }
    arguments << "-filter_complex \"" << picture << ",noise=alls=10:allf=t+u,format=yuv420p[v]\" "
              << "-map [v] -map 1:a " << PictureCodecArguments() << " -c:a aac -b:a 128k -t "
              << seconds;
    return arguments.str();
}

std::vector<ClapCase> ClapCorpus() {
    struct Rate {
        const char* text;
        double value;
    };
    const Rate rates[] = {
        {"24000/1001", 24000 / 1001.0}, {"25", 25}, {"30000/1001", 30000 / 1001.0}};
    const ClapEvent kinds[] = {ClapEvent::BoxWithClick, ClapEvent::CutWithThump,
                               ClapEvent::BounceWithKnock};
    // From -3.3 to +3.4 s, whole seconds, fractions and a part of a frame among them; each kind
    // takes every third, so that each meets the whole spread.
    const double offsets[] = {-3.3,  -2.7, -2.05, -1.6, -1.15, -0.75, -0.43, -0.2, -0.037,
                              0.013, 0.18, 0.41,  0.77, 1.23,  1.66,  2.2,   2.85, 3.4};
    std::vector<ClapCase> corpus;
    unsigned seed = 300;
    for (std::size_t kind = 0; kind < 3; ++kind) {
        std::size_t next = kind;
        for (const Rate& rate : rates) {
            for (const char* extension : {"mp4", "mkv"}) {
                corpus.push_back(
                    {kinds[kind], rate.text, rate.value, extension, offsets[next], seed});
                next += 3;
            }
            ++seed;
        }
    }
    return corpus;
}

fs::path ClapMaster(const ClapCase& clapCase, double seconds, bool eventSounds) {
    std::ostringstream name;
    name << "clap-master-" << caseStem(clapCase, seconds) << (eventSounds ? "" : "-unheard")
         << ".mp4";
    return MakeClip(name.str(),
                    ClapClipArguments(clapCase.kind, seconds,
                                      RandomMomentTimes(clapCase.seed, seconds, clapCase.frameRate),
                                      clapCase.rate, clapCase.seed, eventSounds));
}

fs::path MakeClapCase(const ClapCase& clapCase, double seconds) {
    std::ostringstream name;
    name << "clap-" << caseStem(clapCase, seconds) << "-" << clapCase.soundLate << "."
         << clapCase.extension;
    return OutOfStepCopy(ClapMaster(clapCase, seconds), name.str(), clapCase.soundLate);
}

}  // namespace orvanta::testing
