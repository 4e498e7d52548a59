/*
 * Makes the sounds of the recording corpus at 48 kHz. It builds a clean sound, either a synthetic
 * voice over a tune or real pieces joined end to end, and from it camera clips and recordings that
 * begin at a chosen start and play at a chosen speed. Each maker composes ffmpeg arguments and
 * hands them to MakeClip under a name. Speeds come from two sample-rate relabellings chosen by
 * ClockRatePair. Starts are rounded to whole samples and written back through the caller's
 * reference, so a test knows exactly where its copy begins. DecodedSound reads any result back as
 * mono floats for measuring.
 */
#include "support/recording_corpus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/real_footage.h"

namespace orvanta::testing {

namespace fs = std::filesystem;

namespace {

std::string quotedPath(const fs::path& path) {
    return ShellQuoted(path.string());
}

// Numbers that are never periodic, for the voice to speak.
void writeSpokenNumbers(const fs::path& file, unsigned seed, double seconds) {
    // The generator is seeded, so one seed gives the same numbers on every run with the same
    // standard library.
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> number(1, 99999);
    std::uniform_int_distribution<int> stop(0, 3);
    std::ofstream text(file);
    // About one number a second is more than the voice can speak in the time.
    for (int i = 0; i < static_cast<int>(seconds) + 5; ++i) {
        // A full stop comes about one time in four and a comma otherwise, so the voice pauses at
        // uneven places.
        text << number(generator) << (stop(generator) == 0 ? ". " : ", ");
    }
}

// The room's echo on the camera's sound; the encoder built for the Windows tests has no echo
// filter, and its cameras are heard without the room.
std::string roomEcho() {
#ifdef _WIN32
    // An empty string keeps the filter chain valid, because the echo is spliced in after lowpass
    // with its own leading comma.
    return "";
#else
    return ",aecho=0.8:0.8:23|47:0.35|0.25";
#endif
}

}  // namespace

std::pair<int, int> ClockRatePair(double speed) {
    const double rate = kCorpusRate;
    // The search takes p within 1000 of 48000·√speed, and for each p takes q as the whole number
    // nearest speed·48000²/p. It keeps the pair whose product misses by least, and on a tie the
    // first pair found is kept. For speed 1.001 the middle is 48024.
    const double product = speed * rate * rate;
    const long middle = std::lround(rate * std::sqrt(speed));
    // This is only a starting value: the first iteration always replaces it, since any error is
    // below the maximum double.
    std::pair<int, int> best{static_cast<int>(middle), static_cast<int>(middle)};
    double bestError = std::numeric_limits<double>::max();
    for (long p = middle - 1000; p <= middle + 1000; ++p) {
        // Because q is the nearest whole number for this p, the miss at each step is at most p/2.
        const long q = std::lround(product / static_cast<double>(p));
        const double error = std::abs(static_cast<double>(p) * static_cast<double>(q) - product);
        if (error < bestError) {
            bestError = error;
            best = {static_cast<int>(p), static_cast<int>(q)};
        }
    }
    return best;
}

fs::path CleanSound(const std::string& name, unsigned seed, double seconds) {
    const fs::path text = ClipFolder() / (name + ".txt");
    // The spoken text is written beside the clip, under the clip's name with ".txt" added.
    writeSpokenNumbers(text, seed, seconds);
    std::ostringstream arguments;
    arguments.precision(10);
    // A note every third of a second, its pitch from the note's number squared: no short period.
    arguments << "-f lavfi -i \"flite=textfile=" << quotedPath(text) << ":voice=slt\" "
              << "-f lavfi -i \"aevalsrc=0.1*sin(2*PI*t*(200+37*mod(floor(t*3+" << seed
              << ")*floor(t*3+" << seed << ")\\," << 29 << "))):s=48000:d=" << seconds << "\" "
              << "-filter_complex \"[0:a]aresample=48000,apad[voice];"
              << "[voice][1:a]amix=inputs=2:duration=longest:normalize=0,"
              << "volume=0:enable='between(t," << 0.4 * seconds << "," << 0.48 * seconds
              << ")'\" -t " << seconds << " -ac 1 -c:a pcm_s16le";
    return MakeClip(name, arguments.str());
}

fs::path CameraClip(const fs::path& clean, const std::string& name, CameraTake& take,
                    bool picture) {
    // The sped-up sound's sample n holds the clean sound at n * speed / 48000.
    const long first = std::lround(take.start / take.speed() * kCorpusRate);
    take.start = static_cast<double>(first) * take.speed() / kCorpusRate;
    std::ostringstream arguments;
    arguments.precision(10);
    arguments << "-i " << quotedPath(clean)
              << " -f lavfi -i \"anoisesrc=c=pink:r=48000:a=0.03:s=5\" ";
    if (picture) {
        // The test pattern lasts the take's length, so the picture ends with the take.
        arguments << "-f lavfi -i \"testsrc=size=160x120:rate=25:duration=" << take.seconds
                  << "\" ";
    }
    // asetrate relabels the samples without changing them, so the speed scales by clockRate/48000,
    // and aresample returns the sound to 48 kHz. The optional second pair multiplies in
    // secondRate/48000.
    arguments << "-filter_complex \"[0:a]asetrate=" << take.clockRate << ",aresample=48000";
    if (take.secondRate != kCorpusRate) {
        arguments << ",asetrate=" << take.secondRate << ",aresample=48000";
    }
    // The trim counts samples after resampling to 48 kHz, the same units in which `first` was
    // computed, and asetpts restarts the times at 0.
    arguments << ",atrim=start_sample=" << first
              << ",asetpts=PTS-STARTPTS,highpass=f=300,lowpass=f=3000" << roomEcho() << "[band];"
              << "[band][1:a]amix=inputs=2:duration=first:normalize=0[sound]\" -map [sound] ";
    if (picture) {
        arguments << "-map 2:v " << PictureCodecArguments() << " -pix_fmt yuv420p ";
    }
    arguments << "-t " << take.seconds << " -c:a aac -b:a 32k -ac 1";
    return MakeClip(name, arguments.str());
}

fs::path RealCleanSound(const std::string& name) {
    // The package tree is reached from the cartoon's path: two folders up, then the unpacked
    // package's share folder.
    const fs::path package = RealVideo("win005.mkv").parent_path().parent_path() / "unpacked" /
                             "usr" / "share" / "planetblupi";
    std::vector<fs::path> pieces;
    for (const char* cartoon :
         {"win005.mkv", "play101.mkv", "play103.mkv", "play105.mkv", "play107.mkv", "play108.mkv",
          "play110.mkv", "play113.mkv", "play116.mkv", "play118.mkv", "play119.mkv", "play124.mkv",
          "history2.mkv", "win129.mkv"}) {
        pieces.push_back(RealVideo(cartoon));
    }
    for (const char* language : {"en", "de", "fr", "it", "he", "en_US"}) {
        std::vector<fs::path> lines;
        for (const auto& entry : fs::directory_iterator(package / "sound" / language)) {
            lines.push_back(entry.path());
        }
        // The directory iteration order is unspecified, so the lines are sorted to keep the pieces
        // in one order on every run.
        std::sort(lines.begin(), lines.end());
        pieces.insert(pieces.end(), lines.begin(), lines.end());
    }
    return SoundOfPieces(name, pieces);
}

fs::path SoundOfPieces(const std::string& name, const std::vector<fs::path>& pieces) {
    std::ostringstream arguments;
    std::ostringstream graph;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        arguments << "-i " << quotedPath(pieces[i]) << " ";
        // Each piece's first sound stream is brought to 48 kHz mono planar float, so that concat
        // receives a single format.
        graph << "[" << i << ":a:0]aresample=48000,aformat=sample_fmts=fltp:channel_layouts=mono[p"
              << i << "];";
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        graph << "[p" << i << "]";
    }
    graph << "concat=n=" << pieces.size() << ":v=0:a=1";
    // The whole graph is shell-quoted, since its labels hold brackets and semicolons.
    arguments << "-filter_complex " << ShellQuoted(graph.str()) << " -c:a pcm_s16le";
    return MakeClip(name, arguments.str());
}

