/*
 * Tests a key press in a fixed order: the three special keys, then the edit's standard shortcuts,
 * then Ctrl combinations, then the event's text. The first test that matches decides the result.
 */
#include "ui/typed_character.h"

#include <QKeyEvent>

namespace orvanta {

std::optional<char> TypedCharacter(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Backspace:
            return '\b';
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return '\r';
        case Qt::Key_Escape:
            return '\x1b';
        default:
            break;
    }
    // The edit's own shortcuts act on its text as in any text field, and type nothing.
    for (const QKeySequence::StandardKey shortcut :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
          QKeySequence::Undo}) {
        if (event.matches(shortcut)) {
            return std::nullopt;
        }
    }
    // Shortcuts are tested first, so where select all is Ctrl+A that press gives nothing rather
    // than 1; Ctrl+B gives Key_B - Key_A + 1 = 2.
    if (event.modifiers() & Qt::ControlModifier) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
            return static_cast<char>(event.key() - Qt::Key_A + 1);
        }
        return std::nullopt;
    }
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint()) {
        return std::nullopt;
    }
    const char16_t unit = text.front().unicode();
    return unit < 128 ? static_cast<char>(unit) : '?';
}

}  // namespace orvanta
