/*
 * Makes the film and release corpus: a synthetic music-and-effects bed, dubs that speak numbers
 * over it, and releases assembled from stretches of a sound. A release can have some stretches
 * replaced by foreign sound, can play at another speed, and can carry a test picture. Each maker
 * composes ffmpeg arguments for MakeClip. FilmBed, FrenchDub and EnglishVideoWithTracks fix the
 * seeds, voices and names that the tests share. StreamSound and StreamTag read one stream of a
 * result back by its absolute index, as floats or as the text of a tag.
 */
#include "support/release_corpus.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/real_footage.h"
#include "support/recording_corpus.h"

namespace orvanta::testing {

namespace fs = std::filesystem;

namespace {

// Sound that the film does not hold, for the stretches of a release that the film lacks: another
// noise and another tune, long enough for every such stretch of a test.
constexpr double kForeignSeconds = 600;

// Numbers to speak, about two a second for `seconds`, none repeating in a pattern.
fs::path spokenNumbers(const std::string& name, unsigned seed, double seconds) {
    const fs::path file = ClipFolder() / (name + ".txt");
    // The generator is seeded, so a seed yields the same text on every run.
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> number(1, 99999);
    std::uniform_int_distribution<int> stop(0, 3);
    std::ofstream text(file);
    for (int i = 0; i < static_cast<int>(seconds / 2); ++i) {
        text << number(generator) << (stop(generator) == 0 ? ". " : ", ");
    }
    return file;
}

}  // namespace

fs::path MusicAndEffects(const std::string& name, unsigned seed, double seconds) {
    std::ostringstream arguments;
    arguments.precision(10);
    // Bursts gated by two incommensurate waves, and a note every third of a second whose pitch
    // comes from the sine of its number squared, so that no stretch repeats: a tune that does
    // matches itself a period away.
    arguments << "-f lavfi -i \"anoisesrc=c=pink:r=48000:a=0.25:s=" << seed << ":d=" << seconds
              << "\" -f lavfi -i \"aevalsrc=0.08*sin(2*PI*t*(180+300*abs(sin(0.0137*floor(t*3+"
              << seed << ")*floor(t*3+" << seed << "))))):s=48000:d=" << seconds << "\" "
              << "-filter_complex \"[0:a]volume='lt(mod(t*2.3+sin(t*1.7+" << seed
              << ")\\,1)\\,0.25)':eval=frame[bursts];[bursts][1:a]amix=inputs=2:normalize=0\" "
              << "-ac 1 -c:a pcm_s16le";
    return MakeClip(name, arguments.str());
}

fs::path DubbedSound(const fs::path& bed, const std::string& name, unsigned seed,
                     const std::string& voice) {
    // The number of spoken numbers follows the bed's length as ffprobe states it.
    const fs::path words = spokenNumbers(name, seed, DurationOf(bed));
    std::ostringstream arguments;
    arguments << "-i " << ShellQuoted(bed.string())
              << " -f lavfi -i \"flite=textfile=" << ShellQuoted(words.string())
              << ":voice=" << voice << "\" -filter_complex "
              << "\"[1:a]aresample=48000,volume=0.3,apad[voice];"
              << "[0:a][voice]amix=inputs=2:duration=first:normalize=0\" -ac 1 -c:a pcm_s16le";
    return MakeClip(name, arguments.str());
}

fs::path ReleaseOf(const fs::path& sound, const std::string& name,
                   const std::vector<ReleaseStretch>& stretches, double speed) {
    std::ostringstream arguments;
    arguments.precision(12);
    const std::string extension = fs::path(name).extension().string();
    // Only .mp4 and .mkv names get a picture; all other names produce sound only.
    const bool picture = extension == ".mp4" || extension == ".mkv";
    // Input 0 is the film's sound, inputs 1 and 2 are the foreign noise and tune, each
    // kForeignSeconds long, and input 3 is the test picture when there is one.
    arguments << "-i " << ShellQuoted(sound.string())
              << " -f lavfi -i \"anoisesrc=c=brown:r=48000:a=0.3:s=99:d=" << kForeignSeconds
              << "\" -f lavfi -i "
                 "\"aevalsrc=0.1*sin(2*PI*t*(300+53*mod(floor(t*4)*floor(t*4)\\,23))):s=48000:d="
              << kForeignSeconds << "\" ";
    if (picture) {
        // testsrc has no duration here and runs without end; -shortest below ends it with the
        // sound.
        arguments << "-f lavfi -i testsrc=size=160x120:rate=25 ";
    }
    std::ostringstream graph;
    std::size_t foreign = 0;
    for (const ReleaseStretch& stretch : stretches) {
        foreign += stretch.foreign ? 1 : 0;
    }
    // Each stretch from its own copy of the film's sound or of the foreign sound.
    const auto split = [&graph, &stretches](bool ofForeign) {
        std::size_t count = 0;
        for (const ReleaseStretch& stretch : stretches) {
            count += stretch.foreign == ofForeign ? 1 : 0;
        }
        graph << "asplit=" << count;
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            if (stretches[i].foreign == ofForeign) {
                graph << (ofForeign ? "[f" : "[s") << i << "]";
            }
        }
    };
    graph << "[0:a]";
    split(false);
    if (foreign > 0) {
        // The foreign mix is built only when some stretch uses it; otherwise inputs 1 and 2 stay
        // unconnected.
        graph << ";[1:a][2:a]amix=inputs=2:normalize=0,";
        split(true);
    }
    double foreignAt = 0;  // each foreign stretch other sound than the one before
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const ReleaseStretch& stretch = stretches[i];
        // A film stretch is cut at its own from..to. A foreign stretch keeps only its length and
        // takes the next unused part of the foreign sound: with {0–10 film, 10–14 foreign, 14–20
        // film, 20–23 foreign}, the foreign stretches take 0–4 s and 4–7 s.
        const double from = stretch.foreign ? foreignAt : stretch.from;
        const double to = from + (stretch.to - stretch.from);
        foreignAt += stretch.foreign ? to - from : 0;
        graph << ";[" << (stretch.foreign ? "f" : "s") << i
              << "]atrim=start_sample=" << static_cast<long long>(from * kCorpusRate)
              << ":end_sample=" << static_cast<long long>(to * kCorpusRate) << ",asetpts=N/SR/TB[p"
              << i << "]";
    }
    graph << ";";
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        graph << "[p" << i << "]";
    }
    graph << "concat=n=" << stretches.size() << ":v=0:a=1";
    if (speed != 1) {
        // The speed is applied as in the camera clips: two relabel-and-resample steps whose rate
        // product comes from ClockRatePair.
        const auto [first, second] = ClockRatePair(speed);
        graph << ",asetrate=" << first << ",aresample=48000,asetrate=" << second
              << ",aresample=48000";
    }
    graph << "[release]";
    arguments << "-filter_complex " << ShellQuoted(graph.str()) << " -map [release] ";
    if (picture) {
        arguments << "-map 3:v -shortest " << PictureCodecArguments()
                  << " -pix_fmt yuv420p -c:a aac -b:a 128k";
    } else {
        // Sound-only releases get FLAC or AAC by extension; any other name gets 16-bit PCM.
        arguments << (extension == ".flac"  ? "-c:a flac"
                      : extension == ".m4a" ? "-c:a aac -b:a 128k"
                                            : "-c:a pcm_s16le");
    }
    return MakeClip(name, arguments.str());
}

