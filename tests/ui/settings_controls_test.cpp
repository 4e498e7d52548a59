// The settings controls apply their rules as the user types and leaves them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "support/main_window_controls.h"
#include "ui/delay_edit.h"
#include "ui/main_window.h"
#include "ui/percent_spin.h"

namespace orvanta {
namespace {

// Sends a focus-out straight to the control without moving the real focus, so the control's
// correction on leaving runs even when the window is hidden or inactive. The Tab reason stands for
// a user leaving by keyboard.
void leave(QWidget* control) {
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &focusOut);
}

TEST(SettingsControls, StartFromTheirDefaults) {
    MainWindow window;
    testing::MainWindowControls ui{window};
    EXPECT_TRUE(ui.delayAudioRadio->isChecked());
    EXPECT_FALSE(ui.delayVideoRadio->isChecked());
    EXPECT_TRUE(ui.delayAudioEdit->isEnabled());
    EXPECT_FALSE(ui.delayVideoEdit->isEnabled());
    EXPECT_EQ(ui.delayAudioEdit->text(), "0.00");
    EXPECT_EQ(ui.delayVideoEdit->text(), "0.00");
    EXPECT_EQ(ui.tempoSpin->value(), 100);
    EXPECT_EQ(ui.motionSpin->value(), 100);
    // The radio buttons say which one to choose.
    EXPECT_EQ(ui.delayAudioRadio->toolTip(), "Choose this when the sound comes too early");
    EXPECT_EQ(ui.delayVideoRadio->toolTip(), "Choose this when the sound comes too late");
    // currentSettings reads the controls back into a CorrectionSettings, so its defaults must
    // agree with the widget states checked above.
    const CorrectionSettings settings = window.currentSettings();
    EXPECT_EQ(settings.delayMode, DelayMode::DelayAudio);
    EXPECT_EQ(settings.tempoPercent, 100);
    EXPECT_FALSE(ui.copyVideoCheck->isChecked());
    EXPECT_FALSE(settings.copyVideo);
}

// The copy choice sits right of the stretch controls and follows them, Play and Suggest in the tab
// order.
TEST(SettingsControls, CopyThePictureIsAnUncheckedBoxAfterTheStretchControls) {
    MainWindow window;
    testing::MainWindowControls ui{window};
    EXPECT_EQ(ui.copyVideoCheck->text(), "Copy the picture (no re-encode)");
    // The exact rectangle pins the layout, so moving any neighbouring control in the form breaks
    // this check.
    EXPECT_EQ(ui.copyVideoCheck->geometry(), QRect(249, 339, 220, 17));
    // The next control in the tab order, past the control's own parts (a spin box's edit).
    const auto nextControl = [](QWidget* control) {
        // The focus chain also passes through children of a control, such as a spin box's inner
        // line edit, so any widget the control contains is skipped to reach the next separate
        // control.
        QWidget* next = control->nextInFocusChain();
        while (control->isAncestorOf(next)) {
            next = next->nextInFocusChain();
        }
        return next;
    };
    EXPECT_EQ(nextControl(ui.tempoSpin), ui.playButton);
    EXPECT_EQ(nextControl(ui.playButton), ui.suggestButton);
    EXPECT_EQ(nextControl(ui.suggestButton), ui.copyVideoCheck);
    EXPECT_EQ(nextControl(ui.copyVideoCheck), ui.fixButton);
    ui.copyVideoCheck->click();
    EXPECT_TRUE(window.currentSettings().copyVideo);
}

TEST(SettingsControls, DelayEditTakesOnlyItsCharactersAndCorrectsOnLeaving) {
    MainWindow window;
    testing::MainWindowControls ui{window};
    DelayEdit* edit = ui.delayAudioEdit;
    edit->clear();
    // Letters, a second point, '-' and '+' are dropped as they are typed, so of "1a.-2.+" only
    // '1', '.' and '2' remain.
    QTest::keyClicks(edit, "1a.-2.+");
    EXPECT_EQ(edit->text(), "1.2");
    QTest::keyClicks(edit, "34567");
    // "1.2" already holds three characters, so only '3', '4' and '5' fit, and '6' and '7' are
    // refused.
    EXPECT_EQ(edit->text(), "1.2345");  // six characters at most
    // Backspace removes the last '5', giving "1.234"; Home and then Delete remove the leading '1',
    // giving ".234".
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);  // not a typed character: it still works
    EXPECT_EQ(edit->text(), ".234");
    // A value starting with a point already passes the rule, so leaving the field changes nothing.
    leave(edit);
    EXPECT_EQ(edit->text(), ".234");

