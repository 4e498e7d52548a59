#include "ui/path_label.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>

namespace orvanta {

namespace {

// Whether the text, wrapped at blanks as the label wraps it, fits the area: no line wider, no
// more lines than it holds.
bool fitsWrapped(const QString& text, const QFont& font, const QSize& area) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        height += line.height();
        fits = fits && line.naturalTextWidth() <= area.width();
    }
    layout.endLayout();
    return fits && height <= area.height();
}

}  // namespace

void ShowPath(QLabel* label, const QString& path) {
    const QRect area = label->contentsRect();
    if (fitsWrapped(path, label->font(), area.size())) {
        label->setText(path);
        label->setToolTip(QString());
        return;
    }
    label->setText(QFontMetrics(label->font()).elidedText(path, Qt::ElideMiddle, area.width()));
    label->setToolTip(path);
}

}  // namespace orvanta