fs::path RecordingOf(const fs::path& clean, const std::string& name, double& start, double seconds,
                     const std::string& filters) {
    // For example, a start of 2.5000104 s becomes sample 120000 and is written back as 2.5.
    const long first = std::lround(start * kCorpusRate);
    start = static_cast<double>(first) / kCorpusRate;
    const std::string extension = fs::path(name).extension().string();
    // The extension is compared exactly, so ".wav" and any other extension fall through to 16-bit
    // PCM.
    const std::string codec = extension == ".flac"  ? "flac"
                              : extension == ".mp3" ? "libmp3lame -b:a 192k"
                              : extension == ".m4a" ? "aac -b:a 192k"
                                                    : "pcm_s16le";
    std::ostringstream arguments;
    arguments.precision(10);
    // `filters` comes after the cut and the reset of times, so a resample given there acts on the
    // recording itself, and -t counts output time.
    arguments << "-i " << quotedPath(clean) << " -af atrim=start_sample=" << first
              << ",asetpts=PTS-STARTPTS" << filters << " -t " << seconds << " -c:a " << codec;
    return MakeClip(name, arguments.str());
}

std::vector<float> DecodedSound(const fs::path& file, int rate) {
    const fs::path raw =
        ClipFolder() / (file.filename().string() + "." + std::to_string(rate) + ".f32");
    const std::string command = RealFfmpeg() + " -nostdin -v error -y -i " + quotedPath(file) +
                                " -map 0:a:0 -af aresample=async=1:first_pts=0 -ac 1 -ar " +
                                std::to_string(rate) + " -f f32le " + quotedPath(raw);
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("ffmpeg could not decode " + file.string());
    }
    std::ifstream input(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(input)), {});
    // Trailing bytes that do not make a whole float are dropped by the integer division.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float),
                reinterpret_cast<char*>(samples.data()));
    return samples;
}

fs::path NoiseBurstsOverATune(const std::string& name) {
    // The noise volume is 1 while mod(2.7t + sin(1.3t), 1) is below 0.3 and 0 otherwise, evaluated
    // per frame, so bursts arrive at uneven times; the tune uses the same pitch formula as
    // CleanSound with n offset by 11.
    return MakeClip(
        name,
        "-f lavfi -i \"anoisesrc=c=pink:r=48000:a=0.2:s=7:d=50\" -f lavfi -i "
        "\"aevalsrc=0.1*sin(2*PI*t*(200+37*mod(floor(t*3+11)*floor(t*3+11)\\,29))):s=48000:d=50\" "
        "-filter_complex \"[0:a]volume='lt(mod(t*2.7+sin(t*1.3)\\,1)\\,0.3)':eval=frame[bursts];"
        "[bursts][1:a]amix=inputs=2:normalize=0\" -ac 1 -c:a pcm_s16le");
}

}  // namespace orvanta::testing
