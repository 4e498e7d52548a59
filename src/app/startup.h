#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/progress_dialog.h"

namespace orvanta {

// The windows that live from start-up to the end of the program, in creation order; the main
// window is destroyed last.
struct ProgramWindows {
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<AboutBox> about;
    std::unique_ptr<ProgressDialog> progress;
};

// Told each step of the start-up sequence as it is done (used by tests to watch the order).
using StartupTrace = std::function<void(const QString& step)>;

// Shows the splash, checks the encoder, and creates the windows. When the check fails it reports
// "Client program error! <code>" and answers nothing; no window but the splash was ever created.
std::optional<ProgramWindows> StartOrvanta(const StartupTrace& trace = {});

}  // namespace orvanta
