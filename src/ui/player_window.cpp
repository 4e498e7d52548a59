/*
 * A player dialog that plays a source either with one sound delay from CorrectionSettings or with
 * a SyncMap whose pieces hold different delays, and can also audition a replacement recording.
 * playback_ is rebuilt by correctedPlayback() from audition_, map_ or settings_, checked in that
 * order, and is sent to the player by playCorrected, compare or seekPlayerTo. While a map plays,
 * followMap, run on each 40 ms refresh and after each Restarted event, changes the sound delay as
 * the picture crosses from piece to piece. All actions pass through safely(), which skips them
 * once done() has dropped the player and turns a PlayerError into fail().
 */
#include "ui/player_window.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "job/sound_shift.h"
#include "job/sync_map_edits.h"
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
constexpr double kJumpBackSeconds = 5;

// showPlayerState gives the use button this tip or the map one, by whether a map is in force.
const QString kUseDelayTip =
    QStringLiteral("Close the player and set this delay in the main window");
const QString kUseMapTip =
    QStringLiteral("Close the player and put this sync map in force in the main window");
// Swapped for kNoJumpTip while stretched() holds.
const QString kJumpTip =
    QStringLiteral("The sound jumps at this picture: the nudges move it from here on (J)");
// A map stands in for the stretches, so a jump cannot be made while one plays.
const QString kNoJumpTip =
    QStringLiteral("A jump plays without the stretches: set both to 100 % in the main window");

