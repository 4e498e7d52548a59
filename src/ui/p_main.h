#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>

#include "encoder/command_line.h"
#include "job/correction_settings.h"
#include "media/media_info.h"
#include "playback/media_player.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QTimer;

namespace orvanta {

class CloseRequestWatch;
class DelayEdit;
class PercentSpin;
class PositionSlider;
class PreviewView;
class Tabout;
class Tprogress;

// The main window: one fixed-size frame whose client area holds every control at its place. It
// gathers what the user chooses, calls the core, and shows the results.
class Tmain : public QMainWindow {
    Q_OBJECT

public:
    explicit Tmain(QWidget* parent = nullptr);
    ~Tmain() override;

    // The client area below the menu bar, 481 x 434 pixels; controls are placed on it.
    QWidget* clientArea() const { return client_; }
    // The dialogs, created after the main window.
    void setAboutBox(Tabout* about) { about_ = about; }
    void setProgressDialog(Tprogress* progress) { progress_ = progress; }

    // What the probe learnt about the loaded source; empty fileName while none is loaded.
    MediaInfo sourceInfo;

    // The job handed to the progress dialog.
    std::optional<CommandLine> JobCommandLine;
    // The success message's second line for the last job: why its output may be damaged.
    QString CompletionNotice;
    bool TestFixMode = false;
    bool CancelRequested = false;

    // The menu and the controls, by the names the rest of the program knows them by.
    QMenu* File1;  // " File "
    QAction* loadvideo;
    QAction* N3;
    QAction* Exit1;
    QMenu* Help1;  // " Help "
    QAction* HelpContents1;
    QAction* N2;
    QAction* About1;
    QPushButton* BitBtn2;  // "Load Video File..."
    QLabel* Label1;        // the loaded file's path
    QFrame* Panel1;
    PreviewView* ImageEnView1;
    PositionSlider* slider;
    QRadioButton* radio_delayaudio;
    DelayEdit* edit_delayaudio;
    QRadioButton* radio_delayvideo;
    DelayEdit* edit_delayvideo;
    PercentSpin* spin_tempo;
    PercentSpin* spin_motion;
    QPushButton* btn_play;       // "Play": the player, with the correction applied
    QPushButton* btn_suggest;    // "Suggest...": the correction measured
    QCheckBox* check_copyvideo;  // "Copy the picture (no re-encode)"
    QFrame* Bevel1;
    QPushButton* BitBtn1;  // " Fix"
    QPushButton* Button1;  // "Test Fix (One Minute)"
    QTimer* Timer_endmsg;  // shows the success message once the progress dialog has gone

    // " Sound ", after " Help ", so that nothing before it moves.
    QMenu* Sound1;
    QAction* replacesound;  // "Replace the Sound from a Recording..."

    // Open dialog, then loadvideofile on the first file chosen.
    void loadvideoClick();
    // Loads files dropped on the preview, one after another; an unexpected error ends the drop.
    void dragFiles(const QStringList& paths);
    // Probes the file (a second time when the first fails), records it and shows its middle
    // frame. Unexpected errors (a malformed duration, an unusable frame size) pass on to the
    // caller.
    void loadvideofile(const QString& path);
    // Shows the frame at the slider's position, when a file is loaded. Unexpected errors pass on.
    void sliderChanged();

    // The correction as the settings controls hold it now.
    CorrectionSettings currentSettings() const;
    // Checks the source, asks for the output, composes the job and runs it in the progress dialog.
    void btn_fixClick();
    // The same for one minute from the slider's position.
    void Button1Click();
    // Plays the source from the slider's position with the correction; "Use this setting" there
    // writes the delay mode and delay found back into the controls.
    void btn_playClick();
    // Measures the offset from the video alone or against a copy in step, says what it found,
    // and on "Use it" puts it into the delay (and stretch) controls.
    void btn_suggestClick();
    // Asks for a recording of the same moments, lines it up against the video's sound, says how,
    // and saves the video with that sound through the progress dialog.
    void replacesoundClick();
    // The player's outputs; empty for the system's sound and the player's window.
    std::vector<PlayerOption> PlayerOutputs;

    void About1Click();
    void Exit1Click();
    void HelpContents1Click();
    // A press of any mouse button on the window's free surface or on the preview picture lets the
    // user move the window.
    void FormMouseDown(const QMouseEvent& press);
    void ImageEnView1MouseDown(const QMouseEvent& press);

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
    void selectDelayMode();
    void Timer_endmsgTimer();
    void showError(const QString& text);
    // Selects the delay mode of `settings` and writes its delay into that mode's edit.
    void setDelay(const CorrectionSettings& settings);
    // Whether a source is loaded and its file is still there; says what is wrong when not.
    bool sourceIsThere();

    QWidget* client_;
    bool placed_ = false;
    Tabout* about_ = nullptr;
    Tprogress* progress_ = nullptr;
    // The close box works also while a dialog is open.
    std::unique_ptr<CloseRequestWatch> closeWatch_;
};

}  // namespace orvanta
