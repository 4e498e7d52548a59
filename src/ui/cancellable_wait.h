#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "encoder/run_encoder.h"
#include "ui/busy_window.h"

class QWidget;

namespace orvanta {

// A wait for the encoder that the user can end. The window takes no input meanwhile; once the
// wait has lasted two seconds a small panel appears at the bottom of the window, saying what is
// awaited ("Reading holiday.mp4...") beside a "Cancel", and it, or Escape at any time, ends the
// wait: the cancel query then says yes and the runner ends the encoder.
class CancellableWait : public QObject {
    Q_OBJECT

public:
    CancellableWait(QWidget* window, Qt::CursorShape cursor, QString awaited);
    ~CancellableWait() override;

    bool cancelled() const { return cancelled_; }
    // For the encoder run: whether the user has asked to end the wait.
    CancelQuery query() const {
        return [this] { return cancelled_; };
    }
    // The encoder has ended: Escape and the "Cancel" go, so that a message shown next takes
    // Escape as usual; the window stays without input until the object goes.
    void end();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCancel();

    QWidget* window_;
    BusyWindow busy_;
    QTimer delay_;
    QString awaited_;
    std::unique_ptr<QWidget> panel_;  // the text and the "Cancel", once shown
    bool cancelled_ = false;
};

}  // namespace orvanta