    // Empty text, a lone point and "0" all become "0.00", and 500 is above the largest delay, so
    // it becomes 120.00. "007" stays as typed. A comma types the point, and once a point is
    // present a further comma is dropped, so "1,2,5" and "1.2,5" both give "1.25".
    const std::pair<const char*, const char*> typedAndLeft[] = {
        {"", "0.00"},   {".", "0.00"},     {"0", "0.00"},     {"500", "120.00"}, {"007", "007"},
        {"0,4", "0.4"}, {"1,2,5", "1.25"}, {"1.2,5", "1.25"},  // "," types the point
    };
    for (const auto& [typed, left] : typedAndLeft) {
        edit->clear();
        QTest::keyClicks(edit, typed);
        leave(edit);
        EXPECT_EQ(edit->text(), left) << typed;
    }
}

// Select all, copy, cut, paste and undo work in the delay and percent fields as in any text
// field; other Ctrl keys still type nothing. A paste is judged on leaving, as the context menu's.
TEST(SettingsControls, EditingShortcutsWorkInTheDelayAndPercentFields) {
    MainWindow window;
    testing::MainWindowControls ui{window};
    // The window is shown and made active so that setFocus really gives the controls keyboard
    // focus, which the Ctrl shortcuts below need.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The spin box keeps its text in an inner QLineEdit, which is found here so its text can be
    // set and read directly.
    QLineEdit* tempoText = ui.tempoSpin->findChild<QLineEdit*>();
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    };
    // In the select-all rows, typing "250" over the old text is clamped to 120.00 in the delay
    // field but kept in the percent field. In the cut rows, the emptied field becomes 0.00 for a
    // delay and 20 for a percent once the focus leaves.
    const struct {
        const char* what;
        QWidget* control;
        QLineEdit* edit;
        QString text;       // before the keys
        QString clipboard;  // before the keys
        std::vector<Key> keys;
        QString typedAfter;  // typed after the keys
        QString shown;       // then in the field
        QString copied;      // then on the clipboard
        QString leftWith;    // once the focus has left
    } rows[] = {
        {"select all, then type over",
         ui.delayAudioEdit,
         ui.delayAudioEdit,
         "1.5",
         "",
         {{Qt::Key_A}},
         "250",
         "250",
         "",
         "120.00"},
        {"copy",
         ui.delayAudioEdit,
         ui.delayAudioEdit,
         "1.5",
         "",
         {{Qt::Key_A}, {Qt::Key_C}},
         "",
         "1.5",
         "1.5",
         "1.5"},
        {"cut",
         ui.delayAudioEdit,
         ui.delayAudioEdit,
         "1.5",
         "",
         {{Qt::Key_A}, {Qt::Key_X}},
         "",
         "",
         "1.5",
         "0.00"},
        {"paste",
         ui.delayAudioEdit,
         ui.delayAudioEdit,
         "",
         "2.25",
         {{Qt::Key_V}},
         "",
         "2.25",
         "2.25",
         "2.25"},
        {"paste of no number, judged on leaving",
         ui.delayAudioEdit,
         ui.delayAudioEdit,
         "",
         "soon",
         {{Qt::Key_V}},
         "",
         "soon",
         "soon",
         "0.00"},
        {"other Ctrl keys type nothing",
         ui.delayAudioEdit,
         ui.delayAudioEdit,
         "1.5",
         "",
         {{Qt::Key_B}, {Qt::Key_H, Qt::ShiftModifier | Qt::ControlModifier}},
         "",
         "1.5",
         "",
         "1.5"},
        {"select all in percent, then type over",
         ui.tempoSpin,
         tempoText,
         "100",
         "",
         {{Qt::Key_A}},
         "250",
         "250",
         "",
         "250"},
        {"copy in percent",
         ui.tempoSpin,
         tempoText,
         "100",
         "",
         {{Qt::Key_A}, {Qt::Key_C}},
         "",
         "100",
         "100",
         "100"},
        {"cut in percent",
         ui.tempoSpin,
         tempoText,
         "100",
         "",
         {{Qt::Key_A}, {Qt::Key_X}},
         "",
         "",
         "100",
         "20"},
        {"paste in percent",
         ui.tempoSpin,
         tempoText,
         "",
         "300",
         {{Qt::Key_V}},
         "",
         "300",
         "300",
         "300"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.control->setFocus();
        row.edit->setText(row.text);
        // The clipboard is set on every row, so an earlier copy cannot reach the next row. An
        // empty start also lets the Ctrl+B and Ctrl+Shift+H row prove that nothing was copied.
        QApplication::clipboard()->setText(row.clipboard);
        for (const Key& key : row.keys) {
            // Keys go to the control itself, not the spin box's inner edit, so the control's own
            // key handling is what gets tested.
            QTest::keyClick(row.control, key.key, key.modifiers);
        }
        QTest::keyClicks(row.control, row.typedAfter);
        EXPECT_EQ(row.edit->text(), row.shown);
        EXPECT_EQ(QApplication::clipboard()->text(), row.copied);
        leave(row.control);
        EXPECT_EQ(row.edit->text(), row.leftWith);
    }
    // Undo takes back what was typed, in both kinds of field.
    for (const auto& [control, edit] :
         {std::pair<QWidget*, QLineEdit*>{ui.delayAudioEdit, ui.delayAudioEdit},
          {ui.tempoSpin, tempoText}}) {
        control->setFocus();
        edit->setText("150");
        // Passing false moves the cursor to the end without selecting, so Backspace removes only
        // the final '0' of "150".
        edit->end(false);
        QTest::keyClick(control, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), "15");
        QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "150");
    }
}

