#include "ui/progress_dialog.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "job/progress_estimate.h"
#include "platform/stop_signals.h"
#include "ui/core_crossing.h"
#include "ui/error_report.h"
#include "ui/gauge.h"
#include "ui/message_box.h"
#include "ui/program_font.h"

namespace orvanta {

ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("progress"));
    // No title text and no title-bar buttons: the job is left only through Cancel.
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(ProgramFont());
    setFixedSize(351, 96);

    gauge = new Gauge(this);
    gauge->setGeometry(14, 35, 325, 19);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setGeometry(138, 60, 89, 28);
    connect(cancelButton, &QPushButton::clicked, this, &ProgressDialog::onCancelClicked);
    jobStartTimer = new QTimer(this);
    jobStartTimer->setInterval(2);
    connect(jobStartTimer, &QTimer::timeout, this, &ProgressDialog::startJob);
    statusLabel = new QLabel(this);
    statusLabel->setGeometry(14, 9, 325, 20);
    // Right of the status line's text, which keeps its place.
    timesLabel = new QLabel(this);
    timesLabel->setObjectName(QStringLiteral("timesLabel"));
    timesLabel->setGeometry(14, 9, 325, 20);
    timesLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

JobResult ProgressDialog::runJob(JobRequest request) {
    request_.emplace(std::move(request));
    statusLabel->clear();
    gauge->setProgress(0);
    timesLabel->clear();  // the last job's figures go; the job's own come when it starts
    cancelRequested_ = false;
    result_ = JobResult();
    jobStarted_ = false;
    exec();
    jobStartTimer->stop();  // closed before the job began: it must not begin now
    request_.reset();       // a job that never started leaves nothing behind either
    return result_;
}

// One job per showing: a show event while it runs (the dialog restored after being minimised)
// starts nothing.
void ProgressDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!jobStarted_) {
        jobStarted_ = true;
        jobStartTimer->start();
    }
}

void ProgressDialog::onCancelClicked() {
    cancelRequested_ = true;
    // While the encoder runs the dialog stays: the job closes it once the encoder is gone.
    if (!jobRunning_) {
        QDialog::reject();
    }
}

// Escape and the window's close request do what Cancel does.
void ProgressDialog::reject() {
    onCancelClicked();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (jobRunning_) {
        cancelRequested_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ProgressDialog::startJob() {
    jobStartTimer->stop();  // first, so the job cannot start again from its own message processing
    if (!request_) {
        QDialog::reject();  // shown without a job
        return;
    }
    jobRunning_ = true;
    const std::string source = request_->sourcePath;
    const double expectedSeconds = request_->expectedSeconds;
    QElapsedTimer started;
    started.start();
    timesLabel->setText(FromEncoderText(JobTimesText(0, expectedSeconds, 0)));
    try {
        result_ = RunCorrectionJob(
            std::move(*request_),
            [&](const JobProgress& progress) {
                gauge->setProgress(progress.gauge);
                statusLabel->setText(FromEncoderText(progress.status));
                timesLabel->setText(FromEncoderText(
                    JobTimesText(progress.seconds, expectedSeconds, started.elapsed() / 1000.0)));
            },
            [this] { return cancelRequested_ || StopRequested(); }, PumpEvents);
    } catch (const std::exception& error) {
        jobRunning_ = false;
        ReportUnexpectedError(this, error);
        QDialog::reject();
        return;
    }
    jobRunning_ = false;
    if (result_.verdict == JobVerdict::Failed && !cancelRequested_ && !StopRequested()) {
        ShowBox({this, FromEncoderText(JobFailureMessage(source, result_.failureText)),
                 QStringLiteral("Error!"), BoxIcon::Error, BoxButtons::Ok});
    }
    QDialog::reject();
}

}  // namespace orvanta
