#pragma once

#include <QDialog>
#include <optional>

#include "job/safe_output.h"

class QLabel;
class QPushButton;
class QTimer;

namespace orvanta {

class Gauge;
class Tmain;

// The modal dialog in which a correction job runs: a gauge, a status line and Cancel. It reads the
// job from the main window (JobCommandLine, TestFixMode, CancelRequested, MediaInfo) and reports
// the outcome; the file the job writes only replaces the target when the job succeeded.
class Tprogress : public QDialog {
    Q_OBJECT

public:
    explicit Tprogress(Tmain* main);

    Gauge* Gauge1;
    QPushButton* Button1;  // "Cancel"
    QTimer* timer_do;      // starts the job just after the dialog has appeared
    QLabel* Label1;        // status line

    // Shows the dialog modally and runs the job into `output`; returns when it has closed.
    void runJob(SafeOutput output);

    bool jobRunning() const { return jobRunning_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Button1Click();
    void timer_doTimer();
    void finishJob(bool succeeded, const QString& failureText);
    void showFailure(const QString& failureText);

    Tmain* main_;
    std::optional<SafeOutput> output_;
    bool jobRunning_ = false;
};

}  // namespace orvanta
