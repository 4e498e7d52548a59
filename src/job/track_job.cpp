/*
 * Builds the encoder command that moves only the ticked sound tracks, and the subtitles unless
 * they stay with the picture, by the settings' sound shift while the other tracks are copied; it
 * also says in a sentence what that did. TrackChoiceFault must pass before the command is built:
 * it checks the named tracks, that the picture is copied at its own speed over the whole file, and
 * that the container holds every subtitle track as KeptSubtitleCodec maps it. The command reads
 * the source once, maps its tracks in order and changes times with packet filters.
 */
#include "job/track_job.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "job/sound_shift.h"
#include "text/file_extension.h"
#include "text/letter_case.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

// Subtitle codecs written as text, which MP4 holds in its own text form.
constexpr const char* kTextSubtitles[] = {"subrip", "srt", "ass", "ssa", "webvtt", "text"};
// What Matroska holds as it is.
constexpr const char* kMatroskaSubtitles[] = {"subrip",       "srt",          "ass",
                                              "ssa",          "webvtt",       "text",
                                              "dvd_subtitle", "dvb_subtitle", "hdmv_pgs_subtitle"};

// Plain string comparison against each name in the array.
bool among(const std::string& codec, const auto& names) {
    return std::any_of(std::begin(names), std::end(names),
                       [&codec](const char* name) { return codec == name; });
}

const MediaTrack* trackNumbered(const MediaInfo& info, int number) {
    const auto found =
        std::find_if(info.tracks.begin(), info.tracks.end(),
                     [number](const MediaTrack& track) { return track.number == number; });
    // Matches the source's track number, not the track's place in the list; nullptr when none
    // carries it.
    return found == info.tracks.end() ? nullptr : &*found;
}

// Only membership counts: a number ticked twice moves the track once.
bool moved(const CorrectionSettings& settings, int number) {
    return std::find(settings.soundTracks.begin(), settings.soundTracks.end(), number) !=
           settings.soundTracks.end();
}

std::string extensionWords(const std::string& outputPath) {
    const std::string extension = LowerCased(FileExtension(outputPath));
    return extension.empty() ? "The chosen file" : "A " + extension + " file";
}

// "sound track 2", "sound tracks 1 and 2", "sound tracks 1, 2 and 4".
std::string soundTracksWords(const std::vector<int>& numbers) {
    // One number takes the singular; an empty list gives "sound tracks " with nothing after it.
    std::string words = numbers.size() == 1 ? "sound track " : "sound tracks ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            // The last two are joined by " and ", the others by commas: {1, 2, 4} gives "1, 2 and
            // 4".
            words += i + 1 == numbers.size() ? " and " : ", ";
        }
        words += std::to_string(numbers[i]);
    }
    return words;
}

}  // namespace

std::optional<std::string> KeptSubtitleCodec(const std::string& outputPath,
                                             const std::string& codec) {
    // In MP4, mov_text and dvd_subtitle go as they are, other text subtitles become mov_text, and
    // anything else gives nothing.
    if (IsMp4Family(outputPath)) {
        if (codec == "mov_text" || codec == "dvd_subtitle") {
            return "copy";
        }
        return among(codec, kTextSubtitles) ? std::optional<std::string>("mov_text") : std::nullopt;
    }
    // Any other output is taken as Matroska: mov_text becomes srt and the listed codecs are
    // copied.
    if (codec == "mov_text") {
        return "srt";
    }
    return among(codec, kMatroskaSubtitles) ? std::optional<std::string>("copy") : std::nullopt;
}

std::optional<std::string> SoundTrackFault(const MediaInfo& info, int number,
                                           const std::string& option) {
    const std::string named = option + " " + std::to_string(number) + ": ";
    const MediaTrack* track = trackNumbered(info, number);
    if (track == nullptr) {
        // The range gives the first and last listed tracks' numbers, and is left out when the
        // source has no tracks.
        const std::string range =
            info.tracks.empty()
                ? std::string()
                : " (its tracks are numbered " + std::to_string(info.tracks.front().number) +
                      " to " + std::to_string(info.tracks.back().number) + ": see probe --tracks)";
        return named + "the source has no track " + std::to_string(number) + range + ".";
    }
    // A track that exists but is not sound is refused with its kind named.
    if (track->kind != TrackKind::Sound) {
        return named + "track " + std::to_string(number) + " is a " + TrackKindName(track->kind) +
               " track; " + option + " names sound tracks only.";
    }
    return std::nullopt;
}

