// The real file dialog (Qt's own, as the offscreen platform has no native one), typed into.
#include "ui/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "support/test_platform.h"

namespace orvanta {
namespace {

// Answers the next dialog by typing `name` into it in `folder` and pressing Save.
void typeIntoNextDialog(const QString& folder, const QString& name) {
    // The timer is armed before the dialog opens because AskForFiles blocks in the dialog's own
    // event loop; the 100 ms single shot fires inside that loop. Values are captured by copy
    // because this function returns first.
    QTimer::singleShot(100, [folder, name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(folder);
        // The name field is found by its object name; if it is absent, the assertion ends only
        // this lambda and the dialog stays open.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        // Return accepts the dialog as Save would.
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

TEST(SaveDialog, TakesATypedNameWithDoubleQuotesAsTyped) {
    const std::filesystem::path folder = testing::MakeTemporaryFolder("orvanta-save");
    const QString folderText = QString::fromStdString(folder.string());
    // Each typed name maps to the full path expected back, for example "\"quoted\"" gets the
    // default suffix: folder + "/\"quoted\".mp4".
    const struct {
        QString typed;
        QString saved;
    } rows[] = {
        {QStringLiteral("say \"hi\".mp4"), QStringLiteral("/say \"hi\".mp4")},
        {QStringLiteral("\"quoted\""), QStringLiteral("/\"quoted\".mp4")},
        {QStringLiteral("plain.mkv"), QStringLiteral("/plain.mkv")},
    };
    for (const auto& row : rows) {
        // One timer answers only one dialog, so each row arms its own.
        typeIntoNextDialog(folderText, row.typed);
        const std::optional<QStringList> chosen = AskForFiles({FileDialogRequest::Kind::Save,
                                                               nullptr,
                                                               QStringLiteral("Video|*.mp4;|"),
                                                               "mp4",
                                                               {},
                                                               {}});
        ASSERT_TRUE(chosen) << row.typed.toStdString();
        EXPECT_EQ(*chosen, QStringList{folderText + row.saved}) << row.typed.toStdString();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvanta
