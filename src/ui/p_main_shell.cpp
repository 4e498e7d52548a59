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

#include "ui/desktop_services.h"
#include "ui/error_report.h"
#include "ui/help_page.h"
#include "ui/message_box.h"
#include "ui/p_about.h"
#include "ui/p_main.h"
#include "ui/preview_view.h"

namespace orvanta {

void Tmain::buildMenu() {
    File1 = menuBar()->addMenu(QStringLiteral(" File "));
    loadvideo = File1->addAction(QStringLiteral("Load File"), this,
                                 Guarded(this, [this] { loadvideoClick(); }));
    N3 = File1->addSeparator();
    Exit1 = File1->addAction(QStringLiteral("Exit"), this, &Tmain::Exit1Click);

    Help1 = menuBar()->addMenu(QStringLiteral(" Help "));
    HelpContents1 = Help1->addAction(QStringLiteral("Help Contents "), this,
                                     Guarded(this, [this] { HelpContents1Click(); }));
    HelpContents1->setShortcut(QKeySequence(Qt::Key_F1));
    HelpContents1->setShortcutContext(Qt::WindowShortcut);
    N2 = Help1->addSeparator();
    About1 =
        Help1->addAction(QStringLiteral("About"), this, Guarded(this, [this] { About1Click(); }));

    Sound1 = menuBar()->addMenu(QStringLiteral(" Sound "));
    replacesound = Sound1->addAction(QStringLiteral("Replace the Sound from a Recording..."), this,
                                     Guarded(this, [this] { replacesoundClick(); }));
}

void Tmain::About1Click() {
    if (about_ != nullptr) {
        about_->exec();
    }
}

void Tmain::Exit1Click() {
    close();
}

void Tmain::HelpContents1Click() {
    const QString page = HelpPageAddress(QCoreApplication::applicationDirPath());
    if (!OpenAddress(page)) {
        // Without a browser nothing would happen at all: say where the page is.
        ShowBox({this,
                 QStringLiteral("No program is set up to show the help page:\n") +
                     QUrl(page).toDisplayString(QUrl::PreferLocalFile),
                 QStringLiteral("Help"), BoxIcon::Warning, BoxButtons::Ok});
    }
}

void Tmain::FormMouseDown(const QMouseEvent& press) {
    StartWindowMove(this, clientArea(), press);
}

void Tmain::ImageEnView1MouseDown(const QMouseEvent& press) {
    StartWindowMove(this, ImageEnView1, press);
}

// The first time it is shown, the window stands in the middle of the screen.
void Tmain::showEvent(QShowEvent* event) {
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
void Tmain::closeEvent(QCloseEvent* event) {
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

bool Tmain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == clientArea() && event->type() == QEvent::MouseButtonPress) {
        FormMouseDown(*static_cast<QMouseEvent*>(event));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace orvanta
