#include "ui/p_progress.h"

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

Tprogress::Tprogress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("progress"));
    // No title text and no title-bar buttons: the job is left only through Cancel.
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(ProgramFont());
    setFixedSize(351, 96);

    Gauge1 = new Gauge(this);
    Gauge1->setGeometry(14, 35, 325, 19);
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setGeometry(138, 60, 89, 28);
    connect(Button1, &QPushButton::clicked, this, &Tprogress::Button1Click);
    timer_do = new QTimer(this);
    timer_do->setInterval(2);
    connect(timer_do, &QTimer::timeout, this, &Tprogress::timer_doTimer);
    Label1 = new QLabel(this);
    Label1->setGeometry(14, 9, 325, 20);
    // Right of the status line's text, which keeps its place.
    label_times = new QLabel(this);
    label_times->setObjectName(QStringLiteral("label_times"));
    label_times->setGeometry(14, 9, 325, 20);
    label_times->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

JobResult Tprogress::runJob(JobRequest request, bool& cancelRequested) {
    request_.emplace(std::move(request));
    label_times->clear();  // the last job's figures go; the job's own come when it starts
    cancelRequested_ = &cancelRequested;
    result_ = JobResult();
    jobStarted_ = false;
    exec();
    timer_do->stop();  // closed before the job began: it must not begin now
    request_.reset();  // a job that never started leaves nothing behind either
    cancelRequested_ = nullptr;
    return result_;
}

// One job per showing: a show event while it runs (the dialog restored after being minimised)
// starts nothing.
void Tprogress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!jobStarted_) {
        jobStarted_ = true;
        timer_do->start();
    }
}

void Tprogress::Button1Click() {
    if (cancelRequested_ != nullptr) {
        *cancelRequested_ = true;
    }
    // While the encoder runs the dialog stays: the job closes it once the encoder is gone.
    if (!jobRunning_) {
        QDialog::reject();
    }
}

// Escape and the window's close request do what Cancel does.
void Tprogress::reject() {
    Button1Click();
}

void Tprogress::closeEvent(QCloseEvent* event) {
    if (jobRunning_) {
        *cancelRequested_ = true;  // set while a job runs
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Tprogress::timer_doTimer() {
    timer_do->stop();  // first, so the job cannot start again from its own message processing
    if (!request_ || cancelRequested_ == nullptr) {
        QDialog::reject();  // shown without a job
        return;
    }
    jobRunning_ = true;
    const std::string source = request_->sourcePath;
    const double expectedSeconds = request_->expectedSeconds;
    QElapsedTimer started;
    started.start();
    label_times->setText(FromEncoderText(JobTimesText(0, expectedSeconds, 0)));
    try {
        result_ = RunCorrectionJob(
            std::move(*request_),
            [&](const JobProgress& progress) {
                Gauge1->setProgress(progress.gauge);
                Label1->setText(FromEncoderText(progress.status));
                label_times->setText(FromEncoderText(
                    JobTimesText(progress.seconds, expectedSeconds, started.elapsed() / 1000.0)));
            },
            [this] { return *cancelRequested_ || StopRequested(); }, PumpEvents);
    } catch (const std::exception& error) {
        jobRunning_ = false;
        ReportUnexpectedError(this, error);
        QDialog::reject();
        return;
    }
    jobRunning_ = false;
    if (result_.verdict == JobVerdict::Failed && !*cancelRequested_ && !StopRequested()) {
        ShowBox({this, FromEncoderText(JobFailureMessage(source, result_.failureText)),
                 QStringLiteral("Error!"), BoxIcon::Error, BoxButtons::Ok});
    }
    QDialog::reject();
}

}  // namespace orvanta