// Opens the control's own context menu, as a right click does, and chooses its Paste. The line
// edit shows its menu and returns; the spin box runs the menu's own loop.
void pasteThroughContextMenu(QWidget* control) {
    bool pasted = false;
    // A zero-delay timer is queued before the menu opens. It fires in whichever event loop runs
    // next: the spin box's menu loop, or the wait below for the line edit. If no popup is active
    // yet, it returns and pasted stays false, so the wait fails.
    QTimer::singleShot(0, [&pasted] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            // The text is matched by substring, so extra text around the word, such as a shortcut,
            // still matches.
            if (action->text().contains(QStringLiteral("Paste"))) {
                action->trigger();
                pasted = true;
            }
        }
        // Closing the menu lets the spin box's menu loop return to this function.
        menu->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              control->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(control, &request);
    // qWaitFor keeps processing events for up to 1000 ms, which gives the queued timer its chance
    // to run.
    EXPECT_TRUE(QTest::qWaitFor([&pasted] { return pasted; }, 1000));
}

TEST(SettingsControls, PastingThroughTheContextMenuIsJudgedOnLeavingOnly) {
    MainWindow window;
    testing::MainWindowControls ui{window};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* tempoText = ui.tempoSpin->findChild<QLineEdit*>();
    const struct {
        QWidget* control;
        QLineEdit* edit;
        QString clipboard;
        QString leftWith;
    } rows[] = {
        {ui.delayAudioEdit, ui.delayAudioEdit, QStringLiteral("1.25"), QStringLiteral("1.25")},
        {ui.delayAudioEdit, ui.delayAudioEdit, QStringLiteral("250"), QStringLiteral("120.00")},
        // Pasted numbers in other forms are written as a delay the job can use.
        {ui.delayAudioEdit, ui.delayAudioEdit, QStringLiteral("1e2"), QStringLiteral("100.00")},
        {ui.delayAudioEdit, ui.delayAudioEdit, QStringLiteral("-5"), QStringLiteral("0.00")},
        {ui.tempoSpin, tempoText, QStringLiteral("250"), QStringLiteral("250")},
        {ui.tempoSpin, tempoText, QStringLiteral("9000"), QStringLiteral("800")},
    };
    for (const auto& row : rows) {
        row.control->setFocus();
        row.edit->clear();
        QApplication::clipboard()->setText(row.clipboard);
        pasteThroughContextMenu(row.control);
        // The pasted text shows unchanged, even "9000" and "-5", because a paste is judged only
        // when the focus leaves.
        EXPECT_EQ(row.edit->text(), row.clipboard);
        leave(row.control);  // leaving the control applies its rule
        // On leaving, "1e2" is read as 100 and written as "100.00", "-5" becomes "0.00", "250" as
        // a delay clamps to "120.00", and "9000" as a percent clamps to 800.
        EXPECT_EQ(row.edit->text(), row.leftWith);
    }
}

