// What the Qt driver builds from a dialog's control table and how it follows
// the model: rectangles scaled from 96 dpi, text limits as maximum lengths,
// sheets' pages as tabs, and every change the dialog's own code makes
// (texts, enabling, showing, items) shown at once.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "desktop/qt_dialog_driver.h"
#include "desktop_fixture.h"
#include "platform/device_context.h"
#include "ui/kit/dialog.h"
#include "ui_fixture.h"

namespace {

// Registers small dialog templates, runs them through QtDialogDriver and compares the widgets with
// the dialog's model. ReactingDialog changes its own controls when a box is checked, and
// DrawnDialog supplies pictures for its items. The shown callbacks act as the user and store what
// they see in a local Seen, which is checked once RunDialog has returned. These ids tie a
// template, the dialog's code and the widget lookup together, so they must differ within one
// template.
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
        // Changes to the other controls, such as typing in the edit, must not switch anything.
        if (control.id != kUseCheck) return;
        const bool on = control.value != 0;
        EnableControl(kNameEdit, on);
        // Unchecking hands over an empty list, which takes the entries away again.
        SetControlItems(kKindCombo, on ? std::vector<std::string>{"alpha", "beta"} : std::vector<std::string>{});
        ShowControl(kNote, on ? kShowShow : kShowHide);
        SetControlText(kNote, on ? "name enabled" : "");
    }
};

class DialogViewTest : public uitest::KitTest {
protected:
    // The template starts with the edit disabled, the note hidden and the combo empty, so each
    // effect of checking the box shows as a change. It is registered under the name ReactingDialog
    // passes to its base.
    void SetUp() override {
        desktoptest::QtApp();
        KitTest::SetUp();
        MakeCommandWindow();
        DialogControl edit = MakeControl(kNameEdit, ControlKind::kEdit, "", UiRect{10, 12, 170, 32});
        // Set before the registration below, which takes the controls as they are at that point.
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

// Gives null when no widget has the name or when it is of another type, so a wrong widget class
// also fails the callers' checks.
template <class T>
T* Widget(QDialog& shown, int id) {
    return shown.findChild<T*>(QString::fromStdString(ControlWidgetName(id)));
}

TEST_F(DialogViewTest, WidgetsAreTheRecordsAndFollowTheModel) {
    QtDialogDriver driver;
    // The starting values are the opposite of what is expected, or impossible like -1 items, so a
    // callback that stops early cannot pass.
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
        // Leaves only the callback; the test body still runs its checks, on the starting values of
        // Seen.
        ASSERT_TRUE(edit && combo && note);
        seen.editGeometry = edit->geometry();
        seen.maxLength = edit->maxLength();
        seen.editEnabled = edit->isEnabled();
        seen.noteVisible = note->isVisibleTo(&shown);
        seen.items = combo->count();
        // The state before is read above this click and the state after below it, with no event
        // loop turn between, so the widgets have to follow the model at once.
        QTest::mouseClick(Widget<QCheckBox>(shown, kUseCheck), Qt::LeftButton);
        seen.enabledAfter = edit->isEnabled();
        seen.noteVisibleAfter = note->isVisibleTo(&shown);
        seen.noteAfter = note->text();
        for (int i = 0; i < combo->count(); ++i) seen.itemsAfter << combo->itemText(i);
        // Works only because the click enabled the edit. The text is longer than the limit on
        // purpose.
        QTest::keyClicks(edit, "this name is longer than forty characters, by far");
        QTest::mouseClick(Widget<QPushButton>(shown, kIdOk), Qt::LeftButton);
    });
    ReactingDialog dialog;
    EXPECT_EQ(driver.RunDialog(dialog, nullptr), kIdOk);
    // Read from the dialog's model and not from the widget, which shows that the typing reached
    // it.
    const std::string typed = dialog.ControlText(kNameEdit);

    // The rectangle is given by its edges, 10, 12, 170, 32, and so is 160 wide and 20 high. At a
    // scale of 1.25 the result is 12, 15, 200, 25, the 12.5 being cut to 12.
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
    // Forty characters end at "character"; the "s, by far" after it is dropped.
    EXPECT_EQ(typed, "this name is longer than forty character") << "the edit takes 40 characters";
    ASSERT_EQ(driver.Transcript().size(), 1u);
    // The record tells the check, then the dialog's own changes, then the
    // text typed.
    const ShownDialog& record = driver.Transcript().front();
    // The check itself and the four calls in OnControlChanged make five.
    ASSERT_GE(record.changes.size(), 5u);
    EXPECT_EQ(record.changes.front().id, kUseCheck);
    EXPECT_EQ(record.changes.back().id, kNameEdit);
}

// A dialog that draws its combo box's entries and its list's rows itself:
// each a picture of one colour, the selected row of the list dark.
constexpr int kDrawnCombo = 350;
constexpr int kDrawnList = 351;
// One clearly different colour for each entry, so a single pixel tells which picture is shown.
const platform::ColorRef kComboColours[] = {platform::Rgb(200, 30, 30), platform::Rgb(30, 160, 30), platform::Rgb(30, 30, 200)};
const platform::ColorRef kRowColour = platform::Rgb(240, 200, 0);
const platform::ColorRef kSelectedRowColour = platform::Rgb(60, 60, 60);

