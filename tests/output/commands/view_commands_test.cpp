// SHOW, PRINT, FREEZE and EDIT as program lines run them on a page holding
// a stored table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/objects/text_object.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "output/commands/output_commands.h"
#include "output/commands/show_dialog_records.h"
#include "output/commands/view_commands.h"
#include "output/output_front_end_access.h"
#include "output/output_startup.h"
#include "output/spool/spool_object.h"
#include "output/table/dense_table.h"
#include "support/scoped_home.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_hook.h"
#include "support/test_page.h"

namespace {

// What the window kit was asked to show.
struct Shown {
    nobject* object;
    viewObject* view;
    std::string caption;
    std::string text;
};
std::vector<Shown> shown;

int RecordShown(nobject* object, viewObject* view) {
    Shown entry{object, view, "", ""};
    if (auto* text = dynamic_cast<TextObject*>(view)) {
        entry.caption = object->GetDisplayNameField().c_str();
        entry.text = text->Text() ? text->Text() : "";
    }
    shown.push_back(entry);
    // The kit owns what it was handed.
    if (view && view != object) delete view;
    if (object && !object->HasName()) delete object;
    return 1;
}

class ViewCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartOutput();
        // PON left on by another test would print every result.
        ClearPrintOnFlag();
        shown.clear();
        TheCommandProcessor().programRunning = 1;
        auto* table = new DenseSheet(2, 2, 100, 0);
        table->SetText(0, 0, vstring("name"));
        table->SetText(1, 0, vstring("value"));
        table->SetText(0, 1, vstring("alpha"));
        table->SetNumber(1, 1, 1.5, CellFormatFromDigits(2));
        table->SetTitle(vstring("Prices"));
        table->Rename("T1", 1, 1);
        ASSERT_FALSE(ErrorPending());
    }
    void TearDown() override {
        TheCommandProcessor().programRunning = 0;
        ClearError();
    }
    static int Line(const std::string& text) {
        ClearError();
        ExecuteCommandLine(vstring(text.c_str()), false);
        const int code = CurrentError().code;
        ClearError();
        return code;
    }
    ScopedHome home;
    TestPage page{5};
    OutputFrontEndAccess fake = [] {
        OutputFrontEndAccess access;
        access.ShowObjectView = RecordShown;
        return access;
    }();
    ScopedHook<RegisterOutputFrontEndAccess, GetOutputFrontEndAccess> windows{fake};
};

