/*
 * Runs a modal player dialog that plays a source with its correction settings and lets the user
 * nudge the sound delay, compare against the file as it is, seek and step frames. The MediaPlayer
 * in player_ is driven only through safely(), which skips every action once done() has reset it
 * and turns a PlayerError into fail(), which records failure_ and rejects. Callbacks arriving on
 * the library's threads are queued onto this window's thread: wakeups become takePlayerEvents and
 * new pictures go to the PlayerPicture. A 40 ms clock started by play() keeps the labels, slider
 * and buttons current through showState().
 */
#include "ui/p_player.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "job/sound_shift.h"
#include "media/time_code.h"
#include "playback/playback_rules.h"
#include "ui/core_crossing.h"
#include "ui/player_picture.h"
#include "ui/position_slider.h"
#include "ui/program_font.h"

namespace orvanta {

namespace {

// Sound-delay steps in seconds: the small one for +, - and the 0.01 s buttons, the large one for
// Up, Down and the 0.1 s buttons.
constexpr double kSmallStep = 0.01;
constexpr double kLargeStep = 0.1;
// Passed negated to jumpBy by the Left arrow and the Back button.
constexpr double kJumpBackSeconds = 5;

// Keys do the work in this window: no button takes the focus, so Space never presses one.
QPushButton* playerButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    // With no focus and no auto-default, only btn_use, made the default below, answers Enter.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The player is built here from the output options but opens nothing until play().
Tplayer::Tplayer(QWidget* parent, const std::vector<PlayerOption>& outputs)
    : QDialog(parent), player_(std::make_unique<MediaPlayer>(outputs)), clock_(new QTimer(this)) {
    setObjectName(QStringLiteral("player"));
    setWindowTitle(QStringLiteral("Orvanta Player"));
    setFont(ProgramFont());

    picture = new PlayerPicture(this);
    picture->setMinimumSize(640, 360);
    // The picture draws from this player; done() takes it away again before player_ is destroyed.
    picture->setPlayer(player_.get());
    slider_seek = new PositionSlider(this);
    slider_seek->setObjectName(QStringLiteral("slider_seek"));
    slider_seek->setFocusPolicy(Qt::NoFocus);  // the arrow keys stay the player's
    slider_seek->setTickPosition(QSlider::NoTicks);
    label_time = new QLabel(this);
    label_length = new QLabel(this);
    label_version = new QLabel(this);
    label_correction = new QLabel(this);
    // A bold copy of the dialog's font, for the correction line and the no-sound warning.
    QFont bold = font();
    bold.setBold(true);
    label_correction->setFont(bold);
    label_nosound =
        new QLabel(QStringLiteral("No sound output: the sound cannot be heard here."), this);
    label_nosound->setFont(bold);
    label_nosound->setStyleSheet(QStringLiteral("color: #b00000;"));
    // Shown only when a Restarted event finds the sound output missing.
    label_nosound->hide();

    btn_back = playerButton(QStringLiteral("Back 5 s"), QStringLiteral("Left arrow"), this);
    btn_pause = playerButton(QStringLiteral("Pause"), QStringLiteral("Space"), this);
    btn_frameback = playerButton(QStringLiteral("< Frame"),
                                 QStringLiteral("One frame back while paused (,)"), this);
    btn_frameforward = playerButton(QStringLiteral("Frame >"),
                                    QStringLiteral("One frame on while paused (.)"), this);
    btn_compare =
        playerButton(QStringLiteral("A/B"),
                     QStringLiteral("Switch between the file as it is and as corrected (A)"), this);
    btn_earlier10 =
        playerButton(QStringLiteral("-0.1 s"), QStringLiteral("Sound 0.1 s earlier (Down)"), this);
    btn_earlier1 =
        playerButton(QStringLiteral("-0.01 s"), QStringLiteral("Sound 0.01 s earlier (-)"), this);
    btn_later1 =
        playerButton(QStringLiteral("+0.01 s"), QStringLiteral("Sound 0.01 s later (+)"), this);
    btn_later10 =
        playerButton(QStringLiteral("+0.1 s"), QStringLiteral("Sound 0.1 s later (Up)"), this);
    btn_use = playerButton(QStringLiteral("Use this setting"),
                           QStringLiteral("Close the player and set this delay in the main window"),
                           this);
    btn_close = playerButton(QStringLiteral("Close"), QStringLiteral("Escape"), this);
    btn_use->setDefault(true);  // Enter

    connect(btn_back, &QPushButton::clicked, this, &Tplayer::jumpBack);
    connect(btn_pause, &QPushButton::clicked, this, &Tplayer::togglePause);
    connect(btn_frameback, &QPushButton::clicked, this, [this] { stepFrame(false); });
    connect(btn_frameforward, &QPushButton::clicked, this, [this] { stepFrame(true); });
    connect(btn_compare, &QPushButton::clicked, this, &Tplayer::compare);
    // The slider's value, in hundredths of a second of source time, is turned into the player's
    // clock in seekToSlider.
    connect(slider_seek, &PositionSlider::changed, this, &Tplayer::seekToSlider);
    connect(btn_earlier10, &QPushButton::clicked, this, [this] { nudge(-kLargeStep); });
    connect(btn_earlier1, &QPushButton::clicked, this, [this] { nudge(-kSmallStep); });
    connect(btn_later1, &QPushButton::clicked, this, [this] { nudge(kSmallStep); });
    connect(btn_later10, &QPushButton::clicked, this, [this] { nudge(kLargeStep); });
    // Both accept and reject end in done(), which stops playback; accept gives the Accepted
    // result.
    connect(btn_use, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* status = new QHBoxLayout;
    status->addWidget(label_time);
    status->addWidget(label_length);
    status->addStretch();
    status->addWidget(label_version);
    status->addStretch();
    status->addWidget(label_correction);
    auto* transport = new QHBoxLayout;
    for (QPushButton* button :
         {btn_back, btn_pause, btn_frameback, btn_frameforward, btn_compare}) {
        transport->addWidget(button);
    }
    transport->addStretch();
    transport->addWidget(new QLabel(QStringLiteral("Move the sound:"), this));
    for (QPushButton* button : {btn_earlier10, btn_earlier1, btn_later1, btn_later10}) {
        transport->addWidget(button);
    }
    auto* ending = new QHBoxLayout;
    ending->addStretch();
    ending->addWidget(btn_use);
    ending->addWidget(btn_close);
    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1: the picture takes all the height the other rows leave.
    layout->addWidget(picture, 1);
    layout->addWidget(slider_seek);
    layout->addLayout(status);
    layout->addWidget(label_nosound, 0, Qt::AlignHCenter);
    layout->addLayout(transport);
    layout->addLayout(ending);

    // The library calls from its own threads; the work is done on this window's.
    player_->onWakeup([this] {
        // Queued, so takePlayerEvents runs later in this window's event loop, never inside the
        // library's callback.
        QMetaObject::invokeMethod(this, &Tplayer::takePlayerEvents, Qt::QueuedConnection);
    });
    player_->onNewPicture([this] {
        QMetaObject::invokeMethod(picture, &PlayerPicture::showNewPicture, Qt::QueuedConnection);
    });
    // 40 ms, about 25 refreshes a second of the time label and slider.
    clock_->setInterval(40);
    connect(clock_, &QTimer::timeout, this, &Tplayer::showState);
}

Tplayer::~Tplayer() = default;

// Keeps the settings for later nudges, opens the source at startSeconds with the playback they
// give, and refreshes at once so the labels are right before the first tick.
void Tplayer::play(const std::string& source, double startSeconds,
                   const CorrectionSettings& settings) {
    settings_ = settings;
    playback_ = PlaybackFor(settings);
    player_->open(source, startSeconds, playback_);
    clock_->start();
    showState();
}

// Every action on the player passes through here: after done() has reset player_ nothing runs, and
// a PlayerError closes the window through fail() instead of leaving the slot; other exception
// types are not caught.
template <typename Action>
void Tplayer::safely(Action action) {
    if (!player_) {
        return;  // closed: nothing plays any more
    }
    try {
        action();
    } catch (const PlayerError& error) {
        fail(error.what());
    }
}

// The reason is prefixed and ended with a full stop; rejecting then runs done(), which drops the
// player.
void Tplayer::fail(const std::string& reason) {
    failure_ = QStringLiteral("The player cannot play this file: ") + FromEncoderText(reason) +
               QLatin1Char('.');
    reject();
}

void Tplayer::nudge(double step) {
    safely([&] {
        // Negative steps make the sound earlier, positive later, as the buttons' labels show; the
        // new delay is written back into settings_.
        ApplySoundShift(NudgedShift(SoundShift(settings_), step), settings_);
        // A nudge is heard at once: the correction plays.
        corrected_ = true;
        // The playback is rebuilt from the changed settings and handed to the player in place of
        // the one playing.
        playback_ = PlaybackFor(settings_);
        player_->change(playback_);
        showState();
    });
}

void Tplayer::compare() {
    safely([this] {
        // settings_ is never touched here, so switching back restores the same correction; the
        // uncorrected side is a default-constructed PlaybackCorrection.
        corrected_ = !corrected_;
        playback_ = corrected_ ? PlaybackFor(settings_) : PlaybackCorrection();
        player_->change(playback_);
        showState();
    });
}

void Tplayer::seekToSlider() {
    // Source hundredths times pictureScale give the player's clock: value 1234 with pictureScale
    // 1.25 jumps to 15.425 s.
    safely([this] { player_->jumpTo(slider_seek->value() / 100.0 * playback_.pictureScale); });
}

void Tplayer::togglePause() {
    safely([this] {
        player_->setPaused(!player_->paused());
        showState();
    });
}

void Tplayer::jumpBack() {
    safely([this] { player_->jumpBy(-kJumpBackSeconds); });
}

void Tplayer::stepFrame(bool forward) {
    // Ignored while playing; showPlayerState also disables the frame buttons then.
    safely([&] {
        if (player_->paused()) {
            player_->stepFrame(forward);
        }
    });
}

// Drains the player's queued events on each wakeup.
void Tplayer::takePlayerEvents() {
    safely([this] {
        for (const PlayerEvent& event : player_->takeEvents()) {
            if (event.kind == PlayerEvent::Kind::Failed) {
                // fail() leads through done() to player_ being reset, so the loop must stop here.
                fail(event.reason);
                return;
            }
            if (event.kind == PlayerEvent::Kind::Restarted) {
                label_nosound->setVisible(player_->soundOutputMissing());
            }
        }
    });
}

void Tplayer::showState() {
    safely([this] { showPlayerState(); });
}

void Tplayer::showPlayerState() {
    // The picture's time in the source, as the main window's slider counts it; none before the
    // first picture.
    if (const std::optional<double> length = player_->length()) {
        // Floored to hundredths: a length of 83.456 s gives a slider maximum of 8345 and the label
        // "/ " with the time code of 83.45 s.
        slider_seek->setMaximumPosition(static_cast<int>(std::floor(*length * 100)));
        label_length->setText(QStringLiteral("/ ") + QString::fromStdString(SecondsToTimeCode(
                                                         std::floor(*length * 100) / 100)));
    }
    if (const std::optional<double> position = player_->position()) {
        // Divided by pictureScale back into source time, never below 0: position 15.425 with scale
        // 1.25 gives 12.34 s and slider position 1234.
        const double sourceSeconds = std::max(0.0, *position / playback_.pictureScale);
        label_time->setText(
            QString::fromStdString(SecondsToTimeCode(std::floor(sourceSeconds * 100) / 100)));
        // Left alone while the user drags it, so the refresh does not pull the handle away.
        if (!slider_seek->isSliderDown()) {
            slider_seek->setPosition(static_cast<int>(std::floor(sourceSeconds * 100)));
        }
    }
    label_version->setText(corrected_ ? QStringLiteral("Playing the file as corrected")
                                      : QStringLiteral("Playing the file as it is"));
    // The delay is described from settings_, even while the file plays as it is.
    label_correction->setText(QString::fromStdString(SoundShiftWords(SoundShift(settings_))));
    const bool paused = player_->paused();
    btn_pause->setText(paused ? QStringLiteral("Play") : QStringLiteral("Pause"));
    btn_frameback->setEnabled(paused);
    btn_frameforward->setEnabled(paused);
}

// However the window closes, playback ends here and then.
void Tplayer::done(int result) {
    // Order matters: the clock stops so no refresh reaches the player, the picture drops its
    // pointer before the player is destroyed, and the reset makes safely() skip any queued events
    // still to come.
    clock_->stop();
    picture->setPlayer(nullptr);
    player_.reset();
    QDialog::done(result);
}

// The keys call the same handlers as the buttons; Equal counts as Plus, the unshifted key on many
// layouts.
void Tplayer::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
            togglePause();
            break;
        case Qt::Key_Left:
            jumpBack();
            break;
        case Qt::Key_Period:
            stepFrame(true);
            break;
        case Qt::Key_Comma:
            stepFrame(false);
            break;
        case Qt::Key_A:
            compare();
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            nudge(kSmallStep);
            break;
        case Qt::Key_Minus:
            nudge(-kSmallStep);
            break;
        case Qt::Key_Up:
            nudge(kLargeStep);
            break;
        case Qt::Key_Down:
            nudge(-kLargeStep);
            break;
        default:
            QDialog::keyPressEvent(event);  // Escape closes, changing nothing
            return;
    }
}

}  // namespace orvanta
