#include "ui/position_slider.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace orvanta {
namespace {

TEST(PositionSlider, TellsChangedOnlyForTheUser) {
    PositionSlider slider;
    slider.resize(431, 30);
    QSignalSpy changed(&slider, &PositionSlider::changed);

    slider.setMaximumPosition(8345);
    slider.setPosition(4172);
    EXPECT_EQ(changed.count(), 0);

    // Every key that moves the thumb tells, so the picture always shows where the thumb stands.
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Left, 4171},   {Qt::Key_Right, 4172},    {Qt::Key_Up, 4173}, {Qt::Key_Down, 4172},
        {Qt::Key_PageUp, 5006}, {Qt::Key_PageDown, 4172}, {Qt::Key_Home, 0},  {Qt::Key_End, 8345},
    };
    for (const auto& [key, value] : keys) {
        const int before = changed.count();
        QTest::keyClick(&slider, key);
        EXPECT_EQ(changed.count(), before + 1) << key;
        EXPECT_EQ(slider.value(), value) << key;
    }

    // The wheel moves nothing, so it never leaves the thumb away from the picture.
    QWheelEvent wheel(QPointF(100, 15), slider.mapToGlobal(QPointF(100, 15)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&slider, &wheel);
    EXPECT_EQ(slider.value(), 8345);
    EXPECT_EQ(changed.count(), 8);

    // A click on the track, and letting go of it, tells once.
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(100, 15));
    EXPECT_EQ(changed.count(), 9);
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