// Keys do the work in this window: no button takes the focus, so Space never presses one.
QPushButton* playerButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    // With no focus and no auto-default, only useButton, made the default below, answers Enter.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The player is built here from the output options but opens nothing until a play() or audition()
// call.
PlayerWindow::PlayerWindow(QWidget* parent, const std::vector<PlayerOption>& outputs)
    : QDialog(parent), player_(std::make_unique<MediaPlayer>(outputs)), clock_(new QTimer(this)) {
    setObjectName(QStringLiteral("player"));
    setWindowTitle(QStringLiteral("Orvanta Player"));
    setFont(ProgramFont());

    picture = new PlayerPicture(this);
    picture->setMinimumSize(640, 360);
    picture->setPlayer(player_.get());
    seekSlider = new PositionSlider(this);
    seekSlider->setObjectName(QStringLiteral("seekSlider"));
    seekSlider->setFocusPolicy(Qt::NoFocus);  // the arrow keys stay the player's
    seekSlider->setTickPosition(QSlider::NoTicks);
    timeLabel = new QLabel(this);
    lengthLabel = new QLabel(this);
    versionLabel = new QLabel(this);
    correctionLabel = new QLabel(this);
    QFont bold = font();
    bold.setBold(true);
    correctionLabel->setFont(bold);
    noSoundLabel =
        new QLabel(QStringLiteral("No sound output: the sound cannot be heard here."), this);
    noSoundLabel->setFont(bold);
    noSoundLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    noSoundLabel->hide();

    backButton = playerButton(QStringLiteral("Back 5 s"), QStringLiteral("Left arrow"), this);
    pauseButton = playerButton(QStringLiteral("Pause"), QStringLiteral("Space"), this);
    frameBackButton = playerButton(QStringLiteral("< Frame"),
                                   QStringLiteral("One frame back while paused (,)"), this);
    frameForwardButton = playerButton(QStringLiteral("Frame >"),
                                      QStringLiteral("One frame on while paused (.)"), this);
    compareButton =
        playerButton(QStringLiteral("A/B"),
                     QStringLiteral("Switch between the file as it is and as corrected (A)"), this);
    earlierTenthButton =
        playerButton(QStringLiteral("-0.1 s"), QStringLiteral("Sound 0.1 s earlier (Down)"), this);
    earlierHundredthButton =
        playerButton(QStringLiteral("-0.01 s"), QStringLiteral("Sound 0.01 s earlier (-)"), this);
    laterHundredthButton =
        playerButton(QStringLiteral("+0.01 s"), QStringLiteral("Sound 0.01 s later (+)"), this);
    laterTenthButton =
        playerButton(QStringLiteral("+0.1 s"), QStringLiteral("Sound 0.1 s later (Up)"), this);
    useButton = playerButton(QStringLiteral("Use this setting"), kUseDelayTip, this);
    jumpHereButton = playerButton(QStringLiteral("Jumps Here"), kJumpTip, this);
    undoJumpButton =
        playerButton(QStringLiteral("Undo Jump"),
                     QStringLiteral("Take back the jump nearest this picture (U)"), this);
    jumpsLabel = new QLabel(this);
    closeButton = playerButton(QStringLiteral("Close"), QStringLiteral("Escape"), this);
    useButton->setDefault(true);  // Enter

    connect(backButton, &QPushButton::clicked, this, &PlayerWindow::jumpBack);
    connect(pauseButton, &QPushButton::clicked, this, &PlayerWindow::togglePause);
    connect(frameBackButton, &QPushButton::clicked, this, [this] { stepFrame(false); });
    connect(frameForwardButton, &QPushButton::clicked, this, [this] { stepFrame(true); });
    connect(compareButton, &QPushButton::clicked, this, &PlayerWindow::compare);
    connect(seekSlider, &PositionSlider::changed, this, &PlayerWindow::seekToSlider);
    connect(earlierTenthButton, &QPushButton::clicked, this, [this] { nudge(-kLargeStep); });
    connect(earlierHundredthButton, &QPushButton::clicked, this, [this] { nudge(-kSmallStep); });
    connect(laterHundredthButton, &QPushButton::clicked, this, [this] { nudge(kSmallStep); });
    connect(laterTenthButton, &QPushButton::clicked, this, [this] { nudge(kLargeStep); });
    connect(jumpHereButton, &QPushButton::clicked, this, &PlayerWindow::jumpHere);
    connect(undoJumpButton, &QPushButton::clicked, this, &PlayerWindow::undoJump);
    connect(useButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* status = new QHBoxLayout;
    status->addWidget(timeLabel);
    status->addWidget(lengthLabel);
    status->addStretch();
    status->addWidget(versionLabel);
    status->addStretch();
    status->addWidget(correctionLabel);
    auto* transport = new QHBoxLayout;
    for (QPushButton* button :
         {backButton, pauseButton, frameBackButton, frameForwardButton, compareButton}) {
        transport->addWidget(button);
    }
    transport->addStretch();
    // Kept in a member so that audition() can hide it together with the nudge buttons.
    moveSoundLabel_ = new QLabel(QStringLiteral("Move the sound:"), this);
    transport->addWidget(moveSoundLabel_);
    for (QPushButton* button :
         {earlierTenthButton, earlierHundredthButton, laterHundredthButton, laterTenthButton}) {
        transport->addWidget(button);
    }
    auto* ending = new QHBoxLayout;
    ending->addWidget(jumpHereButton);
    ending->addWidget(undoJumpButton);
    ending->addWidget(jumpsLabel);
    ending->addStretch();
    ending->addWidget(useButton);
    ending->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture, 1);
    layout->addWidget(seekSlider);
    layout->addLayout(status);
    layout->addWidget(noSoundLabel, 0, Qt::AlignHCenter);
    layout->addLayout(transport);
    layout->addLayout(ending);

    // The library calls from its own threads; the work is done on this window's.
    player_->onWakeup([this] {
        QMetaObject::invokeMethod(this, &PlayerWindow::takePlayerEvents, Qt::QueuedConnection);
    });
    player_->onNewPicture([this] {
        QMetaObject::invokeMethod(picture, &PlayerPicture::showNewPicture, Qt::QueuedConnection);
    });
    clock_->setInterval(40);
    connect(clock_, &QTimer::timeout, this, &PlayerWindow::showState);
}

PlayerWindow::~PlayerWindow() = default;

