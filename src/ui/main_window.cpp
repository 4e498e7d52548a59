/*
 * Builds the main window's fixed-size client area by hand: each control is created on its parent,
 * placed at fixed pixel coordinates and named after its member. The constructor runs the build
 * steps in order, then stops mouse propagation on every child so that only presses on the bare
 * surface reach the event filter. It then sets the tab order and installs the close-request watch.
 * Button handlers are wrapped in Guarded before they are connected. The slider, Play, Suggest, Fix
 * and Clear Map paths go on into the window's handlers defined in its other source files.
 */
#include "ui/main_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "media/preview_frame.h"
#include "ui/button_pictures.h"
#include "ui/close_request.h"
#include "ui/core_crossing.h"
#include "ui/delay_edit.h"
#include "ui/error_report.h"
#include "ui/percent_spin.h"
#include "ui/position_slider.h"
#include "ui/preview_view.h"
#include "ui/program_font.h"

namespace orvanta {

namespace {

// The client area's fixed size in pixels, which every geometry below is laid out against. For
// example, the path label's width 481 - 173 - 8 = 300 leaves an 8-pixel margin on the right.
constexpr int kClientWidth = 481;
constexpr int kClientHeight = 434;

// Places a caption at its top-left point and sizes it to its text, for the static labels that need
// no fixed width.
QLabel* placedLabel(const QString& text, int left, int top, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Names a control after its member, so that tests and tools find it as Qt finds any child.
template <typename Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

}  // namespace

// client_ is made in the initializer so that every build step can parent its controls to it.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), client_(new QWidget(this)) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Orvanta " ORVANTA_VERSION));  // the build's version
    // A fixed frame: system menu, minimise and close, but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(ProgramFont());
    // Fixing the client's size and giving the layout a fixed size constraint keeps the frame at
    // the client's size plus the menu bar, so the user cannot resize it.
    client_->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Every build step must run before the findChildren pass below, which reaches only the
    // controls that exist by then.
    buildMenu();
    buildSourceControls();
    buildCorrectionControls();
    buildTrackList();
    // Controls keep mouse presses to themselves, also the buttons they ignore (a right click on
    // a button): only the free surface and the preview picture move the window.
    for (QWidget* child : client_->findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_NoMousePropagation);
    }
    // Because propagation is stopped on every child, the presses this filter sees on client_ are
    // presses on the free surface only.
    client_->installEventFilter(this);

    // The tab order follows the rows on screen: load, both delay edits, the two radios, Stretch
    // Video before Stretch Audio, then Play, Suggest, the copy check, Fix and Test Fix.
    setTabOrder(loadButton, delayAudioEdit);
    setTabOrder(delayAudioEdit, delayVideoEdit);
    setTabOrder(delayVideoEdit, delayAudioRadio);
    setTabOrder(delayAudioRadio, delayVideoRadio);
    setTabOrder(delayVideoRadio, motionSpin);
    setTabOrder(motionSpin, tempoSpin);
    setTabOrder(tempoSpin, playButton);
    setTabOrder(playButton, suggestButton);
    setTabOrder(suggestButton, copyVideoCheck);
    setTabOrder(copyVideoCheck, fixButton);
    setTabOrder(fixButton, testFixButton);
    // The unique_ptr ties the watch's lifetime to the window's.
    closeWatch_ = std::make_unique<CloseRequestWatch>(this, [this] { close(); });
}

// Defined here, where CloseRequestWatch is a complete type, so that the unique_ptr member can
// destroy it.
MainWindow::~MainWindow() = default;

