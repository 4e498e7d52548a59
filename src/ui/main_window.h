#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "encoder/command_line.h"
#include "job/correction_job.h"
#include "job/correction_settings.h"
#include "job/sound_replacement.h"
#include "job/sync_map.h"
#include "measure/map_against_copy.h"
#include "media/media_info.h"
#include "playback/media_player.h"

class QCheckBox;
class QFrame;
class QLabel;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QTimer;

namespace orvanta {

class AboutBox;
class CloseRequestWatch;
class DelayEdit;
class PercentSpin;
class PlayerWindow;
class PositionSlider;
class PreviewView;
class ProgressDialog;
class TrackList;

// How much of the source a Fix renders.
enum class FixExtent {
    WholeVideo,           // " Fix"
    OneMinuteFromSlider,  // "Test Fix (One Minute)"
};

// The main window: one fixed-size frame whose client area holds every control at its place. It
// gathers what the user chooses, calls the core, and shows the results. Its controls carry object
// names after their members (fixButton, delayAudioEdit, ...), by which tests and tools find them.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The client area below the menu bar, 481 x 434 pixels (taller by the list of tracks while it
    // shows); controls are placed on it.
    QWidget* clientArea() const { return client_; }
    // The dialogs, created after the main window.
    void setAboutBox(AboutBox* about) { about_ = about; }
    void setProgressDialog(ProgressDialog* progress) { progress_ = progress; }
    // The player's outputs; empty for the system's sound and the player's window.
    void setPlayerOutputs(std::vector<PlayerOption> outputs) {
        playerOutputs_ = std::move(outputs);
    }

    // What the probe learnt about the loaded source; empty fileName while none is loaded.
    const MediaInfo& sourceInfo() const { return sourceInfo_; }

    // Probes the file (a second time when the first fails), records it and shows its middle
    // frame. Unexpected errors (a malformed duration, an unusable frame size) pass on to the
    // caller.
    void loadVideoFile(const QString& path);

    // The correction as the settings controls hold it now.
    CorrectionSettings currentSettings() const;

    // The sync map that Fix writes in place of the delay and the stretches, when the user took one
    // from Suggest; it belongs to the loaded video, and loading another clears it. While a map is
    // in force a panel over the delay controls says so, with "Clear Map".
    const std::optional<SyncMap>& mapInForce() const { return mapInForce_; }
    void setMapInForce(std::optional<SyncMap> map);

    // Checks the source, asks for the output, composes the job and runs it in the progress
    // dialog: the whole video, or one minute from the slider's position. Returns the command line
    // of the job that ran; none when a check, the user or the save dialog stopped it before.
    std::optional<CommandLine> fix(FixExtent extent);

    // "preview.bmp" beside the executable, or in the user's cache folder when the program's
    // folder cannot be written; every preview rewrites it.
    static QString PreviewBitmapPath();

signals:
    // The window has closed, and with it every dialog that was open: the program ends.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildSourceControls();
    void buildCorrectionControls();
    void buildTrackList();

    // Open dialog, then loadVideoFile on the first file chosen.
    void onLoadClicked();
    // Loads files dropped on the preview, one after another; an unexpected error ends the drop.
    void loadDroppedFiles(const QStringList& paths);
    // Shows the frame at the slider's position, when a file is loaded. Unexpected errors pass on.
    void onSliderChanged();
    void selectDelayMode();
    void onFixClicked() { fix(FixExtent::WholeVideo); }
    void onTestFixClicked() { fix(FixExtent::OneMinuteFromSlider); }
    // Plays the source from the slider's position with the correction, or the map in force;
    // "Use this setting" there writes the delay mode and delay found back into the controls, or
    // puts the map found in force when jumps were made.
    void onPlayClicked();
    // Measures the offset from the video alone or against a copy in step, says what it found,
    // and on "Use it" puts it into the delay (and stretch) controls.
    void onSuggestClicked();
    // Shows a map of more than one piece, drawn and in words, and on "Use it" puts it in force.
    void offerMap(const MapSuggestion& map);
    // Asks for a recording of the same moments, lines it up against the video's sound, says how,
    // and saves the video with that sound through the progress dialog.
    void onReplaceSoundClicked();
    // Plays the source from the slider's position with the recording as its sound.
    void playWithRecording(const SoundReplacement& replacement);
    // Asks for another version of the video (a dub, a DVD's track, a PAL transfer) and which of
    // its sound tracks, finds the video's sound in it, says how it lines up, and saves the video
    // with that sound added as a new last track through the progress dialog.
    void onAddSoundClicked();
    // Which sound track of `other` to add: its stream index, -1 for its only one; nothing when the
    // user gives up.
    std::optional<int> chooseOtherSoundTrack(const MediaInfo& other);
    // Plays the source from the slider's position with the other version's sound lined up;
    // `heard` names what plays, `soundTrackId` the player's number for the other's track.
    void playWithOtherSound(const SoundReplacement& audition, const QString& heard,
                            int soundTrackId);
    // Shows the player, started by `start`; `use` takes what it found when the user chose to use
    // it.
    void runPlayer(const std::function<void(PlayerWindow&)>& start,
                   const std::function<void(const PlayerWindow&)>& use = {});
    void onAboutTriggered();
    void onExitTriggered();
    void onHelpContentsTriggered();
    // A press of any mouse button on the window's free surface or on the preview picture lets the
    // user move the window.
    void onSurfacePressed(const QMouseEvent& press);
    void onPreviewPressed(const QMouseEvent& press);

