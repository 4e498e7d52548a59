#pragma once

#include <exception>
#include <utility>

class QWidget;

namespace orvanta {

// The program's report of an unexpected error: a box with the error's text. Event handlers catch
// what they do not expect and hand it here, so no exception crosses the event loop.
void ReportUnexpectedError(QWidget* owner, const std::exception& error);

// An event handler made into an exception boundary: what it raises is reported, not passed on.
template <typename Handler>
auto Guarded(QWidget* owner, Handler handler) {
    return [owner, handler]() {
        try {
            handler();
        } catch (const std::exception& error) {
            ReportUnexpectedError(owner, error);
        }
    };
}

}  // namespace orvanta
