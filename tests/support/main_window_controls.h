#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/delay_edit.h"
#include "ui/main_window.h"
#include "ui/percent_spin.h"
#include "ui/position_slider.h"
#include "ui/preview_view.h"

namespace orvanta::testing {

// The main window's controls and menu items as a user reaches them, found by their object names
// the way any Qt tool finds a child. A control that is missing fails the test at once.
struct MainWindowControls {
    explicit MainWindowControls(const MainWindow& window);

    QPushButton* loadButton;
    QLabel* sourcePathLabel;
    PreviewView* previewView;
    PositionSlider* slider;
    QRadioButton* delayAudioRadio;
    DelayEdit* delayAudioEdit;
    QRadioButton* delayVideoRadio;
    DelayEdit* delayVideoEdit;
    PercentSpin* tempoSpin;
    PercentSpin* motionSpin;
    QPushButton* playButton;
    QPushButton* suggestButton;
    QCheckBox* copyVideoCheck;
    QPushButton* fixButton;
    QPushButton* testFixButton;
    QAction* loadAction;
    QAction* exitAction;
    QAction* helpContentsAction;
    QAction* aboutAction;
    QAction* replaceSoundAction;
    QAction* addSoundAction;
};

}  // namespace orvanta::testing
