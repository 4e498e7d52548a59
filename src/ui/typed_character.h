#pragma once

#include <optional>

class QKeyEvent;

namespace orvanta {

// The character an edit receives for a key press, as a Windows edit control sees it: printable
// characters, Backspace (8), Enter (13), Escape (27) and the Ctrl+letter codes (1 to 26). Keys
// that type nothing (Delete, arrows, Home, End, ...) give nothing, and neither do the shortcuts
// for select all, copy, cut, paste and undo (Ctrl+A, C, X, V, Z), which work on the text as in any
// text field. Characters beyond ASCII come as '?': none of the rules takes them.
std::optional<char> TypedCharacter(const QKeyEvent& event);

}  // namespace orvanta