std::optional<std::string> TrackChoiceFault(const CorrectionSettings& settings,
                                            const MediaInfo& info, const std::string& outputPath,
                                            bool testFix, FaultReader reader) {
    // The first bad number ends the check.
    for (const int number : settings.soundTracks) {
        if (std::optional<std::string> fault = SoundTrackFault(info, number, "--track")) {
            return fault;
        }
    }
    // The same faults are worded for each reader: options on the terminal, the window's control
    // names otherwise. The first rule broken is the one reported.
    const bool terminal = reader == FaultReader::Terminal;
    if (!settings.copyVideo) {
        return terminal ? "--track needs --copy-video: only a copied picture keeps the other "
                          "tracks in step as they are."
                        : "Moving only the ticked sound tracks needs \"Copy the picture (no "
                          "re-encode)\": only a copied picture keeps the other tracks in step as "
                          "they are.";
    }
    if (settings.motionPercent != 100) {
        return terminal ? "--speed cannot be given with --track: every track follows the "
                          "picture's speed."
                        : "Stretch Video cannot be used with some sound tracks unticked: every "
                          "track follows the picture's speed.";
    }
    if (testFix) {
        return terminal ? "--test-from cannot be given with --track: the whole video is written."
                        : "Test Fix cannot move only the ticked sound tracks: the whole video is "
                          "written. Use Fix, or tick every sound track.";
    }
    if (!IsMp4Family(outputPath) && !IsMatroskaFamily(outputPath)) {
        return std::string(terminal ? "--track writes"
                                    : "Moving only the ticked sound tracks writes") +
               " MP4 (.mp4, .m4v, .mov) or Matroska (.mkv, .webm) only.";
    }
    // Only subtitle tracks can be refused here; the first one the output cannot hold ends the
    // check.
    for (const MediaTrack& track : info.tracks) {
        if (track.kind == TrackKind::Subtitles && !KeptSubtitleCodec(outputPath, track.codec)) {
            return extensionWords(outputPath) + " cannot hold the source's " + track.codec +
                   " subtitles (track " + std::to_string(track.number) +
                   "). MKV keeps every track.";
        }
    }
    return std::nullopt;
}

