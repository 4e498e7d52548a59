#include "ui/cancellable_wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "ui/program_font.h"

namespace orvanta {

namespace {

// How long a wait runs before its way out is shown: the usual probe or preview ends well before.
constexpr int kCancelDelayMs = 2000;

}  // namespace

CancellableWait::CancellableWait(QWidget* window, Qt::CursorShape cursor)
    : window_(window), busy_(window, cursor) {
    delay_.setSingleShot(true);
    connect(&delay_, &QTimer::timeout, this, &CancellableWait::showCancel);
    delay_.start(kCancelDelayMs);
    qApp->installEventFilter(this);
}

CancellableWait::~CancellableWait() {
    end();
}

void CancellableWait::end() {
    delay_.stop();
    qApp->removeEventFilter(this);
    cancel_.reset();
}

bool CancellableWait::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancelled_ = true;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CancellableWait::showCancel() {
    // A window of its own: the disabled main window's children take no clicks.
    cancel_ = std::make_unique<QPushButton>(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancelWait"));
    cancel_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Shown without taking the focus, which the window gets back when the wait ends; Escape is
    // caught for the whole program meanwhile.
    cancel_->setAttribute(Qt::WA_ShowWithoutActivating);
    cancel_->setFont(ProgramFont());
    cancel_->resize(89, 28);
    const QPoint bottomCentre = window_->mapToGlobal(QPoint(
        (window_->width() - cancel_->width()) / 2, window_->height() - cancel_->height() - 12));
    cancel_->move(bottomCentre);
    connect(cancel_.get(), &QPushButton::clicked, this, [this] { cancelled_ = true; });
    cancel_->show();
}

}  // namespace orvanta
