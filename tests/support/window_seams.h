#pragma once

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "support/qt_printers.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

namespace orvanta::testing {

// Answers the program's message boxes and file dialogs for one test, and records what was asked.
class WindowSeams {
public:
    WindowSeams();
    ~WindowSeams();
    WindowSeams(const WindowSeams&) = delete;
    WindowSeams& operator=(const WindowSeams&) = delete;

    // Answers for the coming dialogs, in order; nothing stands for Cancel.
    void answerDialog(std::optional<QStringList> answer) { dialogAnswers_.push_back(answer); }
    // Answers for the coming Yes/No boxes, in order (Yes when none is left).
    void answerBox(BoxAnswer answer) { boxAnswers_.push_back(answer); }
    // Runs for every box shown, before it is answered.
    std::function<void(const BoxRequest&)> onBox;

    std::vector<BoxRequest> boxes;
    std::vector<FileDialogRequest> dialogs;

    QStringList boxTexts() const;

private:
    std::deque<std::optional<QStringList>> dialogAnswers_;
    std::deque<BoxAnswer> boxAnswers_;
};

}  // namespace orvanta::testing
