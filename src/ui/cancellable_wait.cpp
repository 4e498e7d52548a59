#include "ui/cancellable_wait.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "ui/program_font.h"

namespace orvanta {

namespace {

// How long a wait runs before its way out is shown: the usual probe or preview ends well before.
constexpr int kCancelDelayMs = 2000;

}  // namespace

CancellableWait::CancellableWait(QWidget* window, Qt::CursorShape cursor, QString awaited)
    : window_(window), busy_(window, cursor), awaited_(std::move(awaited)) {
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
    panel_.reset();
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
    panel_ = std::make_unique<QFrame>();
    panel_->setObjectName(QStringLiteral("waitPanel"));
    panel_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    static_cast<QFrame*>(panel_.get())->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Shown without taking the focus, which the window gets back when the wait ends; Escape is
    // caught for the whole program meanwhile.
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    panel_->setFont(ProgramFont());
    auto* layout = new QHBoxLayout(panel_.get());
    auto* text = new QLabel(awaited_, panel_.get());
    text->setObjectName(QStringLiteral("waitText"));
    text->setMaximumWidth(window_->width() - 140);
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), panel_.get());
    cancel->setObjectName(QStringLiteral("cancelWait"));
    cancel->setFixedSize(89, 28);
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    panel_->adjustSize();
    const QPoint bottomCentre = window_->mapToGlobal(QPoint(
        (window_->width() - panel_->width()) / 2, window_->height() - panel_->height() - 12));
    panel_->move(bottomCentre);
    panel_->show();
}

}  // namespace orvanta
