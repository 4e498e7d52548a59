#pragma once

#include <optional>
#include <string>
#include <vector>

#include "encoder/command_line.h"
#include "job/job_run.h"
#include "job/sound_replacement.h"
#include "job/sync_map.h"
#include "media/media_info.h"

namespace orvanta {

// How far from a jump of the map its join may move to a quieter moment. The corrected sound may be
// out of step within half a second of a jump; a join moved this far stays inside that, with room
// for the fade.
inline constexpr double kJoinReach = 0.4;

// The rate the sound around a jump is decoded at to find its quietest moment.
inline constexpr int kJoinLevelRate = 8000;

// Where the sound around one jump of a map is read: the picture's time the join may move over,
// and where the source's sound lies for that time along the piece before and along the piece
// after (seconds).
struct JoinWindow {
    double from = 0;  // picture time: the jump less its reach
    double seconds = 0;
    double beforeFrom = 0;
    double afterFrom = 0;
};

// The windows of a map's jumps, in order: each reaches kJoinReach either side of its jump, but
// no further than halfway to the next jump or the one before, so that joins keep their order.
std::vector<JoinWindow> MapJoinWindows(const SyncMap& map);

// The join in a window, as picture time: the moment, to the hundredth of a second, where the
// sound the join cuts out of and the sound it cuts into are quietest together (their powers
// added), the one nearest the jump where several are. `before` and `after` are the source's
// sound from the window's beforeFrom and afterFrom, mono at `rate`, as long as the window (shorter
// where the source ends); where the piece after reads on without a cut (it starts earlier than
// the piece before stopped), only `before` is heard at the join and `after` is empty.
double QuietestJoin(const JoinWindow& window, const std::vector<float>& before,
                    const std::vector<float>& after, int rate);

// Whether the piece after a jump reads on where the piece before stopped, after a silence,
// rather than from later in the source (a cut).
bool JoinReadsOn(const SyncPiece& before, const SyncPiece& after);

// The run that lists the picture's packets (for its span) and decodes the sound around each
// join, for example
//
//   <encoder> -i "<in>" -ss 11.6 -t 0.8 -i "<in>" -ss 11.85 -t 0.8 -i "<in>" -y
//   -map 0:v:0 -c copy -f framecrc "<list>"
//   -map 1:a:0 -af aresample=async=1:first_pts=0 -ac 1 -ar 8000 -f f32le "<join 1 before>"
//   -map 2:a:0 -af aresample=async=1:first_pts=0 -ac 1 -ar 8000 -f f32le "<join 1 after>"
//
// with the sound after a join left out where the join reads on. `soundPaths` holds two paths a
// window.
CommandLine BuildMapJoinsCommandLine(const std::string& encoderPath, const std::string& source,
                                     const std::vector<JoinWindow>& windows,
                                     const std::vector<bool>& readsOn,
                                     const std::string& pictureListPath,
                                     const std::vector<std::string>& soundPaths);

struct MapJoinsOutcome {
    JobVerdict verdict = JobVerdict::Failed;
    std::string failureText;
    std::optional<PictureSpan> span;
    std::vector<double> joins;  // one a jump, picture time
};

// The picture's span and the quietest join at each jump of `map`, in one run of the encoder
// through temporary files that are removed again. Progress is not shown: the run copies the
// picture's packets and decodes seconds of sound. Cancel and pump as for a job.
MapJoinsOutcome MeasureMapJoins(const MediaInfo& video, const SyncMap& map,
                                const std::string& encoderPath, const CancelQuery& shouldCancel,
                                const MessagePump& pump);

}  // namespace orvanta
