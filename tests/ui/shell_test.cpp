// The main window's menu, help, about box, window moving and ending.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "support/main_window_controls.h"
#include "support/qt_printers.h"
#include "ui/about_box.h"
#include "ui/desktop_services.h"
#include "ui/help_page.h"
#include "ui/main_window.h"

namespace orvanta {
namespace {

// Fixture giving each test a fresh main window with the about box attached, in which opening an
// address or moving a window is recorded in `opened` or `moved` instead of carried out.
class Shell : public ::testing::Test {
protected:
    Shell() {
        // Both handlers capture `this`, so the destructor resets them to empty; otherwise a later
        // call would reach a fixture that no longer exists.
        SetOpenAddressHandler([this](const QString& address) { opened << address; });
        SetWindowMoveHandler([this](QWidget* window) { moved.push_back(window); });
        window.setAboutBox(&about);
    }
    ~Shell() override {
        SetOpenAddressHandler({});
        SetWindowMoveHandler({});
    }

    // Members are built in declaration order, so the window exists before `ui` binds to it and
    // before `about` takes it as parent; `about` is destroyed first and leaves the window's
    // children, so the window never deletes it a second time.
    MainWindow window;
    testing::MainWindowControls ui{window};
    AboutBox about{&window};
    QStringList opened;
    std::vector<QWidget*> moved;
};

// Each top-level menu becomes "[title]" and each item becomes its text, or "-" for a separator,
// then a space and its shortcut, so an item without a shortcut ends in a space; the expected list
// checks the order, the separators and that only Help Contents carries F1.
TEST_F(Shell, MenuHoldsTheItemsInOrder) {
    QStringList items;
    for (QAction* menu : window.menuBar()->actions()) {
        items << "[" + menu->text() + "]";
        for (QAction* item : menu->menu()->actions()) {
            items << (item->isSeparator() ? "-" : item->text()) + " " + item->shortcut().toString();
        }
    }
    EXPECT_EQ(items,
              QStringList({"[ File ]", "Load File ", "- ", "Exit ", "[ Help ]", "Help Contents  F1",
                           "- ", "About ", "[ Sound ]", "Replace the Sound from a Recording... ",
                           "Add a Sound Track from Another Version... "}));
}

// The action is triggered before the window is shown, then F1 goes to the client area once the
// window is active, because a key click only reaches a shortcut in an active window; two equal
// addresses show that both ways open one page, a local file holding the product name.
TEST_F(Shell, HelpOpensTheShippedHelpPageFromTheMenuAndF1) {
    ui.helpContentsAction->trigger();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.clientArea(), Qt::Key_F1);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], opened[1]);
    const QUrl page(opened[0]);
    ASSERT_TRUE(page.isLocalFile()) << opened[0].toStdString();
    QFile file(page.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Orvanta"));
}

// HelpPageAddress is given a program folder: "portable" finds help beside it, "usr/bin" finds
// share/orvanta/help under its parent, and "usr" has neither, so the web page is used; the pages
// are created empty because only their existence matters.
TEST(HelpPage, IsFoundBesideTheProgramOrInTheInstalledDataFolder) {
    QTemporaryDir root;
    const QDir top(root.path());
    top.mkpath(QStringLiteral("portable/help"));
    top.mkpath(QStringLiteral("usr/bin"));
    top.mkpath(QStringLiteral("usr/share/orvanta/help"));
    for (const QString& page : {QStringLiteral("portable/help/orvanta.htm"),
                                QStringLiteral("usr/share/orvanta/help/orvanta.htm")}) {
        QFile file(top.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(
        HelpPageAddress(top.filePath(QStringLiteral("portable"))),
        QUrl::fromLocalFile(top.filePath(QStringLiteral("portable/help/orvanta.htm"))).toString());
    EXPECT_EQ(
        HelpPageAddress(top.filePath(QStringLiteral("usr/bin"))),
        QUrl::fromLocalFile(top.filePath(QStringLiteral("usr/share/orvanta/help/orvanta.htm")))
            .toString());
    // Nothing shipped: the maker's page.
    EXPECT_EQ(HelpPageAddress(top.filePath(QStringLiteral("usr"))),
              "http://orvanta.example/onlinehelp/orvanta.htm");
}

// The two clicks must open the site first and the mail link second.
TEST_F(Shell, AboutBoxLinksOpenTheSiteAndANewMessage) {
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.productLabel->text(), "Orvanta");
    QTest::mouseClick(about.siteLabel, Qt::LeftButton);
    QTest::mouseClick(about.supportLabel, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({"http://orvanta.example", "mailto:support@orvanta.example"}));
}

// The about action shows the box modally, so the Return key is queued on a zero-delay timer that
// runs inside the box's own event loop; without it trigger() would not return.
TEST_F(Shell, EnterClosesTheAboutBox) {
    QTimer::singleShot(0, &about, [this] {
        ASSERT_TRUE(about.isVisible());
        QTest::keyClick(&about, Qt::Key_Return);
    });
    ui.aboutAction->trigger();  // modal: returns once the box is closed
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(about.okButton->isDefault());
}

// Right and middle presses on free parts of the client area and a left press on the preview each
// report the main window once; presses on every label and on the fix button report nothing.
TEST_F(Shell, AnyButtonOnTheFreeSurfaceOrThePictureMovesTheWindowButNotOnALabel) {
    QTest::mousePress(window.clientArea(), Qt::RightButton, Qt::NoModifier, QPoint(300, 450 - 30));
    QTest::mousePress(window.clientArea(), Qt::MiddleButton, Qt::NoModifier, QPoint(20, 300));
    QTest::mousePress(reinterpret_cast<QWidget*>(ui.previewView), Qt::LeftButton);
    EXPECT_EQ(moved, std::vector<QWidget*>({&window, &window, &window}));

    moved.clear();
    for (QLabel* label : window.clientArea()->findChildren<QLabel*>()) {
        QTest::mousePress(label, Qt::LeftButton);
    }
    QTest::mousePress(ui.fixButton, Qt::RightButton);
    EXPECT_TRUE(moved.empty());
}

// Exit is triggered from a timer so that it runs inside exec(); if it asked a question or failed
// to close the window, only the five-second quit would end the loop and lastWindowClosed would
// stay false.
TEST_F(Shell, ExitEndsTheEventLoopWithoutAQuestion) {
    window.show();
    bool lastWindowClosed = false;
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&] { lastWindowClosed = true; });
    QTimer::singleShot(0, &window, [this] { ui.exitAction->trigger(); });
    QTimer::singleShot(5000, qApp, &QCoreApplication::quit);  // a safety net, not the answer
    QApplication::exec();
    EXPECT_TRUE(lastWindowClosed);
    EXPECT_FALSE(window.isVisible());
}

// Equal minimum and maximum sizes make the frame fixed; the frame's centre may lie at most two
// pixels, counted as a Manhattan distance, from the centre of the screen's available area.
TEST_F(Shell, FrameHasItsFixedSizeAndTitle) {
    window.show();
    EXPECT_EQ(window.windowTitle(), "Orvanta " ORVANTA_VERSION);
    EXPECT_EQ(window.clientArea()->size(), QSize(481, 434));
    EXPECT_EQ(window.clientArea()->y(), window.menuBar()->height());
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    const QPoint offCentre =
        window.frameGeometry().center() - window.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
}

}  // namespace
}  // namespace orvanta
