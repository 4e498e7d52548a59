#pragma once

#include <exception>

class QWidget;

namespace orvanta {

// The program's report of an unexpected error: a box with the error's text. Event handlers catch
// what they do not expect and hand it here, so no exception crosses the event loop.
void ReportUnexpectedError(QWidget* owner, const std::exception& error);

}  // namespace orvanta