CommandLine BuildTrackJobCommandLine(const CorrectionSettings& settings, const MediaInfo& info,
                                     const std::string& outputPath, const std::string& encoderPath,
                                     OutputFile outputFile) {
    const double shift = SoundShift(settings);
    CommandLine line(encoderPath);
    // -y lets the encoder overwrite an existing output.
    line.bare("-i").quoted(info.fileName).bare("-y");
    // The moved tracks, and the subtitles with them, have the shift added to their packets' times
    // on the way out; the file is read once.
    const auto shifted = [&settings](const MediaTrack& track) {
        // Ticked sound tracks, and subtitles unless subtitlesWithPicture, take the shift; the
        // picture and unticked sound keep their times.
        return (track.kind == TrackKind::Sound && moved(settings, track.number)) ||
               (track.kind == TrackKind::Subtitles && !settings.subtitlesWithPicture);
    };
    for (const MediaTrack& track : info.tracks) {
        // Every track is mapped in list order, so output stream n below is info.tracks[n].
        line.bare("-map").bare("0:" + std::to_string(track.number));
    }
    // Chapters and the file's tags mark moments of the picture: they keep its time.
    line.bare("-map_metadata").bare("0").bare("-map_chapters").bare("0");
    const std::string tempo = AudioTempoChain(settings.tempoPercent);
    // What a track moved earlier has before 0 is dropped where the output cannot keep it: in
    // Matroska, which holds no time before 0, and for subtitles in MP4, whose edit lists the
    // encoder misplaces by whole seconds.
    const auto dropEarly = [shift, &outputPath](const MediaTrack& track) {
        // Only a negative shift puts packets before 0, so the drop applies only then.
        return shift < 0 && (track.kind == TrackKind::Subtitles || !IsMp4Family(outputPath));
    };
    // Counted in each stream's own time base, rounded to its nearest tick.
    const std::string added = "+round(" + WriteDecimal(shift) + "/TB)";
    for (std::size_t output = 0; output < info.tracks.size(); ++output) {
        const MediaTrack& track = info.tracks[output];
        const std::string stream = ":" + std::to_string(output);
        // Only a moved sound track with a non-empty tempo chain is filtered and coded again; every
        // other track is copied.
        const bool coded =
            track.kind == TrackKind::Sound && moved(settings, track.number) && !tempo.empty();
        std::vector<std::string> packetFilters;
        if (track.kind == TrackKind::Subtitles) {
            line.bare("-c" + stream)
                .bare(KeptSubtitleCodec(outputPath, track.codec).value_or("copy"));
        } else if (coded) {
            // Played at another tempo, the track is coded again by the container's own encoder;
            // its sound is moved before it is.
            line.bare("-filter" + stream).bare(shift == 0 ? tempo : tempo + ",asetpts=PTS" + added);
        } else {
            line.bare("-c" + stream).bare("copy");
        }
        if (shifted(track) && shift != 0 && !coded) {
            packetFilters.push_back("setts=ts=TS" + added);
        }
        if (shifted(track) && dropEarly(track)) {
            // The comma is escaped so it is not read as the break between two packet filters.
            packetFilters.push_back("noise=drop=lt(pts\\,0)");
        }
        if (!packetFilters.empty()) {
            // Both filters go into one -bsf option, setts first, so the drop sees the shifted
            // times.
            std::string chain = packetFilters.front();
            for (std::size_t i = 1; i < packetFilters.size(); ++i) {
                chain += "," + packetFilters[i];
            }
            line.bare("-bsf" + stream).bare(chain);
        }
    }
    if (IsMp4Family(outputPath)) {
        // Takes the first track in source order whose number is ticked; a sample rate of 0 or less
        // leaves the encoder's own timescale.
        const auto first = std::find_if(
            info.tracks.begin(), info.tracks.end(),
            [&settings](const MediaTrack& track) { return moved(settings, track.number); });
        if (first != info.tracks.end() && first->sampleRate > 0) {
            line.bare("-movie_timescale").bare(std::to_string(first->sampleRate));
        }
    }
    AddCopyContainerOptions(line, outputPath, outputFile, EditLists::Kept);
    // The output path goes last, after every option.
    line.quoted(outputPath);
    return line;
}

std::string TrackJobResultText(const CorrectionSettings& settings, const MediaInfo& info) {
    // Sorted and without repeats for the sentence: {2, 1, 2} is written "Sound tracks 1 and 2".
    std::vector<int> numbers = settings.soundTracks;
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const double shift = SoundShift(settings);
    std::string words = soundTracksWords(numbers);
    // soundTracksWords always starts with "sound", so this capitalises the sentence.
    words[0] = 'S';
    char seconds[48];
    // %.3f writes the shift's size to the millisecond, such as "0.400 s".
    std::snprintf(seconds, sizeof seconds, "%.3f s", std::abs(shift));
    words += (numbers.size() == 1 ? " plays " : " play ") +
             (shift == 0 ? std::string("as in the file")
                         : std::string(seconds) + (shift > 0 ? " later" : " earlier") +
                               " than in the file") +
             "; the other tracks are copied as they were.";
    const bool subtitles =
        std::any_of(info.tracks.begin(), info.tracks.end(),
                    [](const MediaTrack& track) { return track.kind == TrackKind::Subtitles; });
    if (subtitles) {
        // The subtitles are tied to the first ticked track as given, not as sorted; soundTracks
        // must not be empty here.
        words += settings.subtitlesWithPicture
                     ? " The subtitles stay on the picture."
                     : " The subtitles keep their place against " +
                           soundTracksWords({settings.soundTracks.front()}) + ".";
    }
    return words;
}

}  // namespace orvanta
