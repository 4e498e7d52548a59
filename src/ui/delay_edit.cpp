#include "ui/delay_edit.h"

#include <QKeyEvent>

#include "job/correction_settings.h"
#include "job/delay_text.h"
#include "ui/core_crossing.h"
#include "ui/typed_character.h"

namespace orvanta {

DelayEdit::DelayEdit(QWidget* parent) : QLineEdit(QStringLiteral("0.00"), parent) {
    setMaxLength(6);
}

void DelayEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<char> typed = TypedCharacter(*event);
    if (typed && !DelayKeyAccepted(*typed, ToCoreText(text()))) {
        event->accept();  // discarded without a sound
        return;
    }
    if (typed && DelayKeyCharacter(*typed) != *typed) {
        insert(QString(QLatin1Char(DelayKeyCharacter(*typed))));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DelayEdit::focusOutEvent(QFocusEvent* event) {
    // The edit's own context menu takes the focus for a moment; that is not leaving the edit.
    if (event->reason() != Qt::PopupFocusReason) {
        setText(FromEncoderText(DelayLeaveText(ToCoreText(text()))));
    }
    QLineEdit::focusOutEvent(event);
}

}  // namespace orvanta
