/*
 * Runs the start-up in a fixed order. The splash is painted before the encoder check so that it is
 * on screen while the check runs, and the windows are built only once the check answers. The about
 * box and the progress dialog are created as children of the main window and handed to it. The
 * splash is dropped only after all three exist.
 */
#include "app/startup.h"

#include <QApplication>
#include <QFileInfo>

#include "app/splash_screen.h"
#include "encoder/check_encoder.h"
#include "ui/application_title.h"
#include "ui/core_crossing.h"
#include "ui/message_box.h"
#include "ui/no_user_settings.h"

namespace orvanta {

std::optional<ProgramWindows> StartOrvanta(const StartupTrace& trace) {
    // A step reports its name only when a trace was given.
    const auto step = [&trace](const char* name) {
        if (trace) {
            trace(QString::fromLatin1(name));
        }
    };
    KeepNoUserSettings();

    auto splash = std::make_unique<SplashScreen>();
    splash->show();
    // The repaint and the event pass draw the splash now, before the check starts.
    splash->repaint();
    QCoreApplication::processEvents();
    step("splash shown");

    const EncoderCheck check = CheckEncoder(PumpEvents);
    step("encoder checked");
    // On a failed check, nothing but the splash and the box is ever created; the splash goes away
    // when the function returns.
    if (!check.answers) {
        // The application title is not set yet, so the box carries the program file's name. It
        // belongs to the splash so that it is never hidden behind it.
        ShowBox({splash.get(),
                 QStringLiteral("Client program error! ") + FromEncoderText(check.code),
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName(), BoxIcon::None,
                 BoxButtons::Ok});
        return std::nullopt;
    }

    SetApplicationTitle(QStringLiteral("Orvanta"));
    ProgramWindows windows;
    windows.main = std::make_unique<MainWindow>();
    step("MainWindow created");
    windows.about = std::make_unique<AboutBox>(windows.main.get());
    windows.main->setAboutBox(windows.about.get());
    step("AboutBox created");
    windows.progress = std::make_unique<ProgressDialog>(windows.main.get());
    windows.main->setProgressDialog(windows.progress.get());
    step("ProgressDialog created");
    // The splash is closed only after every window exists, so something stays on screen
    // throughout.
    splash.reset();
    step("splash closed");
    return windows;
}

}  // namespace orvanta
