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
#include "ui/file_dialog.h"
#include "ui/gauge.h"
#include "ui/message_box.h"
#include "ui/p_about.h"
#include "ui/p_main.h"
#include "ui/p_player.h"
#include "ui/p_progress.h"
#include "ui/player_picture.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER CLIP\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QString clip = QString::fromLocal8Bit(argv[2]);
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
    orvanta::Tmain& main = *windows->main;
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::fprintf(stderr, "the main window did not appear\n");
        return 1;
    }
    main.loadvideofile(clip);
    save(&main, "main-window.png");

    windows->about->show();
    if (!QTest::qWaitForWindowExposed(windows->about.get())) {
        std::fprintf(stderr, "the about box did not appear\n");
        return 1;
    }
    save(windows->about.get(), "about-box.png");
    windows->about->hide();

    // The player, with the sound moved 0.4 s earlier by its keys.
    main.PlayerOutputs = {{"ao", "null"}};
    QTimer::singleShot(0, &main, [&] {
        auto* player = main.findChild<orvanta::Tplayer*>();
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
    main.btn_play->click();

    // A job: answer the save dialog and the boxes, and take the dialog's picture halfway.
    orvanta::SetFileDialogHandler([&output](const orvanta::FileDialogRequest&) {
        return std::optional(QStringList{output.filePath(QStringLiteral("tour-output.mp4"))});
    });
    orvanta::SetBoxHandler([](const orvanta::BoxRequest&) { return orvanta::BoxAnswer::Yes; });
    orvanta::Tprogress& progress = *windows->progress;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (progress.jobRunning() && progress.Gauge1->value() >= 30) {
            poll.stop();
            save(&progress, "progress-dialog.png");
            progress.Button1->click();
        }
    });
    poll.start(50);
    main.BitBtn1->click();
    QFile::remove(output.filePath(QStringLiteral("tour-output.mp4")));
    return 0;
}
