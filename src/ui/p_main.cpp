/*
 * Builds the main window. It sets up a fixed client area, the menu, the source controls (load
 * button, path label, and the preview and position slider in a panel) and the correction controls
 * (delay radios and edits, stretch spins, Play, Suggest, the copy check box, the Test Fix and Fix
 * buttons, and the end-message timer). Every widget gets absolute geometry on client_, and the
 * layout's fixed size constraint makes client_'s size the window's size. Buttons and the slider
 * reach their handlers through Guarded. Only after all the builders have run does the constructor
 * stop mouse propagation on every child and filter the client area, so that a press on the free
 * surface moves the window.
 */
#include "ui/p_main.h"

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
#include "ui/delay_edit.h"
#include "ui/error_report.h"
#include "ui/percent_spin.h"
#include "ui/position_slider.h"
#include "ui/preview_view.h"
#include "ui/program_font.h"

namespace orvanta {

namespace {

// The client size. Label1's width comes from it: 481 - 173 - 8 = 300.
constexpr int kClientWidth = 481;
constexpr int kClientHeight = 434;

QLabel* placedLabel(const QString& text, int left, int top, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

Tmain::Tmain(QWidget* parent) : QMainWindow(parent), client_(new QWidget(this)) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Orvanta 1.3.4"));
    // A fixed frame: system menu, minimise and close, but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(ProgramFont());
    client_->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client_);
    // SetFixedSize holds the window at its contents' size hint, the menu bar plus the 481 x 434
    // client, so it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    buildMenu();
    buildSourceControls();
    buildCorrectionControls();
    // Controls keep mouse presses to themselves, also the buttons they ignore (a right click on
    // a button): only the free surface and the preview picture move the window.
    for (QWidget* child : client_->findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_NoMousePropagation);
    }
    // Presses on client_ reach Tmain::eventFilter, which hands them to FormMouseDown.
    client_->installEventFilter(this);

    // Tab goes from the load button through both delays, the radios, Stretch Video before Stretch
    // Audio, Play, Suggest and the check box, then Fix, and Test Fix last.
    setTabOrder(BitBtn2, edit_delayaudio);
    setTabOrder(edit_delayaudio, edit_delayvideo);
    setTabOrder(edit_delayvideo, radio_delayaudio);
    setTabOrder(radio_delayaudio, radio_delayvideo);
    setTabOrder(radio_delayvideo, spin_motion);
    setTabOrder(spin_motion, spin_tempo);
    setTabOrder(spin_tempo, btn_play);
    setTabOrder(btn_play, btn_suggest);
    setTabOrder(btn_suggest, check_copyvideo);
    setTabOrder(check_copyvideo, BitBtn1);
    setTabOrder(BitBtn1, Button1);
    closeWatch_ = std::make_unique<CloseRequestWatch>(this, [this] { close(); });
}

// Defined here rather than in the header because CloseRequestWatch is complete only in this file,
// and unique_ptr needs the whole type to destroy it.
Tmain::~Tmain() = default;

void Tmain::buildSourceControls() {
    BitBtn2 = new QPushButton(OpenFolderPicture(), QStringLiteral("Load Video File..."), client_);
    BitBtn2->setGeometry(10, 6, 159, 35);
    BitBtn2->setIconSize(QSize(32, 32));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, [this] { loadvideoClick(); }));

    Label1 = new QLabel(client_);
    // Runs from x 173 to 8 pixels short of the client's right edge, so 300 pixels wide. Long paths
    // wrap inside its 40-pixel height.
    Label1->setGeometry(173, 7, kClientWidth - 173 - 8, 40);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: grey;"));

    Panel1 = new QFrame(client_);
    Panel1->setGeometry(10, 51, 459, 198);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    ImageEnView1 = new PreviewView(Panel1);
    // kPreviewWidth comes from the preview frame code. The picture's 143-pixel height ends above
    // the slider at y 159.
    ImageEnView1->setGeometry(11, 10, kPreviewWidth, 143);
    // Queued: the drop returns at once, so the file manager is not held for the probes.
    connect(ImageEnView1, &PreviewView::filesDropped, this, &Tmain::dragFiles,
            Qt::QueuedConnection);
    // A direct connection: the press is handled while the event is still being delivered.
    connect(ImageEnView1, &PreviewView::mousePressed, this, &Tmain::ImageEnView1MouseDown);

    slider = new PositionSlider(Panel1);
    slider->setGeometry(9, 159, 431, 30);
    connect(slider, &PositionSlider::changed, this, Guarded(this, [this] { sliderChanged(); }));
}

