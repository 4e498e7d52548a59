#pragma once

#include <QFrame>
#include <utility>
#include <vector>

#include "job/track_ticks.h"
#include "media/media_info.h"

class QCheckBox;
class QLabel;
class QScrollArea;

namespace orvanta {

// "Move with the correction": the loaded file's sound and subtitle tracks, a tick for each sound
// track, and "Keep the subtitles on the picture", open only while some sound tracks are ticked but
// not all. Shown only for a file that offers a choice of sound tracks (OffersTrackChoice); its
// height then follows its rows. Its controls carry object names: "soundTrack2Check" ticks sound
// track 2 (the file's stream index), "subtitleTrack3Label" names subtitle track 3.
class TrackList : public QFrame {
    Q_OBJECT

public:
    explicit TrackList(QWidget* parent);

    // Lists the tracks of `info`, every sound track ticked and the subtitles' box cleared, and
    // shows itself; hides itself where the file offers no choice.
    void showTracks(const MediaInfo& info);

    // What the ticks and the subtitles' box say now; nothing ticked while hidden.
    TrackTicks ticks() const;

    // The controls a user reaches in turn, from the first tick to the subtitles' box.
    std::vector<QWidget*> tabChain() const;

signals:
    void ticksChanged();

private:
    std::vector<int> tickedNumbers() const;
    void updateSubtitleChoice();

    MediaInfo info_;
    QLabel* heading_;
    QCheckBox* subtitlesWithPictureCheck_;
    QScrollArea* rowsArea_;
    std::vector<std::pair<int, QCheckBox*>> soundTicks_;  // by the file's stream index
};

}  // namespace orvanta
