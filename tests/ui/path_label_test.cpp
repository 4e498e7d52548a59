#include "ui/path_label.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "support/main_window_controls.h"
#include "support/qt_printers.h"
#include "ui/main_window.h"

namespace orvanta {
namespace {

TEST(PathLabel, ShowsThePathWholeWhereItFitsElseKeepsTheFileNameInView) {
    MainWindow
        window;  // the label as the window lays it out: 300 x 40, word wrap, the program's font
    QLabel* label = testing::MainWindowControls(window).sourcePathLabel;
    const struct {
        QString path;
        bool whole;
    } rows[] = {
        {QStringLiteral("/home/ann/Videos/holiday.mp4"), true},
        {QStringLiteral("/home/ann/My Videos/Summer in the hills/holiday.mp4"), true},
        {QStringLiteral("/home/ann/") + QStringLiteral("Summer_2026_").repeated(6) +
             QStringLiteral("holiday.mp4"),
         false},  // a name with nowhere to wrap, wider than the label
        {QStringLiteral("/a b c d e f g h i j k l m n o p q r s t u v w x y z/").repeated(4) +
             QStringLiteral("holiday.mp4"),
         false},  // more lines than the area holds
    };
    for (const auto& row : rows) {
        ShowPath(label, row.path);
        if (row.whole) {
            EXPECT_EQ(label->text(), row.path);
            EXPECT_TRUE(label->toolTip().isEmpty());
        } else {
            EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
            EXPECT_TRUE(label->text().endsWith(QStringLiteral("holiday.mp4")));
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                      label->contentsRect().width());
            EXPECT_EQ(label->toolTip(), row.path);
        }
    }
}

}  // namespace
}  // namespace orvanta
