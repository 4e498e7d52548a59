/*
 * Builds the "New Sound Track" dialog and hands its two fields to the core as trimmed core text.
 * Its accept() override checks a non-empty language with LanguageCodeFault before closing. On a
 * fault the dialog stays open, puts the typed code and the advice in faultLabel, and selects the
 * field for retyping. The button box routes Save to that accept() and Cancel to reject().
 */
#include "ui/added_track_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "job/added_sound.h"
#include "ui/core_crossing.h"

namespace orvanta {

AddedTrackDialog::AddedTrackDialog(QWidget* parent)
    : QDialog(parent),
      languageEdit(new QLineEdit(this)),
      titleEdit(new QLineEdit(this)),
      faultLabel(new QLabel(this)),
      saveButton(new QPushButton(QStringLiteral("Save..."), this)),
      cancelButton(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("addedTrackDialog"));
    setWindowTitle(QStringLiteral("New Sound Track"));
    languageEdit->setObjectName(QStringLiteral("languageEdit"));
    languageEdit->setPlaceholderText(QStringLiteral("fre, deu, spa... (optional)"));
    titleEdit->setObjectName(QStringLiteral("titleEdit"));
    titleEdit->setPlaceholderText(QStringLiteral("optional"));
    faultLabel->setObjectName(QStringLiteral("faultLabel"));
    faultLabel->setWordWrap(true);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    // As the default button, Enter in either field presses Save, so it goes through the same
    // language check.
    saveButton->setDefault(true);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Language:"), languageEdit);
    fields->addRow(QStringLiteral("Title:"), titleEdit);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(saveButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelButton, QDialogButtonBox::RejectRole);
    // accept is virtual, so this connection reaches the override below and the check runs.
    connect(buttons, &QDialogButtonBox::accepted, this, &AddedTrackDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AddedTrackDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("The other version's sound is added as the video's last sound track."),
        this));
    layout->addLayout(fields);
    layout->addWidget(faultLabel);
    layout->addWidget(buttons);
}

std::string AddedTrackDialog::language() const {
    // Trimmed, so " fre " gives "fre" and a blank field gives an empty string, which the core
    // reads as no language.
    return ToCoreText(languageEdit->text().trimmed());
}

std::string AddedTrackDialog::title() const {
    return ToCoreText(titleEdit->text().trimmed());
}

void AddedTrackDialog::accept() {
    const std::string code = language();
    // An empty code skips the check, because the language is optional.
    if (!code.empty() && LanguageCodeFault(code)) {
        // The fault names the code as typed after trimming, for example "xx: " followed by the
        // advice text.
        faultLabel->setText(languageEdit->text().trimmed() + QStringLiteral(": ") +
                            FromEncoderText(kLanguageCodeAdvice));
        languageEdit->setFocus();
        languageEdit->selectAll();
        return;
    }
    // Only this call closes the dialog with Accepted.
    QDialog::accept();
}

}  // namespace orvanta