// Plays with the single delay from settings; the sound track id is stamped on every playback built
// from now on.
void PlayerWindow::play(const std::string& source, double startSeconds,
                        const CorrectionSettings& settings, int soundTrackId) {
    settings_ = settings;
    soundTrackId_ = soundTrackId;
    start(source, startSeconds);
}

void PlayerWindow::play(const std::string& source, double startSeconds, const SyncMap& map,
                        int soundTrackId) {
    // takeMap may keep no map at all, putting its single delay into settings_ instead.
    takeMap(map);
    soundTrackId_ = soundTrackId;
    start(source, startSeconds);
}

void PlayerWindow::start(const std::string& source, double startSeconds) {
    // Until the player reports a position, startSeconds_ stands for the picture time, so a map's
    // delay is chosen for where playback begins.
    startSeconds_ = startSeconds;
    playback_ = correctedPlayback();
    player_->open(source, startSeconds, playback_);
    clock_->start();
    showState();
}

void PlayerWindow::audition(const std::string& source, double startSeconds,
                            const SoundReplacement& replacement, const QString& heard,
                            int soundTrackId) {
    // While audition_ is set, correctedPlayback returns this recording playback unchanged, and
    // nudge and jumpHere refuse.
    audition_ = PlaybackWithRecording(replacement);
    audition_->soundTrackId = soundTrackId;
    // An empty text falls back to a stock description of what is heard.
    auditionWords_ =
        heard.isEmpty() ? QStringLiteral("Playing the video with the recording's sound") : heard;
    for (QWidget* moving : std::initializer_list<QWidget*>{
             moveSoundLabel_, earlierTenthButton, earlierHundredthButton, laterHundredthButton,
             laterTenthButton, jumpHereButton, undoJumpButton, jumpsLabel, useButton}) {
        moving->hide();
    }
    compareButton->setToolTip(
        QStringLiteral("Switch between the video's own sound and the recording (A)"));
    // Default settings: correctedPlayback does not read them while audition_ is set.
    play(source, startSeconds, CorrectionSettings());
}

// Audition first, then a map evaluated at the current picture time, then the single delay; the
// sound track id is stamped on the last two, while audition() set the recording's own.
PlaybackCorrection PlayerWindow::correctedPlayback() const {
    if (audition_) {
        return *audition_;
    }
    PlaybackCorrection playback =
        map_ ? PlaybackForMap(*map_, pictureTime()) : PlaybackFor(settings_);
    playback.soundTrackId = soundTrackId_;
    return playback;
}

double PlayerWindow::pictureTime() const {
    const std::optional<double> position = player_->position();
    // Divides by the scale of playback_ as it stands, the playback the position was measured in;
    // correctedPlayback reads it before playback_ is replaced.
    return position ? std::max(0.0, *position / playback_.pictureScale) : startSeconds_;
}

void PlayerWindow::takeMap(const SyncMap& map) {
    // A value here means the map comes down to one delay: then no map is kept and that delay goes
    // into settings_.
    const std::optional<double> shift = MapAsShift(map);
    if (!shift) {
        map_ = map;
        return;
    }
    map_.reset();
    // Every jump taken back, unmoved: the delay stays as it was written.
    if (*shift != SoundShift(settings_)) {
        ApplySoundShift(*shift, settings_);
    }
}

bool PlayerWindow::stretched() const {
    // A map in force never counts as stretched; otherwise either percentage away from 100 does.
    return !map_ && (settings_.tempoPercent != 100 || settings_.motionPercent != 100);
}

// Every action on the player passes through here: after done() has reset player_ nothing runs, and
// a PlayerError closes the window through fail() instead of leaving the slot; other exception
// types are not caught.
template <typename Action>
void PlayerWindow::safely(Action action) {
    if (!player_) {
        return;  // closed: nothing plays any more
    }
    try {
        action();
    } catch (const PlayerError& error) {
        fail(error.what());
    }
}

void PlayerWindow::fail(const std::string& reason) {
    // The reason is prefixed and ended with a full stop; rejecting then runs done(), which drops
    // the player.
    failure_ = QStringLiteral("The player cannot play this file: ") + FromEncoderText(reason) +
               QLatin1Char('.');
    reject();
}

