/*
 * Shows one QImage centred and scaled down or up to fit, on the window colour. Drags are taken
 * only when they carry local file paths.
 */
#include "ui/preview_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

namespace orvanta {

namespace {

// Non-local URLs are skipped, and null mime data gives an empty list.
QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

}  // namespace

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(false);
}

void PreviewView::loadFromFile(const QString& path) {
    // An unreadable path gives a null image, which paints only the background.
    picture_ = QImage(path);
    update();
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (picture_.isNull()) {
        return;
    }
    // A 1920×1080 picture in a 400×300 widget becomes 400×225, with about 37 pixels of background
    // above and below.
    const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), fitted);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

void PreviewView::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void PreviewView::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

void PreviewView::mousePressEvent(QMouseEvent* event) {
    // The press is forwarded after the base class has handled it.
    QWidget::mousePressEvent(event);
    emit mousePressed(*event);
}

}  // namespace orvanta
