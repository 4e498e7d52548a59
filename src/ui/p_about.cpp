/*
 * Builds the fixed-size about dialog with every widget at an absolute place: a bold product name,
 * two underlined link labels and an OK button that closes it through reject. The dialog filters
 * its own link labels' events. A mouse release on either one opens the site, or a mailto address
 * for support, through OpenAddress, and the event is consumed there.
 */
#include "ui/p_about.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/desktop_services.h"
#include "ui/program_font.h"

namespace orvanta {

namespace {

// Makes a label in the program font, underlined, in the given colour name and with a hand cursor,
// placed at (left, top) and sized to its text.
QLabel* linkLabel(const QString& text, int left, int top, const QString& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont underlined = ProgramFont();
    underlined.setUnderline(true);
    label->setFont(underlined);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    label->setCursor(Qt::PointingHandCursor);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

Tabout::Tabout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(ProgramFont());
    setFixedSize(392, 111);

    Label8 = new QLabel(QStringLiteral("Orvanta"), this);
    QFont bold = ProgramFont();
    bold.setBold(true);
    Label8->setFont(bold);
    Label8->setStyleSheet(QStringLiteral("color: black;"));
    Label8->move(9, 8);
    Label8->adjustSize();

    Label5 = linkLabel(kMakerSite, 9, 25, QStringLiteral("black"), this);
    // The support link takes the palette's window-text colour by its "#rrggbb" name, while the
    // site link is always black.
    Label2 =
        linkLabel(kSupportAddress, 177, 25, palette().color(QPalette::WindowText).name(), this);
    // eventFilter tells the labels apart by comparing the watched object with these two members.
    Label5->installEventFilter(this);
    Label2->installEventFilter(this);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(302, 79, 81, 25);
    Button1->setDefault(true);
    // OK rejects rather than accepts, and About1Click ignores what exec returns.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

// A click on a link label opens its address: the site, or a new message to the support address.
bool Tabout::eventFilter(QObject* watched, QEvent* event) {
    // Only the release counts as a click. Presses and every other event go on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label5) {
            OpenAddress(kMakerSite);
            return true;
        }
        if (watched == Label2) {
            OpenAddress(QStringLiteral("mailto:") + kSupportAddress);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orvanta