TEST_F(ViewCommandsTest, FreezeStoresACopyAndKeepsAnExistingNameUnlessOverwriting) {
    ASSERT_EQ(Line("freeze(t2) t1"), 0);
    auto* copy = dynamic_cast<DenseSheet*>(page.Find("T2"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, page.Find("T1"));
    EXPECT_STREQ(copy->GetCellText(0, 1, 0)->c_str(), "alpha");
    EXPECT_STREQ(copy->GetTitle().c_str(), "Prices");

    // The copy is separate: changing it leaves the source alone.
    copy->SetText(0, 1, vstring("changed"));
    EXPECT_STREQ(static_cast<Table*>(page.Find("T1"))->GetCellText(0, 1, 0)->c_str(), "alpha");

    EXPECT_EQ(Line("freeze(t2) t1"), kErrorExists);
    EXPECT_STREQ(static_cast<Table*>(page.Find("T2"))->GetCellText(0, 1, 0)->c_str(), "changed");
    ASSERT_EQ(Line("freeze(t2, mode=overwrite) t1"), 0);
    EXPECT_STREQ(static_cast<Table*>(page.Find("T2"))->GetCellText(0, 1, 0)->c_str(), "alpha");

    struct Case {
        const char* line;
        int code;
    } cases[] = {
        {"freeze(mode=replace, t3) t1", kErrorInvalidFreezeMode},
        {"freeze(t3) nosuch", kErrorNotDefined},
        {"freeze(t3) t1.nosuchview", kErrorNotAView},
    };
    for (const Case& c : cases) EXPECT_EQ(Line(c.line), c.code) << c.line;
    EXPECT_EQ(page.Find("T3"), nullptr);
    // The object replaced goes only after the freeze worked: a failed
    // freeze keeps it, and an object frozen over itself becomes its copy.
    EXPECT_EQ(Line("freeze(t2, mode=overwrite) nosuch"), kErrorNotDefined);
    EXPECT_NE(page.Find("T2"), nullptr);
    ASSERT_EQ(Line("freeze(t1, mode=overwrite) t1"), 0);
    ASSERT_NE(page.Find("T1"), nullptr);
    EXPECT_STREQ(static_cast<Table*>(page.Find("T1"))->GetCellText(0, 1, 0)->c_str(), "alpha");
    // Without a name the frozen table opens in a window, untitled; FIX is
    // the same command.
    ASSERT_EQ(Line("fix t1"), 0);
    ASSERT_EQ(shown.size(), 1u);
}

TEST_F(ViewCommandsTest, TypedFreezeOverATakenNameFailsAsInAProgram) {
    TheCommandProcessor().programRunning = 0;
    ASSERT_EQ(Line("freeze(t2) t1"), 0);
    static_cast<Table*>(page.Find("T2"))->SetText(0, 1, vstring("changed"));
    EXPECT_EQ(Line("freeze(t2) t1"), kErrorExists);
    EXPECT_STREQ(static_cast<Table*>(page.Find("T2"))->GetCellText(0, 1, 0)->c_str(), "changed");
    ASSERT_EQ(Line("freeze(t2, mode=o) t1"), 0);
    EXPECT_STREQ(static_cast<Table*>(page.Find("T2"))->GetCellText(0, 1, 0)->c_str(), "alpha");
}

TEST_F(ViewCommandsTest, ShowOpensTheObjectOnTheView) {
    ASSERT_EQ(Line("show t1"), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].object, page.Find("T1"));
    EXPECT_EQ(shown[0].view, nullptr);
    // A view word is noted on the object; its window builds the view.
    ASSERT_EQ(Line("show t1.sheet"), 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].object, page.Find("T1"));
    EXPECT_EQ(shown[1].view, nullptr);
    EXPECT_EQ(Line("show nosuch"), kErrorNotDefined);
    EXPECT_EQ(Line("show t1.nosuchview"), kErrorNotAView);
    EXPECT_EQ(Line("show"), kErrorIncompleteInBatch);
    EXPECT_EQ(shown.size(), 2u);

    // Typed without arguments, the user is asked for the objects.
    TheCommandProcessor().programRunning = 0;
    ScopedDialogs dialog;
    dialog.On<ObjectsToShowRecord>("OBJ_SHOW", [](ObjectsToShowRecord& record) {
        record.text = "t1";
        return kDialogOk;
    });
    EXPECT_EQ(Line("show"), 0);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].object, page.Find("T1"));
    ScopedDialogs cancelled;
    cancelled.On<ObjectsToShowRecord>("OBJ_SHOW", [](ObjectsToShowRecord&) { return kDialogCancel; });
    EXPECT_EQ(Line("show"), 0);
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(ViewCommandsTest, PrintWritesAPdfInTheWorkingDirectory) {
    const vstring previous(GetProgramSettings().WorkingDirectory());
    GetProgramSettings().SetWorkingDirectory(vstring(home.Root().c_str()), false);
    EXPECT_EQ(Line("print(l) t1"), 0);
    const std::string pdf = ScopedHome::ReadFile(home.Path("t1.pdf"));
    EXPECT_EQ(pdf.find("%PDF-1."), 0u);
    EXPECT_EQ(PrintOrientationOverride(), 0);
    // The page size as poppler reads it: `pdfinfo t1.pdf`.
    auto pageSize = [&] {
        const std::string out = home.Path("info.txt");
        std::system(("pdfinfo " + home.Path("t1.pdf") + " > " + out + " 2>&1").c_str());
        const std::string info = ScopedHome::ReadFile(out);
        const size_t at = info.find("Page size:");
        return at == std::string::npos ? std::string() : info.substr(at, info.find('\n', at) - at);
    };
    const bool poppler = std::system("command -v pdftotext > /dev/null 2>&1 && command -v pdfinfo > /dev/null 2>&1") == 0;
    if (poppler) {
        EXPECT_NE(pageSize().find("792 x 612 pts"), std::string::npos) << pageSize();
    }
    EXPECT_EQ(Line("print t1"), 0);
    if (poppler) {
        EXPECT_NE(pageSize().find("612 x 792 pts"), std::string::npos) << pageSize();
        ASSERT_EQ(std::system(("pdftotext -layout " + home.Path("t1.pdf") + " " + home.Path("t1.txt")).c_str()), 0);
        const std::string text = ScopedHome::ReadFile(home.Path("t1.txt"));
        EXPECT_NE(text.find("Prices"), std::string::npos) << text;
        EXPECT_NE(text.find("alpha"), std::string::npos) << text;
        EXPECT_NE(text.find("1.50"), std::string::npos) << text;
    }
    EXPECT_EQ(Line("print nosuch"), kErrorNotDefined);
    GetProgramSettings().SetWorkingDirectory(previous, false);
}