class DrawnDialog : public TDialog {
public:
    DrawnDialog() : TDialog(nullptr, "DESKTOP_DRAWN") {}
    // The entries have empty texts, so only their number matters and what is seen must come from
    // the pictures. DrawRows(-1) matches no row and leaves both in the plain colour.
    int OnInitDialog() override {
        TDialog::OnInitDialog();
        SetControlItems(kDrawnCombo, {"", "", ""});
        SetControlValue(kDrawnCombo, 0);
        SetControlItems(kDrawnList, {"", ""});
        for (int i = 0; i < 3; ++i) combo_[i] = Picture(kComboColours[i]);
        DrawRows(-1);
        return 1;
    }
    void OnControlChanged(const DialogControl& control) override {
        // The list's value is its selected row, so both pictures are made again to suit the new
        // selection.
        if (control.id == kDrawnList) DrawRows(control.value);
    }
    // The dialog keeps ownership of the picture it returns. A row's picture lasts only until the
    // next DrawRows, which replaces it, so callers must ask again after a change. Negative items
    // and items past the end give null, as does a picture not yet made.
    platform::DeviceContext* ItemPicture(int id, int item) const override {
        if (item < 0) return nullptr;
        if (id == kDrawnCombo && item < 3) return combo_[item].get();
        if (id == kDrawnList && item < 2) return rows_[item].get();
        return nullptr;
    }

private:
    static std::unique_ptr<platform::DeviceContext> Picture(platform::ColorRef colour) {
        // The height of 18 is what the test expects of a list row.
        auto picture = platform::DeviceContext::CreateImage(60, 18, 96);
        picture->FillRect(platform::Rect{0, 0, 60, 18}, colour);
        return picture;
    }
    void DrawRows(int selected) {
        // Both rows are replaced, so the row selected before loses its dark picture.
        for (int i = 0; i < 2; ++i) rows_[i] = Picture(i == selected ? kSelectedRowColour : kRowColour);
    }
    std::unique_ptr<platform::DeviceContext> combo_[3];
    std::unique_ptr<platform::DeviceContext> rows_[2];
};

// Turns a platform colour into the type that pixelColor returns, so the two can be compared
// directly.
QColor Colour(platform::ColorRef colour) {
    return QColor(platform::RedOf(colour), platform::GreenOf(colour), platform::BlueOf(colour));
}

TEST_F(DialogViewTest, OwnerDrawnItemsShowThePicturesTheirDialogDraws) {
    RegisterDialogTemplate("DESKTOP_DRAWN", "Drawn", 240, 130,
                           {MakeControl(kDrawnCombo, ControlKind::kComboBox, "", UiRect{10, 10, 130, 32}),
                            MakeControl(kDrawnList, ControlKind::kListBox, "", UiRect{10, 40, 130, 100}),
                            MakeControl(kIdOk, ControlKind::kDefaultButton, "OK", UiRect{150, 96, 230, 120})});
    QtDialogDriver driver;
    struct Seen {
        QColor field, fieldAfter;
        QColor row0, row1, row1After;
        QSize rowSize;
    } seen;
    // The callback samples the combo box before and after a key press, then the list before and
    // after a click, and ends with OK so that the dialog's values can be read.
    driver.SetShownCallback([&](QDialog& shown, const std::string&) {
        auto* combo = Widget<QComboBox>(shown, kDrawnCombo);
        auto* list = Widget<QListWidget>(shown, kDrawnList);
        ASSERT_TRUE(combo && list);
        // Samples a third of the way across, to land inside the 60 wide picture: at scale 1 the
        // combo is 120 wide, so the pixel is at 40, where the middle would be at the picture's
        // edge.
        auto middle = [](QWidget* widget) { return widget->grab().toImage().pixelColor(widget->width() / 3, widget->height() / 2); };
        seen.field = middle(combo);
        // With the popup closed, Down moves the selection from entry 0 to entry 1.
        QTest::keyClick(combo, Qt::Key_Down);
        seen.fieldAfter = middle(combo);
        // Item rectangles are in viewport coordinates, so the grabs and the click below use the
        // viewport too.
        const QRect first = list->visualItemRect(list->item(0));
        const QRect other = list->visualItemRect(list->item(1));
        seen.rowSize = first.size();
        QImage rows = list->viewport()->grab().toImage();
        // Ten pixels in from the row's left edge is well within its picture.
        seen.row0 = rows.pixelColor(first.left() + 10, first.center().y());
        seen.row1 = rows.pixelColor(other.left() + 10, other.center().y());
        // A click picks the row; the dialog draws it dark.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
        // The earlier image is a snapshot and cannot show the new selection, so the viewport is
        // grabbed again.
        rows = list->viewport()->grab().toImage();
        seen.row1After = rows.pixelColor(other.left() + 10, other.center().y());
        QTest::mouseClick(Widget<QPushButton>(shown, kIdOk), Qt::LeftButton);
    });
    DrawnDialog dialog;
    EXPECT_EQ(driver.RunDialog(dialog, nullptr), kIdOk);
    // The key press and the click must have reached the dialog's model as well as the screen.
    EXPECT_EQ(dialog.Control(kDrawnCombo).value, 1);
    EXPECT_EQ(dialog.Control(kDrawnList).value, 1);
    EXPECT_EQ(seen.field, Colour(kComboColours[0])) << "the closed combo box shows the selected entry's picture";
    EXPECT_EQ(seen.fieldAfter, Colour(kComboColours[1]));
    EXPECT_EQ(seen.rowSize.height(), 18) << "a row is as high as its picture";
    EXPECT_EQ(seen.row0, Colour(kRowColour));
    EXPECT_EQ(seen.row1, Colour(kRowColour));
    EXPECT_EQ(seen.row1After, Colour(kSelectedRowColour));
}

}  // namespace