    // Fix by the map in force, into `target`, the whole video or a one-minute test from
    // `testFixStart`: the quietest moments near its jumps found first.
    std::optional<CommandLine> fixByMap(SafeOutput output,
                                        const std::optional<std::string>& testFixStart);
    // Runs the job in the progress dialog; on success the message follows once it has gone.
    void runJob(JobRequest request);
    void showSuccessMessage();
    void showError(const QString& text);
    // Selects the delay mode of `settings` and writes its delay into that mode's edit.
    void setDelay(const CorrectionSettings& settings);
    // Asks for one more file, `title` over the dialog, in the source's folder, and probes it;
    // nothing when the user gives up or the file cannot be read (said).
    std::optional<MediaInfo> chooseAndProbe(const QString& filter, const QString& title);
    // Whether a source is loaded and its file is still there; says what is wrong when not.
    bool sourceIsThere();
    // Lists the loaded source's tracks, every sound track ticked, where it offers a choice of
    // them; the window grows by the list's height, and the job buttons move down under it.
    void listTracks();
    // Why the ticks cannot be written, said; false when they can. Before the output is asked for.
    bool tracksRefused();
    // Why the chosen tracks cannot be written into `output` (a test, when `testFix`), said;
    // false when they can, or when every sound track moves.
    bool trackChoiceRefused(const CorrectionSettings& settings, const std::string& output,
                            bool testFix);

    MediaInfo sourceInfo_;
    std::optional<SyncMap> mapInForce_;
    std::vector<PlayerOption> playerOutputs_;
    // The success message's second line for the last job: why its output may be damaged.
    QString completionNotice_;

    QWidget* client_;
    QPushButton* loadButton;  // "Load Video File..."
    QLabel* sourcePathLabel;  // the loaded file's path
    PreviewView* previewView;
    PositionSlider* slider;
    QRadioButton* delayAudioRadio;
    DelayEdit* delayAudioEdit;
    QRadioButton* delayVideoRadio;
    DelayEdit* delayVideoEdit;
    PercentSpin* tempoSpin;
    PercentSpin* motionSpin;
    QPushButton* playButton;      // "Play": the player, with the correction applied
    QPushButton* suggestButton;   // "Suggest...": the correction measured
    QCheckBox* copyVideoCheck;    // "Copy the picture (no re-encode)"
    TrackList* trackList;         // "Move with the correction": shown for two sound tracks or more
    QFrame* separatorLine;        // over the job buttons
    QPushButton* fixButton;       // " Fix"
    QPushButton* testFixButton;   // "Test Fix (One Minute)"
    QTimer* successMessageTimer;  // shows the success message once the progress dialog has gone
    QAction* replaceSoundAction = nullptr;  // "Replace the Sound from a Recording...": once loaded
    QAction* addSoundAction = nullptr;  // "Add a Sound Track from Another Version...": once loaded
    QFrame* mapPanel;                   // over the delay controls while a map is in force
    QLabel* mapLabel;                   // the map in words
    QPushButton* clearMapButton;        // "Clear Map"

    int trackListHeight_ = 0;  // how far the list of tracks has moved the job buttons down
    bool placed_ = false;
    AboutBox* about_ = nullptr;
    ProgressDialog* progress_ = nullptr;
    // The close box works also while a dialog is open.
    std::unique_ptr<CloseRequestWatch> closeWatch_;
};

}  // namespace orvanta
