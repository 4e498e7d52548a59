#include "ui/percent_spin.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "job/correction_settings.h"
#include "ui/core_crossing.h"
#include "ui/typed_character.h"

namespace orvanta {

PercentSpin::PercentSpin(QWidget* parent) : QSpinBox(parent) {
    setRange(kMinPercent, kMaxPercent);
    setSingleStep(1);
    setValue(100);
    lineEdit()->setMaxLength(4);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int PercentSpin::percent() const {
    return PercentValue(ToCoreText(lineEdit()->text()));
}

void PercentSpin::keyPressEvent(QKeyEvent* event) {
    const std::optional<char> typed = TypedCharacter(*event);
    if (typed && !PercentKeyAccepted(*typed)) {
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void PercentSpin::focusOutEvent(QFocusEvent* event) {
    // The edit's own context menu takes the focus for a moment; that is not leaving the control.
    if (event->reason() == Qt::PopupFocusReason) {
        QSpinBox::focusOutEvent(event);
        return;
    }
    const QString corrected = FromEncoderText(PercentExitText(ToCoreText(lineEdit()->text())));
    setValue(corrected.toInt());
    lineEdit()->setText(corrected);
    QSpinBox::focusOutEvent(event);
}

// Any text of digits may stand while it is typed; the exit rule settles it.
QValidator::State PercentSpin::validate(QString& input, int&) const {
    for (const QChar c : input) {
        if (!c.isDigit()) {
            return QValidator::Invalid;
        }
    }
    const int value = input.isEmpty() ? 0 : input.toInt();
    return value >= kMinPercent && value <= kMaxPercent && !input.startsWith(QLatin1Char('0'))
               ? QValidator::Acceptable
               : QValidator::Intermediate;
}

void PercentSpin::fixup(QString& input) const {
    input = FromEncoderText(PercentExitText(ToCoreText(input)));
}

}  // namespace orvanta
