#include "ui/error_report.h"

#include <QApplication>

#include "ui/application_title.h"
#include "ui/core_crossing.h"
#include "ui/message_box.h"

namespace orvanta {

// The caption is empty when the application title was never set.
void ReportUnexpectedError(QWidget* owner, const std::exception& error) {
    ShowBox(
        {owner, FromEncoderText(error.what()), ApplicationTitle(), BoxIcon::Error, BoxButtons::Ok});
}

}  // namespace orvanta
