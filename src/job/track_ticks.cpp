/*
 * Turns the windows' ticks on the sound tracks into the settings a job reads, and says whether
 * they can be written at all. Each step goes through SoundTrackNumbers, so a tick that names no
 * sound track of the file is ignored, and the chosen tracks come out in the file's order whatever
 * order they were ticked in. OffersTrackChoice gates the calls: with no loaded file, or fewer than
 * two sound tracks, there is no fault and no choice applied. TrackTicksFault is to be asked before
 * ApplyTrackTicks, since no tick also leaves soundTracks empty.
 */
#include "job/track_ticks.h"

#include <algorithm>

namespace orvanta {

namespace {

bool contains(const std::vector<int>& numbers, int number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// The sound tracks of the file that are ticked, in the file's order; numbers that name no sound
// track of it are left out.
std::vector<int> tickedSoundTracks(const MediaInfo& info, const std::vector<int>& ticked) {
    // Walking the file's sound tracks rather than the ticks gives the file's order and keeps a
    // number ticked twice once: ticks {3, 1, 3} over sound tracks 1 and 3 give {1, 3}.
    std::vector<int> chosen;
    for (const int number : SoundTrackNumbers(info)) {
        if (contains(ticked, number)) {
            chosen.push_back(number);
        }
    }
    return chosen;
}

}  // namespace

std::vector<int> SoundTrackNumbers(const MediaInfo& info) {
    std::vector<int> numbers;
    for (const MediaTrack& track : info.tracks) {
        if (track.kind == TrackKind::Sound) {
            numbers.push_back(track.number);
        }
    }
    return numbers;
}

bool OffersTrackChoice(const MediaInfo& info) {
    return info.isLoaded() && SoundTrackNumbers(info).size() >= 2;
}

bool SubtitleChoiceOpen(const MediaInfo& info, const std::vector<int>& ticked) {
    const bool subtitles =
        std::any_of(info.tracks.begin(), info.tracks.end(),
                    [](const MediaTrack& track) { return track.kind == TrackKind::Subtitles; });
    // Only ticks that name sound tracks count, so a stray number cannot make the choice look
    // partial.
    const std::size_t chosen = tickedSoundTracks(info, ticked).size();
    return OffersTrackChoice(info) && subtitles && chosen > 0 &&
           chosen < SoundTrackNumbers(info).size();
}

std::optional<std::string> TrackTicksFault(const MediaInfo& info, const std::vector<int>& ticked,
                                           bool mapInForce) {
    if (!OffersTrackChoice(info)) {
        return std::nullopt;
    }
    const std::size_t chosen = tickedSoundTracks(info, ticked).size();
    if (chosen == 0) {
        return "No sound track is ticked under \"Move with the correction\": tick the sound tracks "
               "the correction moves.";
    }
    // With sound tracks 1 and 2 and only 1 ticked, chosen is 1 against 2, so a map in force is
    // refused.
    if (mapInForce && chosen < SoundTrackNumbers(info).size()) {
        return "A sync map moves every sound track alike: tick every sound track, or clear the "
               "map.";
    }
    return std::nullopt;
}

void ApplyTrackTicks(const MediaInfo& info, const TrackTicks& ticks, CorrectionSettings& settings) {
    // Reset first so that each early return leaves the settings of the job that moves every track,
    // with nothing kept from an earlier call.
    settings.soundTracks.clear();
    settings.subtitlesWithPicture = false;
    if (!OffersTrackChoice(info)) {
        return;
    }
    std::vector<int> chosen = tickedSoundTracks(info, ticks.ticked);
    // Every sound track ticked is written as an empty list, the same settings as a file that
    // offers no list.
    if (chosen.size() == SoundTrackNumbers(info).size()) {
        return;
    }
    // The box counts only while SubtitleChoiceOpen; one left checked in a file without subtitles
    // is dropped.
    settings.subtitlesWithPicture =
        SubtitleChoiceOpen(info, ticks.ticked) && ticks.subtitlesWithPicture;
    settings.soundTracks = std::move(chosen);
}

std::optional<int> LeadSoundTrack(const CorrectionSettings& settings) {
    // An empty list means every sound track moves, so there is no lead to name.
    if (settings.soundTracks.empty()) {
        return std::nullopt;
    }
    return settings.soundTracks.front();
}

}  // namespace orvanta