fs::path FilmBed() {
    // Every caller shares the one bed, film-bed.wav, made with seed 3.
    return MusicAndEffects("film-bed.wav", 3, kFilmSeconds);
}

fs::path FrenchDub() {
    return DubbedSound(FilmBed(), "film-french.wav", 34, "kal");
}

fs::path EnglishVideoWithTracks() {
    // The English dub is used whole, as a single film stretch at speed 1, in an MP4 with a test
    // picture.
    const fs::path english = ReleaseOf(DubbedSound(FilmBed(), "film-english.wav", 21, "slt"),
                                       "film-english.mp4", {{0, kFilmSeconds}}, 1);
    const fs::path subtitles = ClipFolder() / "film.srt";
    std::ofstream(subtitles) << "1\n00:00:01,000 --> 00:00:02,500\nBonjour\n\n"
                                "2\n00:01:00,000 --> 00:01:01,000\nAu revoir\n";
    // The output streams are, in order: picture (copied), English sound (copied), a 120 s 330 Hz
    // sine coded as AAC and tagged eng, and the subtitles as mov_text. That gives StreamSound and
    // StreamTag the indices 0 to 3.
    return MakeClip("film-video.mp4",
                    "-i " + ShellQuoted(english.string()) + " -f lavfi -i " +
                        "sine=frequency=330:duration=120 -i " + ShellQuoted(subtitles.string()) +
                        " -map 0:v -map 0:a -map 1:a -map 2:s -c:v copy -c:a:0 copy "
                        "-c:a:1 aac -c:s mov_text -metadata:s:a:1 language=eng");
}

std::vector<float> StreamSound(const fs::path& file, int stream, int rate) {
    // The raw file is named by stream index, so each stream of one file gets its own dump.
    const fs::path raw =
        ClipFolder() / (file.filename().string() + "." + std::to_string(stream) + ".f32");
    // -map 0:N selects by absolute stream index across all kinds, not the Nth sound stream.
    CommandOutput(RealFfmpeg() + " -nostdin -v error -y -i " + ShellQuoted(file.string()) +
                  " -map 0:" + std::to_string(stream) +
                  " -af aresample=async=1:first_pts=0 -ac 1 -ar " + std::to_string(rate) +
                  " -f f32le " + ShellQuoted(raw.string()));
    std::ifstream input(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(input)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float),
                reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::string StreamTag(const fs::path& file, int stream, const std::string& tag) {
    std::string value = CommandOutput("ffprobe -v error -select_streams " + std::to_string(stream) +
                                      " -show_entries stream_tags=" + tag + " -of csv=p=0 " +
                                      ShellQuoted(file.string()));
    // Trailing line ends from ffprobe's output are stripped, so callers compare against the bare
    // tag value.
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) {
        value.pop_back();
    }
    return value;
}

}  // namespace orvanta::testing
