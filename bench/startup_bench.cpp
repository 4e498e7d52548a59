// Start-up: from starting the program to its main window on screen, alternating with a bare Qt
// program that shows an empty window (what any Qt window costs on this machine). Both run as
// processes of their own: this program again, told which one to be.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/startup.h"
#include "support/bench_support.h"

namespace {

// Shows the window, and ends the program as soon as it is on screen.
int showAndEnd(QWidget& window) {
    window.show();
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvanta;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 2 && std::strcmp(argv[1], "orvanta") == 0) {
        QApplication app(argc, argv);
        std::optional<ProgramWindows> windows = StartOrvanta();
        return windows ? showAndEnd(*windows->main) : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0) {
        QApplication app(argc, argv);
        QWidget window;
        window.resize(583, 454);
        return showAndEnd(window);
    }
    if (!bench::EncoderFolderIsSet()) {
        return 2;
    }
    const std::string self = argv[0];
    const bench::Comparison startup = bench::CompareAlternating(
        7,
        [&] {
            return bench::RunBare({self, "orvanta"}) == 0;
        },
        [&] {
            return bench::RunBare({self, "bare"}) == 0;
        });
    bench::PrintRow("Start-up to the main window, against an empty Qt window",
                    bench::Format("%.3f s against %.3f s", startup.ours, startup.baseline),
                    "under 1 s", startup.ours < 1.0);
    return 0;
}
