#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "job/correction_settings.h"
#include "job/sound_replacement.h"
#include "job/sync_map.h"
#include "playback/media_player.h"

class QLabel;
class QPushButton;
class QTimer;

namespace orvanta {

class PlayerPicture;
class PositionSlider;

// "Orvanta Player": plays the loaded source with the correction applied, as the job would apply
// it, and lets the user move the sound against the picture while it plays. Where the sound slips
// the user can say that it jumps there, and move the sound from there on alone: the correction is a
// sync map then. Accepted when the user chooses "Use this setting"; map() then holds the map found,
// or settings() the delay where there is none.
class PlayerWindow : public QDialog {
    Q_OBJECT

public:
    // `outputs` replace the system's sound output and the window's picture (see MediaPlayer).
    // Raises PlayerError when the playback library cannot start.
    explicit PlayerWindow(QWidget* parent, const std::vector<PlayerOption>& outputs = {});
    ~PlayerWindow() override;

    // Plays `source` (the file system's bytes) from the picture at `startSeconds`: its sound
    // track `soundTrackId` (PlayerSoundTrackId), as corrected and as it is, or the file's default
    // for 0.
    void play(const std::string& source, double startSeconds, const CorrectionSettings& settings,
              int soundTrackId = 0);
    // Plays `source` from the picture at `startSeconds` with `map` in place of the delay and the
    // stretches; a map of one piece without drift plays as a delay.
    void play(const std::string& source, double startSeconds, const SyncMap& map,
              int soundTrackId = 0);
    // Plays `source` with the replacement's recording as its sound, to hear it before saving;
    // the sound is not moved here. `heard` names it over the picture; empty for "Playing the video
    // with the recording's sound". `soundTrackId` picks the recording's sound track
    // (PlayerSoundTrackIdBeside); 0 leaves it to the player.
    void audition(const std::string& source, double startSeconds,
                  const SoundReplacement& replacement, const QString& heard = {},
                  int soundTrackId = 0);

    // The correction with the user's nudges, while no map plays.
    const CorrectionSettings& settings() const { return settings_; }
    // The sync map that plays, with the user's jumps and nudges: none while the correction is one
    // delay (no jump made, or every jump taken back).
    const std::optional<SyncMap>& map() const { return map_; }
    // Why the source could not be played; empty while it can.
    const QString& failure() const { return failure_; }
    // The running player; none once the window has closed.
    MediaPlayer* player() const { return player_.get(); }

    // Moves the sound by `step` seconds against the picture (later when positive): under a map,
    // only the piece that plays now.
    void nudge(double step);
    // The sound jumps at the picture shown now: a new piece of the map starts there, as late as the
    // sound is there, and the nudges move only it. Not while a stretch plays, which a map replaces.
    void jumpHere();
    // Takes back the jump nearest the picture shown now.
    void undoJump();
    // Switches between the file as it is and as corrected, from the same picture.
    void compare();
    void togglePause();
    void jumpBack();
    void stepFrame(bool forward);

    PlayerPicture* picture;
    PositionSlider* seekSlider;  // under the picture: the source's time, in hundredths
    QLabel* timeLabel;           // the picture's time in the source, HH:MM:SS.hh
    QLabel* lengthLabel;         // beside it: "/ 00:01:22.00", the source's length
    QLabel* versionLabel;        // "Playing the file as corrected" or "... as it is"
    QLabel* correctionLabel;     // "Sound 0.40 s earlier than in the file"
    QLabel* noSoundLabel;        // shown when no sound output plays the sound
    QPushButton* backButton;
    QPushButton* pauseButton;
    QPushButton* frameBackButton;
    QPushButton* frameForwardButton;
    QPushButton* compareButton;  // "A/B"
    QPushButton* earlierTenthButton;
    QPushButton* earlierHundredthButton;
    QPushButton* laterHundredthButton;
    QPushButton* laterTenthButton;
    QPushButton* jumpHereButton;  // "Jumps Here"
    QPushButton* undoJumpButton;  // "Undo Jump"
    QLabel* jumpsLabel;           // "2 jumps" while a map with jumps plays
    QPushButton* useButton;
    QPushButton* closeButton;

public slots:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs `action` while a file plays; what the library refuses then ends the playback, and
    // failure() says why.
    template <typename Action>
    void safely(Action action);
    void fail(const std::string& reason);
    void takePlayerEvents();
    void showState();
    void showPlayerState();
    void seekToSlider();
    void start(const std::string& source, double startSeconds);
    // What plays as corrected: the settings, the map at the picture shown now, or the recording
    // heard in place of the sound.
    PlaybackCorrection correctedPlayback() const;
    // The correction changed by the user plays at once.
    void playCorrected();
    // The picture's time shown now, in the source; where playback started before the first picture.
    double pictureTime() const;
    // Takes `map` as the correction; a map of one piece without drift is the delay again.
    void takeMap(const SyncMap& map);
    // The player's delay follows the map as the picture moves on or jumps.
    void followMap();
    // Seeks to the player's second `seconds` with the delay a map in force has there, so that the
    // sound lands in its place and the picture does not leap after.
    void seekPlayerTo(double seconds);
    // A stretch plays: the speeds a map replaces.
    bool stretched() const;

    std::unique_ptr<MediaPlayer> player_;
    CorrectionSettings settings_;
    std::optional<SyncMap> map_;  // the correction instead of settings_, while it has jumps
    double startSeconds_ = 0;
    int soundTrackId_ = 0;  // the file's sound track played; 0 for its default
    PlaybackCorrection playback_;
    QString failure_;
    bool corrected_ = true;                       // the correction plays, not the file as it is
    std::optional<PlaybackCorrection> audition_;  // the recording that plays as the sound
    QString auditionWords_;                       // what versionLabel says while it plays
    QLabel* moveSoundLabel_;
    QTimer* clock_;
};

}  // namespace orvanta
