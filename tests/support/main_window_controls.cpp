/*
 * Finds each control of a MainWindow by its object name once, when MainWindowControls is built, so
 * tests drive the window through typed pointers. The pointers belong to the window's children, so
 * they are valid only while the window lives.
 */
#include "support/main_window_controls.h"

#include <stdexcept>
#include <string>

namespace orvanta::testing {

namespace {

template <typename Control>
Control* found(const MainWindow& window, const char* name) {
    // findChild searches all descendants and checks the class too, so a child with the right name
    // but another type counts as missing.
    auto* control = window.findChild<Control*>(QLatin1String(name));
    if (control == nullptr) {
        throw std::logic_error(std::string("the main window has no control named ") + name);
    }
    return control;
}

}  // namespace

// Controls are looked up in declaration order, and the first one missing throws with its name.
MainWindowControls::MainWindowControls(const MainWindow& window)
    : loadButton(found<QPushButton>(window, "loadButton")),
      sourcePathLabel(found<QLabel>(window, "sourcePathLabel")),
      previewView(found<PreviewView>(window, "previewView")),
      slider(found<PositionSlider>(window, "slider")),
      delayAudioRadio(found<QRadioButton>(window, "delayAudioRadio")),
      delayAudioEdit(found<DelayEdit>(window, "delayAudioEdit")),
      delayVideoRadio(found<QRadioButton>(window, "delayVideoRadio")),
      delayVideoEdit(found<DelayEdit>(window, "delayVideoEdit")),
      tempoSpin(found<PercentSpin>(window, "tempoSpin")),
      motionSpin(found<PercentSpin>(window, "motionSpin")),
      playButton(found<QPushButton>(window, "playButton")),
      suggestButton(found<QPushButton>(window, "suggestButton")),
      copyVideoCheck(found<QCheckBox>(window, "copyVideoCheck")),
      fixButton(found<QPushButton>(window, "fixButton")),
      testFixButton(found<QPushButton>(window, "testFixButton")),
      loadAction(found<QAction>(window, "loadAction")),
      exitAction(found<QAction>(window, "exitAction")),
      helpContentsAction(found<QAction>(window, "helpContentsAction")),
      aboutAction(found<QAction>(window, "aboutAction")),
      replaceSoundAction(found<QAction>(window, "replaceSoundAction")),
      addSoundAction(found<QAction>(window, "addSoundAction")) {}

}  // namespace orvanta::testing
