/*
 * Checks where PreviewBitmapPathIn places preview.bmp. When the given program folder can be
 * written, the file goes inside it; otherwise it goes in the user's cache location, and that
 * folder must then exist. The fixture turns QStandardPaths test mode on for each test, so the
 * cache location points at a test folder, and turns it off again afterwards.
 */
#include "ui/preview_bitmap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/qt_printers.h"

namespace orvanta {
namespace {

class PreviewBitmapPlace : public ::testing::Test {
protected:
    PreviewBitmapPlace() { QStandardPaths::setTestModeEnabled(true); }
    ~PreviewBitmapPlace() override { QStandardPaths::setTestModeEnabled(false); }

    // This is computed while test mode is on, so it names the same test cache folder that the code
    // under test resolves.
    static QString cacheBitmap() {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
            .filePath(QStringLiteral("preview.bmp"));
    }
};

TEST_F(PreviewBitmapPlace, StaysBesideAProgramWhoseFolderCanBeWritten) {
    QTemporaryDir programFolder;
    ASSERT_TRUE(programFolder.isValid());
    EXPECT_EQ(PreviewBitmapPathIn(programFolder.path()),
              QDir(programFolder.path()).filePath(QStringLiteral("preview.bmp")));
}

TEST_F(PreviewBitmapPlace, MovesToTheUserCacheWhenTheProgramFolderIsClosed) {
    // Folders nobody can write in, root included: the kernel's, and one that does not exist.
    for (const QString& closed : {QStringLiteral("/proc"), QStringLiteral("/nonexistent/bin")}) {
        const QString path = PreviewBitmapPathIn(closed);
        EXPECT_EQ(path, cacheBitmap()) << closed.toStdString();
        EXPECT_TRUE(QFileInfo(path).dir().exists()) << closed.toStdString();
    }
}

}  // namespace
}  // namespace orvanta
