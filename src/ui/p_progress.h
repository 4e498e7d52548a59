#pragma once

#include <QDialog>
#include <optional>

#include "job/correction_job.h"

class QLabel;
class QPushButton;
class QTimer;

namespace orvanta {

class Gauge;

// The modal dialog in which a correction job runs: a gauge, a status line and Cancel. It runs
// the job it is handed, shows a failure before it closes, and returns the result.
class Tprogress : public QDialog {
    Q_OBJECT

public:
    explicit Tprogress(QWidget* parent);

    Gauge* Gauge1;
    QPushButton* Button1;  // "Cancel"
    QTimer* timer_do;      // starts the job just after the dialog has appeared
    QLabel* Label1;        // status line
    QLabel* label_times;   // beside it: "of 00:01:22.00, 0:16 left"

    // Shows the dialog modally and runs the job; returns once it has closed. Cancel sets
    // `cancelRequested`, which the job reads at every poll.
    JobResult runJob(JobRequest request, bool& cancelRequested);

    bool jobRunning() const { return jobRunning_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Button1Click();
    void timer_doTimer();

    std::optional<JobRequest> request_;
    JobResult result_;
    bool* cancelRequested_ = nullptr;
    bool jobStarted_ = false;  // in this showing
    bool jobRunning_ = false;
};

}  // namespace orvanta
