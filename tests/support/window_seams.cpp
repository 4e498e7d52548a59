/*
 * Answers the program's message boxes and file dialogs for one test. The constructor installs both
 * handlers and the destructor clears them. Each handler records the request, then answers from the
 * queue that answerBox or answerDialog filled.
 */
#include "support/window_seams.h"

#include <stdexcept>

namespace orvanta::testing {

WindowSeams::WindowSeams() {
    SetBoxHandler([this](const BoxRequest& request) {
        boxes.push_back(request);
        if (onBox) {
            onBox(request);
        }
        // A box with only Ok is answered without taking a queued answer, so the queue stays for
        // the Yes/No questions.
        if (request.buttons == BoxButtons::Ok) {
            return BoxAnswer::Ok;
        }
        if (boxAnswers_.empty()) {
            return BoxAnswer::Yes;
        }
        const BoxAnswer answer = boxAnswers_.front();
        boxAnswers_.pop_front();
        return answer;
    });
    SetFileDialogHandler([this](const FileDialogRequest& request) {
        dialogs.push_back(request);
        if (dialogAnswers_.empty()) {
            // A dialog with no queued answer throws instead of choosing a file.
            throw std::logic_error("a file dialog opened that the test did not expect");
        }
        const std::optional<QStringList> answer = dialogAnswers_.front();
        dialogAnswers_.pop_front();
        return answer;
    });
}

WindowSeams::~WindowSeams() {
    // Empty handlers keep any later box or dialog from reaching lambdas that capture this object.
    SetBoxHandler({});
    SetFileDialogHandler({});
}

QStringList WindowSeams::boxTexts() const {
    QStringList texts;
    for (const BoxRequest& box : boxes) {
        texts << box.text;
    }
    return texts;
}

}  // namespace orvanta::testing
