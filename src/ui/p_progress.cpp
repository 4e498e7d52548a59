#include "ui/p_progress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "job/job_run.h"
#include "media/time_code.h"
#include "ui/error_report.h"
#include "ui/gauge.h"
#include "ui/message_box.h"
#include "ui/p_main.h"
#include "ui/program_font.h"

namespace orvanta {

namespace {
constexpr double kTestFixSeconds = 60.0;
}

Tprogress::Tprogress(Tmain* main) : QDialog(main), main_(main) {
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
}

void Tprogress::runJob(SafeOutput output) {
    output_.emplace(std::move(output));
    exec();
    output_.reset();  // removes what a failed or cancelled job wrote
}

void Tprogress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    timer_do->start();
}

void Tprogress::Button1Click() {
    main_->CancelRequested = true;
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
        main_->CancelRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Tprogress::timer_doTimer() {
    timer_do->stop();  // first, so the job cannot start again from its own message processing
    jobRunning_ = true;
    JobOutcome outcome;
    try {
        const double totalSeconds =
            main_->TestFixMode ? kTestFixSeconds : TimeCodeToSeconds(main_->MediaInfo.Duration);
        outcome = RunJob(
            *main_->JobCommandLine, totalSeconds,
            [this](const JobProgress& progress) {
                Gauge1->setProgress(progress.gauge);
                Label1->setText(QString::fromLocal8Bit(progress.status));
            },
            [this] { return main_->CancelRequested; }, [] { QCoreApplication::processEvents(); });
    } catch (const std::exception& error) {
        jobRunning_ = false;
        ReportUnexpectedError(this, error);
        QDialog::reject();
        return;
    }
    jobRunning_ = false;
    if (!main_->CancelRequested) {
        finishJob(outcome.verdict == JobVerdict::Succeeded,
                  QString::fromLocal8Bit(outcome.failureText));
    }
    QDialog::reject();
}

void Tprogress::finishJob(bool succeeded, const QString& failureText) {
    if (!succeeded) {
        showFailure(failureText);
        return;
    }
    if (const std::optional<std::string> failure = output_->commit()) {
        showFailure(QStringLiteral("The corrected video could not replace \"%1\" (%2); it is kept "
                                   "as \"%3\".")
                        .arg(QFile::decodeName(output_->targetPath().c_str()),
                             QString::fromLocal8Bit(*failure),
                             QFile::decodeName(output_->keep().c_str())));
        return;
    }
    main_->Timer_endmsg->start();
}

void Tprogress::showFailure(const QString& failureText) {
    ShowBox({this,
             QStringLiteral("### ") + QFile::decodeName(main_->MediaInfo.FileName.c_str()) +
                 QStringLiteral(" ### ") + QLatin1Char('\n') + failureText,
             QStringLiteral("Error!"), BoxIcon::Error, BoxButtons::Ok});
}

}  // namespace orvanta
