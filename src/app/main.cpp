#include <QApplication>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "platform/child_signals.h"
#include "platform/stop_signals.h"

namespace {

// Without a display Qt would abort with a long report; say what is missing in one line instead.
bool hasDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "orvanta: no display found (DISPLAY is not set); run it on a desktop, or "
                     "under a virtual one: xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    orvanta::RestoreChildSignalDefault();
    QApplication app(argc, argv);
    // The playback library refuses to start unless numbers are read and written with a "." (the
    // "C" numeric locale), and Qt has just taken the user's (a "," in most of Europe).
    std::setlocale(LC_NUMERIC, "C");
    std::optional<orvanta::ProgramWindows> windows = orvanta::StartOrvanta();
    if (!windows) {
        return 0;
    }
    windows->main->show();
    // Closing the main window ends the program, also from within a dialog's own event loop (the
    // window manager closes it while the player is open, say) or while a job is being cancelled.
    QObject::connect(windows->main.get(), &orvanta::MainWindow::closed, &app,
                     &QCoreApplication::quit);
    // SIGTERM, SIGINT and SIGHUP cancel a running job (its cancel query sees them) and then end
    // the program as the window's close would.
    orvanta::CatchStopSignals();
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &app, [] {
        if (orvanta::StopRequested()) {
            QCoreApplication::quit();
        }
    });
    stopWatch.start(100);
    return app.exec();
}
