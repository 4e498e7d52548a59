#include "ui/p_about.h"

#include "ui/program_font.h"

namespace orvanta {

Tabout::Tabout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About"));
    setFont(ProgramFont());
    setFixedSize(392, 111);
}

}  // namespace orvanta
