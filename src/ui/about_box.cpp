/*
 * Builds a fixed-size About dialog by hand, with each label and the button at set pixel positions.
 * The two link labels only look like links: the dialog filters their events and opens the matching
 * address when the mouse button is released over one. OK closes the dialog through reject.
 */
#include "ui/about_box.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/desktop_services.h"
#include "ui/program_font.h"

namespace orvanta {

namespace {

// Clicks are not handled here; the caller installs an event filter on the label for them.
QLabel* linkLabel(const QString& text, int left, int top, const QString& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont underlined = ProgramFont();
    underlined.setUnderline(true);
    label->setFont(underlined);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    label->setCursor(Qt::PointingHandCursor);
    label->move(left, top);
    // Sizing after the font is set makes the label's box fit the underlined text.
    label->adjustSize();
    return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(ProgramFont());
    setFixedSize(392, 111);

    productLabel = new QLabel(QStringLiteral("Orvanta"), this);
    QFont bold = ProgramFont();
    bold.setBold(true);
    productLabel->setFont(bold);
    productLabel->setStyleSheet(QStringLiteral("color: black;"));
    productLabel->move(9, 8);
    productLabel->adjustSize();

    siteLabel = linkLabel(kMakerSite, 9, 25, QStringLiteral("black"), this);
    // The support link takes the palette's window text colour, while the site link is fixed black.
    supportLabel =
        linkLabel(kSupportAddress, 177, 25, palette().color(QPalette::WindowText).name(), this);
    siteLabel->installEventFilter(this);
    supportLabel->installEventFilter(this);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setGeometry(302, 79, 81, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::reject);
}

// A click on a link label opens its address: the site, or a new message to the support address.
bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == siteLabel) {
            OpenAddress(kMakerSite);
            // Returning true consumes the release, so the label does nothing more with it.
            return true;
        }
        if (watched == supportLabel) {
            OpenAddress(QStringLiteral("mailto:") + kSupportAddress);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orvanta
