// The keyboard's mnemonics: every menu and every dialog template gives each
// of its letters to one item only (a letter two items share opens neither
// with Alt), and Alt with a letter of the menu bar opens that menu.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "desktop/object_menus.h"
#include "frame_fixture.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/frame_menus.h"
#include "ui/lists/workfile_window_sub.h"
#include "ui/shell/object_popups.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace desktoptest {
namespace {

// The letters that two items of one list share, as "x: A, B".
std::vector<std::string> Clashes(const std::vector<std::string>& texts) {
    std::map<char, std::vector<std::string>> byLetter;
    for (const std::string& text : texts)
        if (char letter = MnemonicOf(text)) byLetter[letter].push_back(text);
    std::vector<std::string> clashes;
    for (auto& [letter, holders] : byLetter) {
        if (holders.size() < 2) continue;
        std::string line = std::string(1, letter) + ":";
        for (const std::string& holder : holders) line += " \"" + holder + "\"";
        clashes.push_back(line);
    }
    return clashes;
}

// Each level of a menu on its own: a popup's letters are its items'.
void CheckMenu(const Menu& menu, const std::string& where, std::vector<std::string>& faults) {
    std::vector<std::string> texts;
    for (const MenuItem& item : menu) {
        texts.push_back(item.text);
        if (item.popup) CheckMenu(item.items, where + " > " + item.text, faults);
    }
    for (const std::string& clash : Clashes(texts)) faults.push_back(where + ": " + clash);
}

class MnemonicsTest : public FrameTest {};

TEST_F(MnemonicsTest, EveryMenuGivesEachLetterToOneItem) {
    // A kind's View and Proc words are known once an object of it is.
    Type("wfcreate q 2000 2010");
    const char* const declarations[] = {
        "series x = nrnd", "alpha a", "group g x", "matrix m", "vector v", "rowvector r", "coef c1",
        "sym s", "scalar sc", "equation eq.ls x c x(-1)", "var vr.ls 1 2 x", "system sy", "sspace ss",
        "logl ll", "model mo", "table t", "text tx", "spool sp", "sample sa", "valmap vm", "factor fa",
        "freeze(gr) x.line", "pool po _a _b"};
    for (const char* line : declarations) Type(line);
    for (const char* name : {"X", "A", "G", "M", "V", "R", "C1", "S", "SC", "EQ", "VR", "SY", "SS", "LL", "MO",
                             "T", "TX", "SP", "SA", "VM", "FA", "GR", "PO"})
        if (nobject* object = ActivePageOf(GetCurrentWorkfile())->FindObject(name, 0, false)) object->GetClassInfo();
    Shown().clear();
    std::vector<std::string> faults;
    CheckMenu(BuildFrameMenuBar(), "menu bar", faults);
    for (int index = 0; index < kViewEqPopupCount; ++index)
        CheckMenu(ViewEqPopup(index).items, "popup " + std::to_string(index), faults);
    // The View and Proc menus that object windows make from their keywords.
    for (int kind = 0; kind < kClassDescriptorCount; ++kind) {
        const ObjectClassInfo* info = MutableKindClassInfo(static_cast<ClassDescriptorKind>(kind));
        for (int popup = 0; popup < kViewEqPopupCount; ++popup)
            for (bool procedures : {false, true})
                CheckMenu(KeywordPopupItems(info, popup, procedures),
                          "kind " + std::to_string(kind) + " popup " + std::to_string(popup), faults);
    }
    for (int popup : {kMenuNothingSelected, kMenuOneObject, kMenuSeveralSeries, kMenuSeveralModels,
                      kMenuOpenSeveralSeries})
        CheckMenu(WorkfileContextMenu(popup), "workfile list menu " + std::to_string(popup), faults);
    std::string all;
    for (const std::string& fault : faults) all += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " menus share a letter:" << all;
}

// Controls that a dialog shows one at a time carry the same text; any two
// other controls of a template need two letters.
TEST_F(MnemonicsTest, EveryDialogTemplateGivesEachLetterToOneControl) {
    std::vector<std::string> faults;
    for (const std::string& name : DialogTemplateNames()) {
        const DialogTemplate* found = FindDialogTemplate(name.c_str());
        ASSERT_NE(found, nullptr) << name;
        std::vector<std::string> texts;
        for (const DialogControl& control : found->controls) {
            if (std::find(texts.begin(), texts.end(), control.text) != texts.end()) continue;
            texts.push_back(control.text);
        }
        for (const std::string& clash : Clashes(texts)) faults.push_back(name + ": " + clash);
    }
    std::string all;
    for (const std::string& fault : faults) all += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " clashes:" << all;
}

TEST_F(MnemonicsTest, AltWithALetterOfTheMenuBarOpensThatMenu) {
    QMenuBar* bar = frame->menuBar();
    ASSERT_NE(bar, nullptr);
    // Opening a menu may make the bar again: its items are taken afresh.
    for (int index = 0; index < bar->actions().size(); ++index) {
        QAction* action = bar->actions()[index];
        const std::string title = action->text().toStdString();
        const char letter = MnemonicOf(title);
        if (!letter || !action->menu()) continue;
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        QTest::keyClick(frame.get(), static_cast<Qt::Key>(Qt::Key_A + (letter - 'a')), Qt::AltModifier);
        auto* opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_TRUE(opened && opened->title().toStdString() == title) << "Alt+" << letter << " opens " << title;
        // Esc closes the menu, as the user would.
        while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    }
}

}  // namespace
}  // namespace desktoptest
