/*
 * Shows one modal message box for a BoxRequest and turns the button pressed into a BoxAnswer,
 * unless a handler set through SetBoxHandler answers in its place. The handler is a function-local
 * static, so SetBoxHandler and ShowBox share it whatever order they run in, and setting an empty
 * handler brings the real box back. ShowBox turns the request's button set into Qt standard
 * buttons and renames Yes and No. It can slip a detail widget in above the button row of the box's
 * grid, and it adds one more action button before it runs the modal loop.
 */
#include "ui/message_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace orvanta {

namespace {

// Built on the first call, so a handler set before any box has been shown is kept.
BoxHandler& boxHandler() {
    static BoxHandler handler;
    return handler;
}

// BoxIcon::None, and any value the switch does not name, gives NoIcon.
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
    // BoxButtons::Ok, and any value not matched below, gives a lone Ok.
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (request.buttons == BoxButtons::YesNo) {
        buttons = QMessageBox::Yes | QMessageBox::No;
    } else if (request.buttons == BoxButtons::YesNoCancel) {
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    QMessageBox box(toQtIcon(request.icon), request.title, request.text, buttons, request.owner);
    // An empty title stays empty instead of falling back to the application's name.
    box.setWindowTitle(request.title.isEmpty() ? QStringLiteral(" ") : request.title);
    // With Ok alone, Yes and No do not exist and button() returns null, so those captions are
    // ignored.
    if (!request.yesText.isEmpty() && box.button(QMessageBox::Yes) != nullptr) {
        box.button(QMessageBox::Yes)->setText(request.yesText);
    }
    if (!request.noText.isEmpty() && box.button(QMessageBox::No) != nullptr) {
        box.button(QMessageBox::No)->setText(request.noText);
    }
    if (request.makeDetail) {
        // Beneath the text, across the box: the buttons move down a row to make room.
        auto* grid = qobject_cast<QGridLayout*>(box.layout());
        auto* buttonRow = box.findChild<QDialogButtonBox*>();
        if (grid != nullptr && buttonRow != nullptr) {
            int row = 0, column = 0, rows = 0, columns = 0;
            // The button row's cell is read before it leaves the grid. If it sat at row 2, the
            // detail fills row 2 across every column and the buttons move to row 3, keeping their
            // old column and span.
            grid->getItemPosition(grid->indexOf(buttonRow), &row, &column, &rows, &columns);
            grid->removeWidget(buttonRow);
            // makeDetail is called only once both the grid and the button row are found, so no
            // widget is made for a layout of another shape.
            QWidget* detail = request.makeDetail();
            grid->addWidget(detail, row, 0, 1, grid->columnCount());
            grid->addWidget(buttonRow, row + 1, column, rows, columns);
        }
    }
    // Added after the layout change, with ActionRole. It is not a standard button, so exec's
    // result cannot name it, and clickedButton is checked first.
    QPushButton* other = request.otherText.isEmpty()
                             ? nullptr
                             : box.addButton(request.otherText, QMessageBox::ActionRole);
    const int pressed = box.exec();
    if (other != nullptr && box.clickedButton() == other) {
        return BoxAnswer::Other;
    }
    switch (pressed) {
        case QMessageBox::Yes:
            return BoxAnswer::Yes;
        case QMessageBox::No:
            return BoxAnswer::No;
        case QMessageBox::Cancel:
            return BoxAnswer::Cancel;
        default:  // closed by other means (the program is ending): the most cautious answer
            // Ok answers Ok, YesNo answers No, and YesNoCancel drops through to Cancel.
            switch (request.buttons) {
                case BoxButtons::Ok:
                    return BoxAnswer::Ok;
                case BoxButtons::YesNo:
                    return BoxAnswer::No;
                case BoxButtons::YesNoCancel:
                    break;
            }
            return BoxAnswer::Cancel;
    }
}

}  // namespace orvanta
