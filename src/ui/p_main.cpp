#include "ui/p_main.h"

#include <QLayout>

#include "ui/program_font.h"

namespace orvanta {

namespace {
constexpr int kClientWidth = 481;
constexpr int kClientHeight = 434;
}  // namespace

Tmain::Tmain(QWidget* parent) : QMainWindow(parent), client_(new QWidget(this)) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Orvanta 1.3.4"));
    // A fixed frame: system menu, minimise and close, but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(ProgramFont());
    client_->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace orvanta
