/*
 * Builds and refreshes the track panel. The constructor places a bold heading, the subtitles box
 * and an empty scroll area at fixed positions, then hides the frame. showTracks rebuilds the rows
 * from a MediaInfo: a ticked check box for each sound track and an indented label for each
 * subtitle track. It sizes the frame to at most eight rows and shows it. Each tick's toggle
 * re-evaluates whether the subtitles box is enabled and emits ticksChanged, and ticks() and
 * tabChain() both read the one soundTicks_ list, which keeps the file's track order.
 */
#include "ui/track_list.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "media/track_label.h"
#include "ui/core_crossing.h"

namespace orvanta {

namespace {

constexpr int kWidth = 470;
constexpr int kHeadingHeight = 22;
constexpr int kRowHeight = 20;
// Rows shown before the list scrolls: enough for a film's usual sound and subtitle tracks, and
// the window, this much taller, still fits a screen 768 pixels high.
constexpr int kMostRowsShown = 8;
// The subtitle rows stand under the sound tracks' labels, past the ticks' boxes.
constexpr int kSubtitleIndent = 20;

// Makes object names such as soundTrack2Check from the kind, the stream number and the control.
QString controlName(const char* kind, int number, const char* control) {
    return QStringLiteral("%1Track%2%3")
        .arg(QLatin1String(kind))
        .arg(number)
        .arg(QLatin1String(control));
}

}  // namespace

TrackList::TrackList(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    heading_ = new QLabel(QStringLiteral("Move with the correction"), this);
    heading_->setObjectName(QStringLiteral("trackListHeading"));
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    heading_->setGeometry(8, 3, 200, kHeadingHeight - 4);

    subtitlesWithPictureCheck_ =
        new QCheckBox(QStringLiteral("Keep the subtitles on the picture"), this);
    subtitlesWithPictureCheck_->setObjectName(QStringLiteral("subtitlesWithPictureCheck"));
    subtitlesWithPictureCheck_->setToolTip(
        QStringLiteral("Otherwise the subtitles keep their place against the first ticked sound "
                       "track, whose speech they time"));
    subtitlesWithPictureCheck_->setGeometry(214, 3, kWidth - 214 - 6, kHeadingHeight - 4);

    rowsArea_ = new QScrollArea(this);
    rowsArea_->setFrameStyle(QFrame::NoFrame);
    rowsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsArea_->setWidgetResizable(true);
    hide();
}

void TrackList::showTracks(const MediaInfo& info) {
    info_ = info;
    // The old ticks are dropped before their widgets are deleted along with the previous rows, so
    // no stale pointer is kept even when the list then hides.
    soundTicks_.clear();
    subtitlesWithPictureCheck_->setChecked(false);
    delete rowsArea_->takeWidget();
    // While hidden, ticks() reports nothing ticked.
    if (!OffersTrackChoice(info)) {
        hide();
        return;
    }
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int count = 0;
    for (const MediaTrack& track : info.tracks) {
        const QString label = FromEncoderText(TrackLabel(track));
        QWidget* row = nullptr;
        if (track.kind == TrackKind::Sound) {
            auto* tick = new QCheckBox(label, rows);
            tick->setObjectName(controlName("sound", track.number, "Check"));
            tick->setChecked(true);
            // Each toggle updates the subtitles box first, so its enabled state is already current
            // when ticksChanged reaches listeners.
            connect(tick, &QCheckBox::toggled, this, [this] {
                updateSubtitleChoice();
                emit ticksChanged();
            });
            soundTicks_.emplace_back(track.number, tick);
            row = tick;
        } else if (track.kind == TrackKind::Subtitles) {
            auto* name = new QLabel(label, rows);
            name->setObjectName(controlName("subtitle", track.number, "Label"));
            name->setIndent(kSubtitleIndent);
            row = name;
        } else {
            // Tracks of other kinds get no row and do not count toward the height.
            continue;
        }
        row->setFixedHeight(kRowHeight);
        row->setToolTip(label);  // a long title runs past the list's edge
        // Controls keep mouse presses to themselves, as every control of the window does.
        row->setAttribute(Qt::WA_NoMousePropagation);
        layout->addWidget(row);
        ++count;
    }
    // The stretch keeps the rows at the top of the scroll area's widget.
    layout->addStretch();
    rowsArea_->setWidget(rows);
    // With three rows the scroll area is 60 pixels and the frame is 22 + 60 + 4 = 86; from nine
    // rows on, the area stays at eight rows (160) and scrolls.
    const int shown = std::min(count, kMostRowsShown);
    rowsArea_->setGeometry(4, kHeadingHeight, kWidth - 8, shown * kRowHeight);
    resize(kWidth, kHeadingHeight + shown * kRowHeight + 4);
    // Called once after all rows exist: each tick was checked before its toggle was connected, so
    // no toggle ran during the build.
    updateSubtitleChoice();
    show();
}

TrackTicks TrackList::ticks() const {
    if (isHidden()) {
        return {};
    }
    return {tickedNumbers(), subtitlesWithPictureCheck_->isChecked()};
}

std::vector<QWidget*> TrackList::tabChain() const {
    std::vector<QWidget*> chain;
    for (const auto& [number, tick] : soundTicks_) {
        chain.push_back(tick);
    }
    chain.push_back(subtitlesWithPictureCheck_);
    return chain;
}

std::vector<int> TrackList::tickedNumbers() const {
    std::vector<int> ticked;
    for (const auto& [number, tick] : soundTicks_) {
        if (tick->isChecked()) {
            ticked.push_back(number);
        }
    }
    return ticked;
}

void TrackList::updateSubtitleChoice() {
    subtitlesWithPictureCheck_->setEnabled(SubtitleChoiceOpen(info_, tickedNumbers()));
}

}  // namespace orvanta
