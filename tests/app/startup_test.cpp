/*
 * Tests StartOrvanta with a fake encoder in a temporary folder. The tests check that a file dialog
 * writes no settings, and that the splash stays up while the main, about and progress windows are
 * created. They also check that a missing or unrecognised encoder raises one message box and
 * leaves no window. Two helpers scan Qt's top-level widgets for a visible splash screen or for any
 * main window. Message boxes are caught by a handler set with SetBoxHandler and cleared again
 * after the start.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <filesystem>

#include "app/splash_screen.h"
#include "support/encoder_folder.h"
#include "support/test_platform.h"
#include "ui/application_title.h"
#include "ui/message_box.h"

namespace orvanta {
namespace {

using testing::EncoderFolder;

bool splashVisible() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<SplashScreen*>(window) != nullptr && window->isVisible()) {
            return true;
        }
    }
    return false;
}

bool anyMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainWindow*>(window) != nullptr) {
            return true;
        }
    }
    return false;
}

// The program keeps nothing between runs: not even the file dialog's history.
TEST(Startup, FileDialogsLeaveNothingInTheUsersSettings) {
    // Qt's settings are pointed at an empty temporary folder, so anything written would show up
    // there.
    const std::filesystem::path config = testing::MakeTemporaryFolder("orvanta-config");
    testing::SetEnvironment("XDG_CONFIG_HOME", config.string());
    EncoderFolder folder;
    folder.useFakeEncoder("out ffmpeg version 5.1\\n\n");
    std::optional<ProgramWindows> windows = StartOrvanta();
    ASSERT_TRUE(windows);
    {
        // The dialog lives only in this block, so whatever it saves when destroyed is written
        // before the checks below.
        QFileDialog dialog(windows->main.get());
        dialog.setDirectory(QString::fromStdString(folder.root().string()));
    }
    EXPECT_FALSE(std::filesystem::exists(config / "QtProject.conf"));
    EXPECT_TRUE(std::filesystem::is_empty(config));
    std::filesystem::remove_all(config);
}

TEST(Startup, CreatesMainAboutAndProgressInOrderWhileTheSplashStays) {
    EncoderFolder folder;
    folder.useFakeEncoder("out ffmpeg version 5.1\\n\nhang\n");
    QStringList steps;
    // Each reported step is recorded with a note of whether the splash was visible at that moment.
    std::optional<ProgramWindows> windows = StartOrvanta(
        [&steps](const QString& step) { steps << step + (splashVisible() ? " (splash up)" : ""); });
    ASSERT_TRUE(windows);
    EXPECT_EQ(steps, QStringList({"splash shown (splash up)", "encoder checked (splash up)",
                                  "MainWindow created (splash up)", "AboutBox created (splash up)",
                                  "ProgressDialog created (splash up)", "splash closed"}));
    EXPECT_EQ(ApplicationTitle(), "Orvanta");
    // Qt would append its display name to every window title: it stays unset.
    EXPECT_EQ(QApplication::applicationDisplayName(), QApplication::applicationName());
    EXPECT_EQ(windows->main->windowTitle(), "Orvanta " ORVANTA_VERSION);
    EXPECT_EQ(windows->main->clientArea()->size(), QSize(481, 434));
    EXPECT_FALSE(windows->about->isVisible());
    EXPECT_FALSE(windows->progress->isVisible());
}

TEST(Startup, MissingEncoderReportsItsCodeOverTheSplashAndCreatesNoWindow) {
    EncoderFolder folder;  // no client.exe
    std::vector<BoxRequest> boxes;
    bool splashUpDuringBox = false;
    SetBoxHandler([&](const BoxRequest& request) {
        boxes.push_back(request);
        // Recorded inside the handler, to show that the box appeared while the splash was still
        // up.
        splashUpDuringBox = splashVisible();
        return BoxAnswer::Ok;
    });
    const std::optional<ProgramWindows> windows = StartOrvanta();
    // Cleared right after the start, before any assertion can end the test with the handler still
    // set.
    SetBoxHandler({});
    EXPECT_FALSE(windows);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Client program error! 002");
    EXPECT_EQ(boxes[0].title, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(boxes[0].icon, BoxIcon::None);
    EXPECT_EQ(boxes[0].buttons, BoxButtons::Ok);
    EXPECT_TRUE(splashUpDuringBox);
    EXPECT_FALSE(splashVisible());
    EXPECT_FALSE(anyMainWindow());
}

TEST(Startup, EncoderWithoutBannerGivesAnEmptyCode) {
    EncoderFolder folder;
    folder.useFakeEncoder("out not an encoder\\n\n");
    QString text;
    SetBoxHandler([&](const BoxRequest& request) {
        text = request.text;
        return BoxAnswer::Ok;
    });
    EXPECT_FALSE(StartOrvanta());
    SetBoxHandler({});
    // The message then carries no code after its fixed text.
    EXPECT_EQ(text, "Client program error! ");
}

}  // namespace
}  // namespace orvanta
