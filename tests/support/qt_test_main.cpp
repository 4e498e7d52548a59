// GoogleTest entry for window tests: one QApplication on the offscreen platform unless the
// environment asks for another (a real X server under Xvfb, say).
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // As in the program: the playback library starts only with the "C" numeric locale, which Qt
    // has just replaced with the user's.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