void PlayerWindow::nudge(double step) {
    if (audition_) {
        return;  // the recording is heard where it was measured to lie
    }
    safely([&] {
        if (map_) {
            // With a map, only the piece at the current picture is nudged; the result goes back
            // through takeMap, so it may come down to a plain delay.
            takeMap(MapNudgedAt(*map_, pictureTime(), step));
        } else {
            ApplySoundShift(NudgedShift(SoundShift(settings_), step), settings_);
        }
        playCorrected();
    });
}

void PlayerWindow::jumpHere() {
    if (audition_ || stretched()) {
        return;
    }
    safely([this] {
        if (!player_->position()) {
            return;  // no picture yet to jump at
        }
        // Without a map, the single delay becomes a one-piece map from 0 holding the negated
        // SoundShift: a shift of 0.25 gives {{0, -0.25}}, which is then split at the picture time.
        const SyncMap whole = map_ ? *map_ : SyncMap{{{0, -SoundShift(settings_)}}};
        takeMap(MapSplitAt(whole, pictureTime()));
        playCorrected();
    });
}

void PlayerWindow::undoJump() {
    if (!map_) {
        return;
    }
    safely([this] {
        // The result goes back through takeMap, so taking back the last jump may leave a plain
        // delay in settings_.
        takeMap(MapWithoutJumpNearest(*map_, pictureTime()));
        playCorrected();
    });
}

void PlayerWindow::playCorrected() {
    // A change is heard at once: the correction plays.
    corrected_ = true;
    playback_ = correctedPlayback();
    player_->change(playback_);
    showState();
}

void PlayerWindow::followMap() {
    // Acts only while a map plays corrected and a picture has been shown.
    if (!map_ || !corrected_ || !player_->position()) {
        return;
    }
    if (const std::optional<double> due = MapDelayDue(*map_, pictureTime(), playback_.soundDelay)) {
        // When MapDelayDue yields a delay, it becomes the playing one; DelayChangeLeaps decides
        // whether the player is also sent to its own position with the change, or gets no position
        // at all.
        const bool leaps = DelayChangeLeaps(playback_.soundDelay, *due);
        playback_.soundDelay = *due;
        player_->change(playback_, leaps ? player_->position() : std::nullopt);
    }
}

void PlayerWindow::seekPlayerTo(double seconds) {
    if (map_ && corrected_) {
        // seconds is on the player's clock: with a map, the delay of the piece at the target's
        // source time is set before the jump, so 15 s with scale 1.25 takes the delay at 12 s.
        playback_.soundDelay = PlaybackForMap(*map_, seconds / playback_.pictureScale).soundDelay;
    }
    player_->change(playback_, seconds);
}

void PlayerWindow::compare() {
    safely([this] {
        corrected_ = !corrected_;
        // The file as it is, the same sound track uncorrected.
        PlaybackCorrection asItIs;
        asItIs.soundTrackId = soundTrackId_;
        // settings_ and map_ are not touched, so switching back restores the same correction.
        playback_ = corrected_ ? correctedPlayback() : asItIs;
        player_->change(playback_);
        showState();
    });
}

void PlayerWindow::seekToSlider() {
    // Source hundredths times pictureScale give the player's clock: value 1234 with pictureScale
    // 1.25 seeks to 15.425 s.
    safely([this] { seekPlayerTo(seekSlider->value() / 100.0 * playback_.pictureScale); });
}

void PlayerWindow::togglePause() {
    safely([this] {
        player_->setPaused(!player_->paused());
        showState();
    });
}

void PlayerWindow::jumpBack() {
    safely([this] {
        if (const std::optional<double> position = player_->position()) {
            // Five seconds back on the player's clock, never below 0, through seekPlayerTo so that
            // a map's delay is set for where it lands; nothing happens before the first picture.
            seekPlayerTo(std::max(0.0, *position - kJumpBackSeconds));
        }
    });
}

