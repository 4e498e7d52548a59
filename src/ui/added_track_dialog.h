#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvanta {

// "New Sound Track": the language and the title the added sound track carries, both optional,
// asked once the other's sound is found and before the output is. It closes on "Save..." only
// with a language the job can write (LanguageCodeFault), and says why not beneath the fields.
class AddedTrackDialog : public QDialog {
    Q_OBJECT

public:
    explicit AddedTrackDialog(QWidget* parent);

    // As the core takes them: empty for none.
    std::string language() const;
    std::string title() const;

    QLineEdit* languageEdit;  // "fre"
    QLineEdit* titleEdit;     // "French"
    QLabel* faultLabel;       // why the language cannot be written; empty while it can
    QPushButton* saveButton;  // "Save...": the save dialog follows
    QPushButton* cancelButton;

public slots:
    void accept() override;
};

}  // namespace orvanta