void MainWindow::buildSourceControls() {
    loadButton =
        named(new QPushButton(OpenFolderPicture(), QStringLiteral("Load Video File..."), client_),
              "loadButton");
    loadButton->setGeometry(10, 6, 159, 35);
    loadButton->setIconSize(QSize(32, 32));
    // Each button handler goes through Guarded, as do the slider, Clear Map and success-message
    // handlers below.
    connect(loadButton, &QPushButton::clicked, this, Guarded(this, [this] { onLoadClicked(); }));

    sourcePathLabel = named(new QLabel(client_), "sourcePathLabel");
    // The label fills the row to the right of the 159-pixel load button and is 40 pixels high, so
    // a long path wraps onto a second line instead of widening the window.
    sourcePathLabel->setGeometry(173, 7, kClientWidth - 173 - 8, 40);
    sourcePathLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sourcePathLabel->setWordWrap(true);
    sourcePathLabel->setStyleSheet(QStringLiteral("color: grey;"));

    auto* previewPanel = new QFrame(client_);
    // The preview view and the slider below are children of this raised panel, so their
    // coordinates count from its corner and not from the client's.
    previewPanel->setGeometry(10, 51, 459, 198);
    previewPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    previewView = named(new PreviewView(previewPanel), "previewView");
    previewView->setGeometry(11, 10, kPreviewWidth, 143);
    // Queued: the drop returns at once, so the file manager is not held for the probes.
    connect(previewView, &PreviewView::filesDropped, this, &MainWindow::loadDroppedFiles,
            Qt::QueuedConnection);
    // The connection is direct: a press on the picture goes straight to onPreviewPressed, which
    // lets the user drag the window by the preview as well.
    connect(previewView, &PreviewView::mousePressed, this, &MainWindow::onPreviewPressed);

    slider = named(new PositionSlider(previewPanel), "slider");
    slider->setGeometry(9, 159, 431, 30);
    connect(slider, &PositionSlider::changed, this, Guarded(this, [this] { onSliderChanged(); }));
}

