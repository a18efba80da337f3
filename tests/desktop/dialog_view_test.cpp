// What the Qt driver builds from a dialog's control table and how it follows
// the model: rectangles scaled from 96 dpi, text limits as maximum lengths,
// sheets' pages as tabs, and every change the dialog's own code makes
// (texts, enabling, showing, items) shown at once.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "desktop/qt_dialog_driver.h"
#include "desktop_fixture.h"
#include "ui/dialog.h"
#include "ui_fixture.h"

namespace {

constexpr int kNameEdit = 340;
constexpr int kUseCheck = 341;
constexpr int kKindCombo = 342;
constexpr int kNote = 343;

// Checking the box enables the edit, fills the combo, shows the note and
// says so in it.
class ReactingDialog : public TDialog {
public:
    ReactingDialog() : TDialog(nullptr, "DESKTOP_REACTING") {}
    void OnControlChanged(const DialogControl& control) override {
        if (control.id != kUseCheck) return;
        const bool on = control.value != 0;
        EnableControl(kNameEdit, on);
        SetControlItems(kKindCombo, on ? std::vector<std::string>{"alpha", "beta"} : std::vector<std::string>{});
        ShowControl(kNote, on ? kShowShow : kShowHide);
        SetControlText(kNote, on ? "name enabled" : "");
    }
};

class DialogViewTest : public uitest::KitTest {
protected:
    void SetUp() override {
        desktoptest::QtApp();
        KitTest::SetUp();
        MakeCommandWindow();
        DialogControl edit = MakeControl(kNameEdit, ControlKind::kEdit, "", UiRect{10, 12, 170, 32});
        edit.textLimit = 40;
        edit.enabled = false;
        DialogControl note = MakeControl(kNote, ControlKind::kStatic, "", UiRect{10, 70, 200, 86});
        note.visible = false;
        RegisterDialogTemplate("DESKTOP_REACTING", "Reacting", 240, 130,
                               {edit, MakeControl(kUseCheck, ControlKind::kCheckBox, "&Use", UiRect{180, 12, 230, 32}),
                                MakeControl(kKindCombo, ControlKind::kComboBox, "", UiRect{10, 40, 170, 60}), note,
                                MakeControl(kIdOk, ControlKind::kDefaultButton, "OK", UiRect{150, 96, 230, 120})});
    }
};

template <class T>
T* Widget(QDialog& shown, int id) {
    return shown.findChild<T*>(QString::fromStdString(ControlWidgetName(id)));
}

TEST_F(DialogViewTest, WidgetsAreTheRecordsAndFollowTheModel) {
    QtDialogDriver driver;
    struct Seen {
        QRect editGeometry;
        int maxLength = 0;
        bool editEnabled = true;
        bool noteVisible = true;
        int items = -1;
        bool enabledAfter = false;
        bool noteVisibleAfter = false;
        QString noteAfter;
        QStringList itemsAfter;
    } seen;
    const double scale = QtDialogDriver::ScaleFor(nullptr);
    driver.SetShownCallback([&](QDialog& shown, const std::string&) {
        auto* edit = Widget<QLineEdit>(shown, kNameEdit);
        auto* combo = Widget<QComboBox>(shown, kKindCombo);
        auto* note = Widget<QLabel>(shown, kNote);
        ASSERT_TRUE(edit && combo && note);
        seen.editGeometry = edit->geometry();
        seen.maxLength = edit->maxLength();
        seen.editEnabled = edit->isEnabled();
        seen.noteVisible = note->isVisibleTo(&shown);
        seen.items = combo->count();
        QTest::mouseClick(Widget<QCheckBox>(shown, kUseCheck), Qt::LeftButton);
        seen.enabledAfter = edit->isEnabled();
        seen.noteVisibleAfter = note->isVisibleTo(&shown);
        seen.noteAfter = note->text();
        for (int i = 0; i < combo->count(); ++i) seen.itemsAfter << combo->itemText(i);
        QTest::keyClicks(edit, "this name is longer than forty characters, by far");
        QTest::mouseClick(Widget<QPushButton>(shown, kIdOk), Qt::LeftButton);
    });
    ReactingDialog dialog;
    EXPECT_EQ(driver.RunDialog(dialog, nullptr), kIdOk);
    const std::string typed = dialog.ControlText(kNameEdit);

    EXPECT_EQ(seen.editGeometry, QRect(static_cast<int>(10 * scale), static_cast<int>(12 * scale),
                                       static_cast<int>(160 * scale), static_cast<int>(20 * scale)));
    EXPECT_EQ(seen.maxLength, 40);
    EXPECT_FALSE(seen.editEnabled);
    EXPECT_FALSE(seen.noteVisible);
    EXPECT_EQ(seen.items, 0);
    EXPECT_TRUE(seen.enabledAfter);
    EXPECT_TRUE(seen.noteVisibleAfter);
    EXPECT_EQ(seen.noteAfter, "name enabled");
    EXPECT_EQ(seen.itemsAfter, QStringList({"alpha", "beta"}));
    EXPECT_EQ(typed, "this name is longer than forty character") << "the edit takes 40 characters";
    ASSERT_EQ(driver.Transcript().size(), 1u);
    // The record tells the check, then the dialog's own changes, then the
    // text typed.
    const ShownDialog& record = driver.Transcript().front();
    ASSERT_GE(record.changes.size(), 5u);
    EXPECT_EQ(record.changes.front().id, kUseCheck);
    EXPECT_EQ(record.changes.back().id, kNameEdit);
}

}  // namespace
