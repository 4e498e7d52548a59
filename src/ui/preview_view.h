#pragma once

#include <QImage>
#include <QWidget>

namespace orvanta {

// The preview picture: shows a bitmap scaled to fit with its proportions kept, accepts files
// dropped from the file manager (nothing else in the main window does), and reports mouse presses
// so that the window can be dragged by it.
class PreviewView : public QWidget {
    Q_OBJECT

public:
    explicit PreviewView(QWidget* parent = nullptr);

    // Loads the picture from a file; an unreadable file leaves an empty picture.
    void loadFromFile(const QString& path);
    const QImage& picture() const { return picture_; }

signals:
    // Local files in the order of the drop.
    void filesDropped(const QStringList& paths);
    void mousePressed(const QMouseEvent& press);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

}  // namespace orvanta
