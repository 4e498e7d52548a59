#include "ui/message_box.h"

#include <QMessageBox>

namespace orvanta {

namespace {

BoxHandler& boxHandler() {
    static BoxHandler handler;
    return handler;
}

QMessageBox::Icon toQtIcon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Error:
            return QMessageBox::Critical;
        case BoxIcon::Warning:
            return QMessageBox::Warning;
        case BoxIcon::Question:
            return QMessageBox::Question;
        case BoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void SetBoxHandler(BoxHandler handler) {
    boxHandler() = std::move(handler);
}

BoxAnswer ShowBox(const BoxRequest& request) {
    if (boxHandler()) {
        return boxHandler()(request);
    }
    const bool yesNo = request.buttons == BoxButtons::YesNo;
    QMessageBox box(toQtIcon(request.icon), request.title, request.text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, request.owner);
    // An empty title stays empty instead of falling back to the application's name.
    box.setWindowTitle(request.title.isEmpty() ? QStringLiteral(" ") : request.title);
    const int pressed = box.exec();
    if (!yesNo) {
        return BoxAnswer::Ok;
    }
    return pressed == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

}  // namespace orvanta
