#include "cli/progress_display.h"

#include "cli/progress_line.h"
#include "media/time_code.h"
#include "platform/terminal.h"

namespace orvanta::cli {

namespace {
using Clock = std::chrono::steady_clock;
// A terminal is redrawn often enough to look live; a log gets a line about every second.
constexpr std::chrono::milliseconds kTerminalInterval{100};
constexpr std::chrono::milliseconds kPlainInterval{1000};
}  // namespace

ProgressDisplay::ProgressDisplay(std::FILE* stream, double totalSeconds)
    : stream_(stream),
      totalSeconds_(totalSeconds),
      terminal_(IsTerminal(stream)),
      started_(Clock::now()) {}

void ProgressDisplay::show(const JobProgress& progress) {
    latest_ = progress;
    if (shownAny_ && Clock::now() - lastShown_ < (terminal_ ? kTerminalInterval : kPlainInterval)) {
        skipped_ = progress;
        return;
    }
    draw(progress);
}

void ProgressDisplay::draw(const JobProgress& progress) {
    const Clock::time_point now = Clock::now();
    lastShown_ = now;
    shownAny_ = true;
    skipped_.reset();
    ProgressView view;
    view.percent = progress.gauge;
    view.timeText = progress.timeText;
    view.elapsedSeconds = std::chrono::duration<double>(now - started_).count();
    // A display made before the job knew its total takes the one its readings carry.
    if (const double total = totalSeconds_ > 0 ? totalSeconds_ : progress.totalSeconds; total > 0) {
        view.remainingSeconds = RemainingSeconds(progress.seconds / total, view.elapsedSeconds);
    }
    if (terminal_) {
        // Back to the line's start, draw, and clear what a longer earlier line left.
        std::fprintf(stream_, "\r%s\x1b[K", ProgressBarLine(view).c_str());
    } else {
        std::fprintf(stream_, "%s\n", ProgressPlainLine(view).c_str());
    }
    std::fflush(stream_);
}

void ProgressDisplay::finish(bool completed) {
    const double total = totalSeconds_ > 0 ? totalSeconds_ : latest_ ? latest_->totalSeconds : 0;
    if (completed && latest_ && latest_->gauge < 100 && total > 0) {
        JobProgress whole = *latest_;
        whole.gauge = 100;
        whole.seconds = total;
        whole.timeText = SecondsToTimeCode(total);
        draw(whole);
    } else if (skipped_) {
        draw(*skipped_);
    }
    if (terminal_ && shownAny_) {
        std::fputc('\n', stream_);
        std::fflush(stream_);
    }
}

}  // namespace orvanta::cli
