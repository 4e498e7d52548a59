#include "ui/p_progress.h"

#include "ui/program_font.h"

namespace orvanta {

Tprogress::Tprogress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("progress"));
    // No title text and no title-bar buttons: the job is left only through Cancel.
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(ProgramFont());
    setFixedSize(351, 96);
}

}  // namespace orvanta