void MainWindow::buildCorrectionControls() {
    QFont bold = ProgramFont();
    bold.setBold(true);
    QFont delayFont = ProgramFont(13);  // 10 point

    delayAudioRadio =
        named(new QRadioButton(QStringLiteral("Delay Audio"), client_), "delayAudioRadio");
    delayAudioRadio->setToolTip(QStringLiteral("Choose this when the sound comes too early"));
    delayAudioRadio->setGeometry(45, 265, 98, 17);
    delayAudioRadio->setFont(bold);
    // Delay Audio starts checked and the video edit starts disabled, so the two edits begin in the
    // state that selectDelayMode would give them.
    delayAudioRadio->setChecked(true);
    delayAudioEdit = named(new DelayEdit(client_), "delayAudioEdit");
    delayAudioEdit->setGeometry(145, 261, 61, 24);
    delayAudioEdit->setFont(delayFont);
    named(placedLabel(QStringLiteral("Sec."), 208, 266, client_), "audioSecondsLabel");

    delayVideoRadio =
        named(new QRadioButton(QStringLiteral("Delay Video"), client_), "delayVideoRadio");
    delayVideoRadio->setToolTip(QStringLiteral("Choose this when the sound comes too late"));
    delayVideoRadio->setGeometry(249, 265, 98, 17);
    delayVideoRadio->setFont(bold);
    delayVideoEdit = named(new DelayEdit(client_), "delayVideoEdit");
    delayVideoEdit->setGeometry(348, 261, 61, 24);
    delayVideoEdit->setFont(delayFont);
    delayVideoEdit->setEnabled(false);
    named(placedLabel(QStringLiteral("Sec."), 411, 266, client_), "videoSecondsLabel");
    // One connection covers both radios: they share a parent and are auto-exclusive, so checking
    // either one toggles Delay Audio.
    connect(delayAudioRadio, &QRadioButton::toggled, this, &MainWindow::selectDelayMode);

    named(placedLabel(QStringLiteral("Stretch Audio"), 47, 306, client_), "stretchAudioLabel");
    // tempoSpin sits on the Stretch Audio row and motionSpin on the Stretch Video row.
    tempoSpin = named(new PercentSpin(client_), "tempoSpin");
    tempoSpin->setGeometry(139, 303, 53, 22);
    named(placedLabel(QStringLiteral("%"), 193, 308, client_), "tempoPercentLabel");
    named(placedLabel(QStringLiteral("Stretch Video"), 47, 341, client_), "stretchVideoLabel");
    motionSpin = named(new PercentSpin(client_), "motionSpin");
    motionSpin->setGeometry(139, 337, 53, 22);
    named(placedLabel(QStringLiteral("%"), 192, 342, client_), "motionPercentLabel");

    playButton = named(new QPushButton(QStringLiteral("Play"), client_), "playButton");
    playButton->setGeometry(249, 300, 100, 26);
    // Without the player in the build, Play stays where it is, disabled, and says why.
    playButton->setToolTip(
        PlayerInThisBuild() ? QStringLiteral("Play with this correction and move the sound by ear")
                            : FromEncoderText(kPlayerAbsent));
    // Play and Suggest start disabled in every build. The tooltip above is the only part that
    // depends on PlayerInThisBuild.
    playButton->setEnabled(false);
    connect(playButton, &QPushButton::clicked, this, Guarded(this, [this] { onPlayClicked(); }));

    suggestButton = named(new QPushButton(QStringLiteral("Suggest..."), client_), "suggestButton");
    suggestButton->setGeometry(357, 300, 112, 26);
    suggestButton->setToolTip(
        QStringLiteral("Measure the offset from the video, or from a copy in step"));
    suggestButton->setEnabled(false);
    connect(suggestButton, &QPushButton::clicked, this,
            Guarded(this, [this] { onSuggestClicked(); }));

    // Unchecked at every start: the picture is encoded again unless the user asks otherwise.
    copyVideoCheck =
        named(new QCheckBox(QStringLiteral("Copy the picture (no re-encode)"), client_),
              "copyVideoCheck");
    copyVideoCheck->setGeometry(249, 339, 220, 17);
    copyVideoCheck->setToolTip(
        QStringLiteral("Keep the picture's frames exactly as they are: much faster, nothing lost"));

    separatorLine = new QFrame(client_);
    // The line at y 370 sits just above the job buttons, whose tops are at 377.
    separatorLine->setGeometry(6, 370, 470, 2);
    separatorLine->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    testFixButton =
        named(new QPushButton(QStringLiteral("Test Fix (One Minute)"), client_), "testFixButton");
    testFixButton->setGeometry(73, 377, 132, 42);
    connect(testFixButton, &QPushButton::clicked, this,
            Guarded(this, [this] { onTestFixClicked(); }));
    fixButton =
        named(new QPushButton(LoopArrowsPicture(), QStringLiteral(" Fix"), client_), "fixButton");
    fixButton->setGeometry(233, 377, 129, 42);
    fixButton->setIconSize(QSize(32, 32));
    connect(fixButton, &QPushButton::clicked, this, Guarded(this, [this] { onFixClicked(); }));

    // Hidden until a map is taken from Suggest; over the delay row, which a map stands in for.
    mapPanel = named(new QFrame(client_), "mapPanel");
    // The panel spans y 255 to 291, which covers the delay row's radios at 265 and its edits from
    // 261 to 285. It is created after them, so it stacks above them, and it fills its background
    // so they do not show through.
    mapPanel->setGeometry(40, 255, 430, 36);
    mapPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mapPanel->setAutoFillBackground(true);
    mapLabel = named(new QLabel(mapPanel), "mapLabel");
    mapLabel->setGeometry(6, 2, 330, 32);
    mapLabel->setWordWrap(true);
    clearMapButton =
        named(new QPushButton(QStringLiteral("Clear Map"), mapPanel), "clearMapButton");
    clearMapButton->setGeometry(342, 5, 82, 26);
    connect(clearMapButton, &QPushButton::clicked, this,
            Guarded(this, [this] { setMapInForce(std::nullopt); }));
    mapPanel->hide();

    successMessageTimer = new QTimer(this);
    successMessageTimer->setSingleShot(true);
    // The timer is single-shot with a 2 ms interval. runJob starts it after the progress dialog
    // has returned, so the message box opens on a later turn of the event loop.
    successMessageTimer->setInterval(2);
    connect(successMessageTimer, &QTimer::timeout, this,
            Guarded(this, [this] { showSuccessMessage(); }));
}

}  // namespace orvanta