void PlayerWindow::stepFrame(bool forward) {
    // Ignored while playing; showPlayerState also disables the frame buttons then.
    safely([&] {
        if (player_->paused()) {
            player_->stepFrame(forward);
        }
    });
}

void PlayerWindow::takePlayerEvents() {
    safely([this] {
        for (const PlayerEvent& event : player_->takeEvents()) {
            if (event.kind == PlayerEvent::Kind::Failed) {
                // fail() leads through done() to player_ being reset, so the loop must stop here.
                fail(event.reason);
                return;
            }
            if (event.kind == PlayerEvent::Kind::Restarted) {
                noSoundLabel->setVisible(player_->soundOutputMissing());
                followMap();  // after a seek, the lateness of where it landed
            }
        }
    });
}

void PlayerWindow::showState() {
    safely([this] { showPlayerState(); });
}

void PlayerWindow::showPlayerState() {
    followMap();
    // The picture's time in the source, as the main window's slider counts it; none before the
    // first picture. Where the sound outlasts a sped-up picture, the player's clock runs on with
    // the sound while the last picture stays: the time stays at the end with it.
    const std::optional<double> length = player_->length();
    if (length) {
        // Floored to hundredths: a length of 83.456 s gives a slider maximum of 8345 and the label
        // "/ " with the time code of 83.45 s.
        seekSlider->setMaximumPosition(static_cast<int>(std::floor(*length * 100)));
        lengthLabel->setText(QStringLiteral("/ ") +
                             FromEncoderText(SecondsToTimeCode(std::floor(*length * 100) / 100)));
    }
    if (const std::optional<double> position = player_->position()) {
        // Clamped at both ends: position 90 s with scale 1 and length 83.45 s shows 83.45 s, and
        // an unknown length sets no upper limit.
        const double sourceSeconds =
            std::min(std::max(0.0, *position / playback_.pictureScale),
                     length.value_or(std::numeric_limits<double>::infinity()));
        timeLabel->setText(
            FromEncoderText(SecondsToTimeCode(std::floor(sourceSeconds * 100) / 100)));
        // Left alone while the user drags it, so the refresh does not pull the handle away.
        if (!seekSlider->isSliderDown()) {
            seekSlider->setPosition(static_cast<int>(std::floor(sourceSeconds * 100)));
        }
    }
    if (!corrected_) {
        versionLabel->setText(QStringLiteral("Playing the file as it is"));
    } else if (audition_) {
        versionLabel->setText(auditionWords_);
    } else {
        versionLabel->setText(QStringLiteral("Playing the file as corrected"));
    }
    // While auditioning, the correction line keeps whatever text it had.
    if (!audition_) {
        correctionLabel->setText(FromEncoderText(map_ ? MapShiftWords(*map_, pictureTime())
                                                      : SoundShiftWords(SoundShift(settings_))));
    }
    // One jump fewer than pieces: a three-piece map shows "2 jumps", and without a map the label
    // is empty.
    const std::size_t jumps = map_ ? map_->pieces.size() - 1 : 0;
    jumpsLabel->setText(jumps == 0 ? QString()
                        : jumps == 1
                            ? QStringLiteral("1 jump")
                            : QStringLiteral("%1 jumps").arg(static_cast<qulonglong>(jumps)));
    jumpHereButton->setEnabled(!stretched());
    jumpHereButton->setToolTip(stretched() ? kNoJumpTip : kJumpTip);
    undoJumpButton->setEnabled(jumps > 0);
    useButton->setToolTip(map_ ? kUseMapTip : kUseDelayTip);
    const bool paused = player_->paused();
    pauseButton->setText(paused ? QStringLiteral("Play") : QStringLiteral("Pause"));
    frameBackButton->setEnabled(paused);
    frameForwardButton->setEnabled(paused);
}

// However the window closes, playback ends here and then.
void PlayerWindow::done(int result) {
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
void PlayerWindow::keyPressEvent(QKeyEvent* event) {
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
        case Qt::Key_J:
            jumpHere();
            break;
        case Qt::Key_U:
            undoJump();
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
