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
class ProgressDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProgressDialog(QWidget* parent);

    Gauge* gauge;
    QPushButton* cancelButton;  // "Cancel"
    QTimer* jobStartTimer;      // starts the job just after the dialog has appeared
    QLabel* statusLabel;        // status line
    QLabel* timesLabel;         // beside it: "of 00:01:22.00, 0:16 left"

    // Clears the gauge and the status line, shows the dialog modally and runs the job; returns
    // once it has closed. Cancel asks the job to stop, which it reads at every poll.
    JobResult runJob(JobRequest request);

    bool jobRunning() const { return jobRunning_; }
    // Whether the user cancelled the last job (by Cancel, Escape or the close request).
    bool cancelRequested() const { return cancelRequested_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void onCancelClicked();
    void startJob();

    std::optional<JobRequest> request_;
    JobResult result_;
    bool cancelRequested_ = false;
    bool jobStarted_ = false;  // in this showing
    bool jobRunning_ = false;
};

}  // namespace orvanta