void Tmain::buildCorrectionControls() {
    QFont bold = ProgramFont();
    bold.setBold(true);
    QFont delayFont = ProgramFont(13);  // 10 point

    radio_delayaudio = new QRadioButton(QStringLiteral("Delay Audio"), client_);
    radio_delayaudio->setToolTip(QStringLiteral("Choose this when the sound comes too early"));
    radio_delayaudio->setGeometry(45, 265, 98, 17);
    radio_delayaudio->setFont(bold);
    // Delay Audio starts checked and the video edit starts disabled (below), which is the state
    // selectDelayMode would give.
    radio_delayaudio->setChecked(true);
    edit_delayaudio = new DelayEdit(client_);
    edit_delayaudio->setGeometry(145, 261, 61, 24);
    edit_delayaudio->setFont(delayFont);
    // These labels are kept in no member, so their object names are the only way to reach them.
    placedLabel(QStringLiteral("Sec."), 208, 266, client_)->setObjectName(QStringLiteral("Label4"));

    radio_delayvideo = new QRadioButton(QStringLiteral("Delay Video"), client_);
    radio_delayvideo->setToolTip(QStringLiteral("Choose this when the sound comes too late"));
    radio_delayvideo->setGeometry(249, 265, 98, 17);
    radio_delayvideo->setFont(bold);
    edit_delayvideo = new DelayEdit(client_);
    edit_delayvideo->setGeometry(348, 261, 61, 24);
    edit_delayvideo->setFont(delayFont);
    edit_delayvideo->setEnabled(false);
    placedLabel(QStringLiteral("Sec."), 411, 266, client_)->setObjectName(QStringLiteral("Label2"));
    // Only the audio radio's toggled is connected. The two radios share client_ and are
    // auto-exclusive, so every switch toggles this one too and one connection sees each change.
    connect(radio_delayaudio, &QRadioButton::toggled, this, &Tmain::selectDelayMode);

    placedLabel(QStringLiteral("Stretch Audio"), 47, 306, client_)
        ->setObjectName(QStringLiteral("Label5"));
    spin_tempo = new PercentSpin(client_);
    spin_tempo->setGeometry(139, 303, 53, 22);
    placedLabel(QStringLiteral("%"), 193, 308, client_)->setObjectName(QStringLiteral("Label18"));
    placedLabel(QStringLiteral("Stretch Video"), 47, 341, client_)
        ->setObjectName(QStringLiteral("Label_stretchvideo1"));
    spin_motion = new PercentSpin(client_);
    spin_motion->setGeometry(139, 337, 53, 22);
    placedLabel(QStringLiteral("%"), 192, 342, client_)->setObjectName(QStringLiteral("Label3"));

    btn_play = new QPushButton(QStringLiteral("Play"), client_);
    btn_play->setObjectName(QStringLiteral("btn_play"));
    btn_play->setGeometry(249, 300, 100, 26);
    btn_play->setToolTip(QStringLiteral("Play with this correction and move the sound by ear"));
    btn_play->setEnabled(false);
    connect(btn_play, &QPushButton::clicked, this, Guarded(this, [this] { btn_playClick(); }));

    btn_suggest = new QPushButton(QStringLiteral("Suggest..."), client_);
    btn_suggest->setObjectName(QStringLiteral("btn_suggest"));
    btn_suggest->setGeometry(357, 300, 112, 26);
    btn_suggest->setToolTip(
        QStringLiteral("Measure the offset from the video, or from a copy in step"));
    btn_suggest->setEnabled(false);
    connect(btn_suggest, &QPushButton::clicked, this,
            Guarded(this, [this] { btn_suggestClick(); }));

    // Unchecked at every start: the picture is encoded again unless the user asks otherwise.
    check_copyvideo = new QCheckBox(QStringLiteral("Copy the picture (no re-encode)"), client_);
    check_copyvideo->setObjectName(QStringLiteral("check_copyvideo"));
    check_copyvideo->setGeometry(249, 339, 220, 17);
    check_copyvideo->setToolTip(
        QStringLiteral("Keep the picture's frames exactly as they are: much faster, nothing lost"));

    Bevel1 = new QFrame(client_);
    Bevel1->setGeometry(6, 370, 470, 2);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    Button1 = new QPushButton(QStringLiteral("Test Fix (One Minute)"), client_);
    Button1->setGeometry(73, 377, 132, 42);
    connect(Button1, &QPushButton::clicked, this, Guarded(this, [this] { Button1Click(); }));
    BitBtn1 = new QPushButton(LoopArrowsPicture(), QStringLiteral(" Fix"), client_);
    BitBtn1->setGeometry(233, 377, 129, 42);
    BitBtn1->setIconSize(QSize(32, 32));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, [this] { btn_fixClick(); }));

    // A single shot after 2 ms. The success box then opens from the event loop after btn_fixClick
    // has returned, not inside it.
    Timer_endmsg = new QTimer(this);
    Timer_endmsg->setSingleShot(true);
    Timer_endmsg->setInterval(2);
    connect(Timer_endmsg, &QTimer::timeout, this, Guarded(this, [this] { Timer_endmsgTimer(); }));
}

}  // namespace orvanta
