#pragma once

#include <QMainWindow>

#include "media/media_info.h"

class QFrame;
class QLabel;
class QPushButton;

namespace orvanta {

class PositionSlider;
class PreviewView;

// The main window: one fixed-size frame whose client area holds every control at its place. It
// gathers what the user chooses, calls the core, and shows the results.
class Tmain : public QMainWindow {
    Q_OBJECT

public:
    explicit Tmain(QWidget* parent = nullptr);

    // The client area below the menu bar, 481 x 434 pixels; controls are placed on it.
    QWidget* clientArea() const { return client_; }

    // What the probe learnt about the loaded source; empty FileName while none is loaded.
    Tffinfo MediaInfo;

    // The controls, by the names the rest of the program knows them by.
    QPushButton* BitBtn2;  // "Load Video File..."
    QLabel* Label1;        // the loaded file's path
    QFrame* Panel1;
    PreviewView* ImageEnView1;
    PositionSlider* slider;

    // Open dialog, then loadvideofile on the first file chosen.
    void loadvideoClick();
    // Loads files dropped on the preview, one after another; an unexpected error ends the drop.
    void dragFiles(const QStringList& paths);
    // Probes the file (a second time when the first fails), records it and shows its middle
    // frame. Unexpected errors (a malformed duration, an unusable frame size) pass on to the
    // caller.
    void loadvideofile(const QString& path);
    // Shows the frame at the slider's position, when a file is loaded. Unexpected errors pass on.
    void sliderChanged();

    // "preview.bmp" beside the executable; every preview rewrites it.
    static QString PreviewBitmapPath();

private:
    void buildSourceControls();

    QWidget* client_;
};

}  // namespace orvanta