// With OUTPUT active, printed views go where it says instead of to paper:
// a text file takes the table after the echo, frozen objects get a new
// table under the base name, and a spool object takes a copy.
// The printed object is back on the view it showed before.
TEST_F(ViewCommandsTest, PrintGoesToTheRedirectedOutput) {
    const vstring previous(GetProgramSettings().WorkingDirectory());
    GetProgramSettings().SetWorkingDirectory(vstring(home.Root().c_str()), false);
    auto* t1 = static_cast<Table*>(page.Find("T1"));
    t1->Header()->lastViewCode = 14;
    ASSERT_EQ(Line("output(t) res"), 0);
    EXPECT_EQ(Line("print t1"), 0);
    ASSERT_EQ(Line("output off"), 0);
    EXPECT_EQ(ScopedHome::ReadFile(home.Path("res.txt")), "print t1\r\nname\tvalue\r\nalpha\t 1.50\r\n");
    EXPECT_EQ(ScopedHome::ReadFile(home.Path("t1.pdf")), "");
    EXPECT_EQ(t1->Header()->lastViewCode, 14);

    ASSERT_EQ(Line("output(f) res"), 0);
    EXPECT_EQ(Line("print t1"), 0);
    auto* frozen = dynamic_cast<DenseSheet*>(page.Find("RES01"));
    ASSERT_NE(frozen, nullptr);
    EXPECT_NE(frozen, page.Find("T1"));
    EXPECT_STREQ(frozen->GetCellText(0, 1, 0)->c_str(), "alpha");

    // A spool object of the name is made at the first print and takes a
    // copy of each printed view; an object of another type refuses.
    ASSERT_EQ(Line("output(s) sp"), 0);
    EXPECT_EQ(Line("print t1"), 0);
    EXPECT_EQ(Line("print t1"), 0);
    auto* spool = dynamic_cast<SpoolViewObject*>(page.Find("SP"));
    ASSERT_NE(spool, nullptr);
    ASSERT_EQ(spool->GetMemberCount(), 2);
    EXPECT_STREQ(spool->GetMember(0)->GetNameChars(), "T1");
    EXPECT_STREQ(spool->GetMember(1)->GetNameChars(), "T101");
    EXPECT_NE(spool->GetMember(0), page.Find("T1"));
    ASSERT_EQ(Line("output(s) t1"), 0);
    EXPECT_EQ(Line("print t1"), kErrorNotASpool);
    ASSERT_EQ(Line("output off"), 0);
    GetProgramSettings().SetWorkingDirectory(previous, false);
}

// OUTPUT's option I prints what object commands show into the RTF file,
// for commands typed outside programs only.
TEST_F(ViewCommandsTest, RtfOutputWithTheOptionIPrintsWhatIsShownOutsidePrograms) {
    const vstring previous(GetProgramSettings().WorkingDirectory());
    GetProgramSettings().SetWorkingDirectory(vstring(home.Root().c_str()), false);
    TheCommandProcessor().programRunning = 0;
    ASSERT_EQ(Line("output(r, i) res"), 0);
    EXPECT_EQ(Line("show t1"), 0);
    const std::string printed = ScopedHome::ReadFile(home.Path("res.rtf"));
    EXPECT_NE(printed.find("alpha"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("show t1"), std::string::npos);
    EXPECT_EQ(shown.size(), 1u);
    TheCommandProcessor().programRunning = 1;
    EXPECT_EQ(Line("show t1"), 0);
    // The program's echo of the line goes in, the table not again.
    const std::string after = ScopedHome::ReadFile(home.Path("res.rtf"));
    EXPECT_NE(after.find("show t1"), std::string::npos);
    EXPECT_EQ(after.find("alpha", after.find("alpha") + 1), std::string::npos) << after;
    EXPECT_EQ(shown.size(), 2u);
    ASSERT_EQ(Line("output off"), 0);
    GetProgramSettings().SetWorkingDirectory(previous, false);
}

TEST_F(ViewCommandsTest, EditOpensTheFileOrAnEmptyWindowUnderItsName) {
    ScopedHome::WriteFile(home.Path("notes.txt"), "first line\r\nsecond\r\n");
    ASSERT_EQ(Line("edit " + home.Path("notes.txt")), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "first line\r\nsecond\r\n");
    EXPECT_EQ(shown[0].caption, home.Path("notes.txt"));
    ASSERT_EQ(Line("edit " + home.Path("new.txt")), 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "");
    EXPECT_EQ(shown[1].caption, home.Path("new.txt"));
}

TEST_F(ViewCommandsTest, FreezeCommandTextGivesTheCallerAFrozenCopy) {
    std::unique_ptr<viewObject> frozen(FreezeCommandText(vstring("t1.sheet")));
    auto* copy = dynamic_cast<DenseSheet*>(frozen.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, page.Find("T1"));
    EXPECT_FALSE(copy->HasName());
    EXPECT_STREQ(copy->GetCellText(0, 1, 0)->c_str(), "alpha");
    EXPECT_EQ(FreezeCommandText(vstring("nosuch.sheet")), nullptr);
    EXPECT_EQ(CurrentError().code, kErrorNotDefined);
}

}  // namespace
