// The real message box, its buttons pressed as a user would.
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace orvanta {
namespace {

// Shows `request` and presses the button captioned `caption` once the box is up.
BoxAnswer press(const BoxRequest& request, const QString& caption) {
    // The press is queued before ShowBox is called, because ShowBox does not return until the box
    // is answered; a zero-delay timer fires inside the box's own event loop, once the box is the
    // active modal widget.
    QTimer::singleShot(0, [caption] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) {
            // Captions may carry '&' for a keyboard shortcut, so it is stripped before comparing
            // with the caption as the user reads it.
            if (button->text().remove(QLatin1Char('&')) == caption) {
                button->click();
                return;
            }
        }
        // With no matching button, rejecting the box lets ShowBox return, so the test fails rather
        // than waiting forever.
        ADD_FAILURE() << "no button " << caption.toStdString();
        box->reject();
    });
    return ShowBox(request);
}

TEST(MessageBox, AnswersWithTheButtonPressedIncludingTheFurtherOne) {
    BoxRequest request{nullptr, QStringLiteral("Save the video with this sound?"),
                       QStringLiteral("Replace the Sound"), BoxIcon::Question,
                       BoxButtons::YesNoCancel};
    request.yesText = QStringLiteral("Save...");
    request.noText = QStringLiteral("Save, Keeping the Camera's Sound...");
    request.otherText = QStringLiteral("Play...");
    // The request gives Cancel no text of its own, so its caption is expected to be the plain
    // "Cancel".
    const std::pair<QString, BoxAnswer> presses[] = {
        {QStringLiteral("Play..."), BoxAnswer::Other},
        {QStringLiteral("Save..."), BoxAnswer::Yes},
        {QStringLiteral("Save, Keeping the Camera's Sound..."), BoxAnswer::No},
        {QStringLiteral("Cancel"), BoxAnswer::Cancel},
    };
    for (const auto& [caption, answer] : presses) {
        EXPECT_EQ(press(request, caption), answer) << caption.toStdString();
    }
}

}  // namespace
}  // namespace orvanta
