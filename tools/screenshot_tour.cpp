// Starts Orvanta as a user would, loads a clip, and saves pictures of the main window with its
// preview, the player, the progress dialog during a job, and the about box. scripts/screenshot runs
// it under a virtual display with the real ffmpeg.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/startup.h"
#include "ui/about_box.h"
#include "ui/core_crossing.h"
#include "ui/file_dialog.h"
#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/player_picture.h"
#include "ui/player_window.h"
#include "ui/progress_dialog.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER CLIP\n", argv[0]);
        return 2;
    }
    const QDir output(orvanta::FromPathBytes(argv[1]));
    const QString clip = orvanta::FromPathBytes(argv[2]);
    const auto save = [&output](QWidget* window, const char* name) {
        QTest::qWait(200);  // let it paint
        const QString path = output.filePath(QString::fromLatin1(name));
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        }
    };

    std::optional<orvanta::ProgramWindows> windows = orvanta::StartOrvanta();
    if (!windows) {
        return 1;
    }
    orvanta::MainWindow& main = *windows->main;
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::fprintf(stderr, "the main window did not appear\n");
        return 1;
    }
    main.loadVideoFile(clip);
    save(&main, "main-window.png");

    windows->about->show();
    if (!QTest::qWaitForWindowExposed(windows->about.get())) {
        std::fprintf(stderr, "the about box did not appear\n");
        return 1;
    }
    save(windows->about.get(), "about-box.png");
    windows->about->hide();

    // The player, with the sound moved 0.4 s earlier by its keys.
    main.setPlayerOutputs({{"ao", "null"}});
    QTimer::singleShot(0, &main, [&] {
        auto* player = main.findChild<orvanta::PlayerWindow*>();
        if (player == nullptr) {
            return;
        }
        if (!QTest::qWaitFor([&] { return player->picture->hasPicture(); })) {
            std::fprintf(stderr, "the player showed no picture\n");
        }
        for (int step = 0; step < 4; ++step) {
            QTest::keyClick(player, Qt::Key_Down);
        }
        save(player, "player.png");
        player->reject();
    });
    main.findChild<QPushButton*>(QStringLiteral("playButton"))->click();

    // A job: answer the save dialog and the boxes, and take the dialog's picture halfway.
    orvanta::SetFileDialogHandler([&output](const orvanta::FileDialogRequest&) {
        return std::optional(QStringList{output.filePath(QStringLiteral("tour-output.mp4"))});
    });
    orvanta::SetBoxHandler([](const orvanta::BoxRequest&) { return orvanta::BoxAnswer::Yes; });
    orvanta::ProgressDialog& progress = *windows->progress;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (progress.jobRunning() && progress.gauge->value() >= 30) {
            poll.stop();
            save(&progress, "progress-dialog.png");
            progress.cancelButton->click();
        }
    });
    poll.start(50);
    main.fix(orvanta::FixExtent::WholeVideo);
    QFile::remove(output.filePath(QStringLiteral("tour-output.mp4")));
    return 0;
}
