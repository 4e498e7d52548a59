#include "ui/position_slider.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace orvanta {
namespace {

TEST(PositionSlider, TellsChangedOnlyForTheUser) {
    PositionSlider slider;
    slider.resize(431, 30);
    QSignalSpy changed(&slider, &PositionSlider::changed);

    slider.setMaximumPosition(8345);
    slider.setPosition(4172);
    EXPECT_EQ(changed.count(), 0);

    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(&slider, key);
    }
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(slider.value(), 8345);  // End

    QTest::keyClick(&slider, Qt::Key_Up);  // not one of the keys that tell
    EXPECT_EQ(changed.count(), 4);

    // A click on the track, and letting go of it, tells once.
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(100, 15));
    EXPECT_EQ(changed.count(), 5);
    EXPECT_NEAR(slider.value(), 8345 * 100 / 431, 8345 / 20);  // the thumb jumped under the mouse
}

TEST(PositionSlider, IgnoresAMaximumNotAboveTheMinimumAndClampsThePosition) {
    PositionSlider slider;
    EXPECT_EQ(slider.maximum(), 100);
    slider.setMaximumPosition(0);
    EXPECT_EQ(slider.maximum(), 100);
    slider.setPosition(500);
    EXPECT_EQ(slider.value(), 100);
    slider.setPosition(-3);
    EXPECT_EQ(slider.value(), 0);
}

}  // namespace
}  // namespace orvanta
