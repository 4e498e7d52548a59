#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace orvanta {

enum class BoxIcon { None, Error, Warning, Question };
enum class BoxButtons { Ok, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Yes, No, Cancel, Other };

// One modal message box: what the program says to the user, and how.
struct BoxRequest {
    QWidget* owner = nullptr;
    QString text;
    QString title;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    // Captions for the Yes and No buttons; empty for the platform's own.
    QString yesText = {};
    QString noText = {};
    // The caption of one more button, answered as Other; none when empty.
    QString otherText = {};
    // A widget shown beneath the text, such as a measurement drawn, made for the box; none when
    // empty.
    std::function<QWidget*()> makeDetail = {};
};

// Shows the box modally and returns the button pressed.
BoxAnswer ShowBox(const BoxRequest& request);

// Tests answer the boxes without a modal loop: the handler, when set, stands in for every box.
using BoxHandler = std::function<BoxAnswer(const BoxRequest&)>;
void SetBoxHandler(BoxHandler handler);

}  // namespace orvanta
