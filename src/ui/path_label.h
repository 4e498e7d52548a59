#pragma once

#include <QString>

class QLabel;

namespace orvanta {

// Shows a path in a word-wrapping label: whole where it fits the label's area; otherwise (too
// many lines, or a part without blanks wider than the label) on one line with its middle left
// out, so that the file name stays in view, and the whole path as the label's tooltip.
void ShowPath(QLabel* label, const QString& path);

}  // namespace orvanta
