// The main window's menu, help, about box, moving the window and ending the program.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QScreen>
#include <QUrl>

#include "ui/about_box.h"
#include "ui/desktop_services.h"
#include "ui/error_report.h"
#include "ui/help_page.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/preview_view.h"

namespace orvanta {

// The menu's items carry object names, by which tests and tools find them.
void MainWindow::buildMenu() {
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral(" File "));
    fileMenu
        ->addAction(QStringLiteral("Load File"), this, Guarded(this, [this] { onLoadClicked(); }))
        ->setObjectName(QStringLiteral("loadAction"));
    fileMenu->addSeparator();
    fileMenu->addAction(QStringLiteral("Exit"), this, &MainWindow::onExitTriggered)
        ->setObjectName(QStringLiteral("exitAction"));

    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral(" Help "));
    QAction* helpContents =
        helpMenu->addAction(QStringLiteral("Help Contents "), this,
                            Guarded(this, [this] { onHelpContentsTriggered(); }));
    helpContents->setObjectName(QStringLiteral("helpContentsAction"));
    helpContents->setShortcut(QKeySequence(Qt::Key_F1));
    helpContents->setShortcutContext(Qt::WindowShortcut);
    helpMenu->addSeparator();
    helpMenu
        ->addAction(QStringLiteral("About"), this, Guarded(this, [this] { onAboutTriggered(); }))
        ->setObjectName(QStringLiteral("aboutAction"));

    // " Sound ", after " Help ", so that nothing before it moves.
    QMenu* soundMenu = menuBar()->addMenu(QStringLiteral(" Sound "));
    replaceSoundAction =
        soundMenu->addAction(QStringLiteral("Replace the Sound from a Recording..."), this,
                             Guarded(this, [this] { onReplaceSoundClicked(); }));
    replaceSoundAction->setObjectName(QStringLiteral("replaceSoundAction"));
    // It has a video's sound to replace once one is loaded.
    replaceSoundAction->setEnabled(false);
    addSoundAction =
        soundMenu->addAction(QStringLiteral("Add a Sound Track from Another Version..."), this,
                             Guarded(this, [this] { onAddSoundClicked(); }));
    addSoundAction->setObjectName(QStringLiteral("addSoundAction"));
    // Likewise: the other version is lined up against the loaded video's sound.
    addSoundAction->setEnabled(false);
}

void MainWindow::onAboutTriggered() {
    if (about_ != nullptr) {
        about_->exec();
    }
}

void MainWindow::onExitTriggered() {
    close();
}

void MainWindow::onHelpContentsTriggered() {
    const QString page = HelpPageAddress(QCoreApplication::applicationDirPath());
    if (!OpenAddress(page)) {
        // Without a browser nothing would happen at all: say where the page is.
        ShowBox({this,
                 QStringLiteral("No program is set up to show the help page:\n") +
                     QUrl(page).toDisplayString(QUrl::PreferLocalFile),
                 QStringLiteral("Help"), BoxIcon::Warning, BoxButtons::Ok});
    }
}

void MainWindow::onSurfacePressed(const QMouseEvent& press) {
    StartWindowMove(this, clientArea(), press);
}

void MainWindow::onPreviewPressed(const QMouseEvent& press) {
    StartWindowMove(this, previewView, press);
}

// The first time it is shown, the window stands in the middle of the screen.
void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placed_) {
        return;
    }
    placed_ = true;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// Closing the main window ends the program whatever dialog is open: each open dialog is ended
// first as its own Cancel or Close ends it (the player stops, a running job is cancelled and its
// encoder ended), so that the call that opened it returns and the program can end behind it.
void MainWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog == nullptr || !dialog->isVisible()) {
            continue;
        }
        if (auto* progress = qobject_cast<QProgressDialog*>(dialog)) {
            progress->cancel();
        } else {
            dialog->reject();
        }
    }
    emit closed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == clientArea() && event->type() == QEvent::MouseButtonPress) {
        onSurfacePressed(*static_cast<QMouseEvent*>(event));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace orvanta
