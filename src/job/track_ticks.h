#pragma once

#include <optional>
#include <string>
#include <vector>

#include "job/correction_settings.h"
#include "media/media_info.h"

namespace orvanta {

// What the windows' list of tracks holds: a tick for each sound track and "Keep the subtitles on
// the picture".
struct TrackTicks {
    std::vector<int> ticked;            // the sound tracks ticked, by the file's stream index
    bool subtitlesWithPicture = false;  // "Keep the subtitles on the picture" checked
};

// The sound tracks of `info`, by the file's stream index, in the file's order.
std::vector<int> SoundTrackNumbers(const MediaInfo& info);

// Whether the windows offer a choice of the sound tracks to move: a loaded file with two or more.
// With one, moving it is moving them all, and the list stays hidden.
bool OffersTrackChoice(const MediaInfo& info);

// Whether "Keep the subtitles on the picture" means anything: some sound tracks ticked but not
// all, in a file with subtitles. Otherwise every sound track moves, or none is written.
bool SubtitleChoiceOpen(const MediaInfo& info, const std::vector<int>& ticked);

// Why the ticks cannot be written whatever the output, in words for the user, or nothing when
// they can: no sound track ticked; a sync map in force with some unticked (a map moves every
// sound track alike). Nothing when the file offers no choice.
std::optional<std::string> TrackTicksFault(const MediaInfo& info, const std::vector<int>& ticked,
                                           bool mapInForce);

// The settings with the ticks applied. Every sound track ticked (or no choice offered) leaves
// soundTracks empty, the job that moves them all, as without a list; some ticked gives those in
// the file's order, and the subtitles' choice while it is open. Check TrackTicksFault first: none
// ticked gives none either.
void ApplyTrackTicks(const MediaInfo& info, const TrackTicks& ticks, CorrectionSettings& settings);

// The sound track Play plays and Suggest measures, by the file's stream index: the first one moved
// (which the subtitles follow); nothing when every sound track moves, for the file's own choice.
std::optional<int> LeadSoundTrack(const CorrectionSettings& settings);

}  // namespace orvanta