TEST(SettingsControls, PercentSpinTakesDigitsAndCorrectsOnLeaving) {
    MainWindow window;
    testing::MainWindowControls ui{window};
    PercentSpin* spin = ui.tempoSpin;
    // 900 is above the 800 maximum and 5 is below the 20 minimum. "0100" loses its leading zero
    // and empty text falls to 20. Only the digits of "+2-5.0" are taken, giving 250.
    const std::pair<const char*, int> typedAndLeft[] = {
        {"900", 800}, {"5", 20}, {"0100", 100}, {"", 20}, {"+2-5.0", 250},
    };
    for (const auto& [typed, left] : typedAndLeft) {
        // The inner edit is cleared directly so each typed value starts from empty text rather
        // than the previous row's number.
        spin->findChild<QLineEdit*>()->clear();
        QTest::keyClicks(spin, typed);
        leave(spin);
        EXPECT_EQ(spin->value(), left) << typed;
        EXPECT_EQ(spin->findChild<QLineEdit*>()->text(), QString::number(left)) << typed;
    }
    // Stepping is bounded too: Up at 800 and Down at 20 leave the value unchanged.
    spin->setValue(800);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), 800);
    spin->setValue(20);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->value(), 20);
}

TEST(SettingsControls, SwitchingModesKeepsBothDelaysAndUsesTheSelectedOne) {
    MainWindow window;
    testing::MainWindowControls ui{window};
    ui.delayAudioEdit->setText("1.5");
    ui.delayVideoRadio->click();
    EXPECT_FALSE(ui.delayAudioEdit->isEnabled());
    EXPECT_TRUE(ui.delayVideoEdit->isEnabled());
    // The disabled delay edit keeps its text, so each mode holds its own delay while the other is
    // in use.
    ui.delayVideoEdit->setText("2.5");
    // selectedDelayText returns the text of whichever edit the checked radio button enables: here
    // the video delay, "2.5".
    EXPECT_EQ(window.currentSettings().selectedDelayText(), "2.5");
    ui.delayAudioRadio->click();
    EXPECT_TRUE(ui.delayAudioEdit->isEnabled());
    EXPECT_EQ(ui.delayAudioEdit->text(), "1.5");
    EXPECT_EQ(ui.delayVideoEdit->text(), "2.5");
    EXPECT_EQ(window.currentSettings().selectedDelayText(), "1.5");
}

}  // namespace
}  // namespace orvanta
