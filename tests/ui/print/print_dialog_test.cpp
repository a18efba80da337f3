// The print dialog: the percents it saves, the graph size an RTF target
// cannot take, an RTF redirection that unrtf reads back, the question about
// an existing target, a text target without a name, and Cancel after
// Properties.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/commands/output_commands.h"
#include "output/table/dense_table.h"
#include "ui/print/print_dialog.h"
#include "ui/print/print_settings.h"
#include "ui/settings_fixture.h"

namespace uitest {
namespace {

// Control ids of the print dialog. The values given to its lists are positions counted from 0; in
// the redirection list 0 is RTF and 1 is text.
constexpr int kGraphSize = 355, kGraphPercent = 357, kRedirectRadio = 360, kRedirectList = 344,
              kRedirectName = 345, kPrinterList = 341, kProperties = 17;

// The fixture runs the print dialog with queued answers, starting from the "PDF file" printer and
// no redirection. The redirection is a single object reached by reference through
// GetOutputRedirection, so it outlives a test and is cleared on both sides of each one.
class PrintDialogTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        MakeCommandWindow();
        ChoosePdfPrinter();
        GetOutputRedirection() = OutputRedirection{};
    }
    void TearDown() override {
        // Cleared so that a later test does not start out redirected to a file of this one.
        GetOutputRedirection() = OutputRedirection{};
        SettingsTest::TearDown();
    }
    // Looks through the whole transcript, so once a template has been shown the answer stays true
    // for the rest of the test. A check that something was not asked has to come before the step
    // that asks it.
    bool Asked(const char* templateName) const {
        for (const ShownDialog& shown : driver.Transcript())
            if (shown.templateName == templateName) return true;
        return false;
    }
};

TEST_F(PrintDialogTest, GraphPercentsAreSavedWithinTheirSizesLimits) {
    struct Case {
        int size;
        const char* typed;
        const char* saved;
    } cases[] = {
        {3, "5", "10"},     // Custom
        {4, "150", "100"},  // Scale to Page
        {3, "250", "200"},  // Custom
        {3, "150", "150"},
    };
    // The limits depend on the size chosen: custom takes 10 to 200, the page scale at most 100.
    // The same 150 therefore becomes 100 in the second row and stays 150 in the last.
    for (const Case& c : cases) {
        driver.Answer("PRINTOPT", kIdOk, {ControlInput::Value(kGraphSize, c.size), ControlInput::Text(kGraphPercent, c.typed)});
        ASSERT_EQ(ShowPrintDialog(nullptr, "PRINTOPT", false, false), kIdOk) << ErrorCode();
        EXPECT_EQ(FileValue("Printers", "Graph Scale Percent"), c.saved) << c.typed;
        // Indexed by the position in the size list, so the order of the words must follow that
        // list. The cases reach positions 3 and 4.
        static const char* const kWords[] = {"fixed-75%", "fixed", "fixed-120%", "custom", "page"};
        EXPECT_EQ(FileValue("Printers", "Graph Scale"), kWords[c.size]);
    }
}

TEST_F(PrintDialogTest, AnRtfTargetTakesNoPageScaledGraph) {
    // The page scale is set in the live options and in the settings, so the two agree when the
    // dialog opens.
    ThePrintOptions().graphScaleMode = kGraphScalePage;
    WriteKey(kSectionPrinters, kKeyGraphScale, "page");
    driver.Answer("PRINTOPT", kIdCancel, {ControlInput::Value(kRedirectRadio, 1), ControlInput::Value(kRedirectList, 0)});
    ASSERT_EQ(ShowPrintDialog(nullptr, "PRINTOPT", false, false), kIdCancel);
    const ShownDialog& shown = driver.Transcript().at(0);
    // -1 and 0 are values that the checks below reject, so they fail if the dialog never changes
    // the size list.
    int size = -1;
    size_t items = 0;
    bool redirected = false;
    // The last recorded change of a control wins, which gives the state the dialog was left in.
    for (const ShownDialog::Change& change : shown.changes) {
        if (change.id == kGraphSize) {
            size = change.control.value;
            items = change.control.items.size();
        }
        if (change.id == kRedirectRadio) redirected = change.control.value == 1;
    }
    EXPECT_TRUE(redirected);
    EXPECT_EQ(size, 1) << "Normal - 100%";
    // The list is refilled without its fifth entry, position 4. The page scale that was selected
    // is gone with it, and the selection falls back to position 1.
    EXPECT_EQ(items, 4u) << "Scale to Page is no longer listed";
    // Cancel changed no destination.
    EXPECT_EQ(GetOutputRedirection().active, 0);
}

TEST_F(PrintDialogTest, AnRtfRedirectionIsReadBackByUnrtf) {
    if (!HasTool("unrtf")) GTEST_SKIP() << "unrtf is not installed";
    driver.Answer("PRINTOPT", kIdOk,
                  {ControlInput::Value(kRedirectRadio, 1), ControlInput::Value(kRedirectList, 0), ControlInput::Text(kRedirectName, home_->Path("report"))});
    ASSERT_EQ(ShowPrintDialog(nullptr, "PRINTOPT", false, false), kIdOk) << ErrorCode();
    // A reference to the live state, not a copy, so the file name used further down is the one the
    // dialog stored. The name was typed without an extension, and ".rtf" has been added to it.
    const OutputRedirection& state = GetOutputRedirection();
    ASSERT_EQ(state.active, 1);
    EXPECT_EQ(state.kind, kRedirectRtf);
    EXPECT_EQ(state.rtfFile, home_->Path("report.rtf"));
    EXPECT_EQ(state.description, "Output(R) = report.rtf");
    // SetText takes the column first and then the row, so "Mean" heads the second column and 2.75
    // stands below it.
    DenseSheet table(2, 2, 100, 0);
    table.SetText(0, 0, vstring("Series"));
    table.SetText(1, 0, vstring("Mean"));
    table.SetText(0, 1, vstring("GDP"));
    table.SetText(1, 1, vstring("2.75"));
    // The table goes straight to the redirection target, with no print job.
    ASSERT_EQ(WriteRedirectedTable(table), 1) << ErrorCode();
    // unrtf --text report.rtf
    const std::string text = Run("unrtf --text " + state.rtfFile + " 2>/dev/null");
    // Each word is looked for on its own, so the check does not depend on how unrtf lays the table
    // out.
    for (const char* word : {"Series", "Mean", "GDP", "2.75"}) EXPECT_NE(text.find(word), std::string::npos) << text;
}

TEST_F(PrintDialogTest, OnlyANewTargetThatExistsIsOfferedToBeEmptied) {
    const std::string kept = home_->Path("kept.txt"), other = home_->Path("other.txt");
    ScopedHome::WriteFile(kept, "earlier output\n");
    ScopedHome::WriteFile(other, "someone's notes\n");
    OutputRedirection& state = GetOutputRedirection();
    // Sets the state as if an earlier dialog had already chosen kept.txt, which makes it the
    // current target for the first OK.
    state.active = 1;
    state.kind = kRedirectText;
    state.textFile = kept;
    // The current target again: no question, and what it holds stays.
    driver.Answer("PRINTOPT", kIdOk);
    ASSERT_EQ(ShowPrintDialog(nullptr, "PRINTOPT", false, false), kIdOk);
    EXPECT_FALSE(Asked("MSG_QUESTION_YN"));
    EXPECT_EQ(ScopedHome::ReadFile(kept), "earlier output\n");
    // The description was not set above; OK fills it in even when the target stays the same.
    EXPECT_EQ(state.description, "Output(T) = kept.txt");
    // Another existing file: asked, and on Yes emptied: its contents stay
    // until the first print replaces them.
    driver.Answer("PRINTOPT", kIdOk, {ControlInput::Text(kRedirectName, other)});
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_EQ(ShowPrintDialog(nullptr, "PRINTOPT", false, false), kIdOk);
    // Only this second run can have asked, since the same check was false after the first.
    EXPECT_TRUE(Asked("MSG_QUESTION_YN"));
    EXPECT_EQ(state.textFile, other);
    EXPECT_EQ(ScopedHome::ReadFile(other), "someone's notes\n");
    // The first write replaces the old notes instead of following them, and the line is ended with
    // a carriage return and a line feed.
    ASSERT_EQ(WriteRedirectedLine(vstring("printed")), 1) << ErrorCode();
    EXPECT_EQ(ScopedHome::ReadFile(other), "printed\r\n");
}

TEST_F(PrintDialogTest, ATextTargetWithoutANameSendsOutputBackToThePrinter) {
    // Two blanks count as no name at all.
    driver.Answer("PRINTOPT", kIdOk, {ControlInput::Value(kRedirectRadio, 1), ControlInput::Value(kRedirectList, 1), ControlInput::Text(kRedirectName, "  ")});
    EXPECT_EQ(ShowPrintDialog(nullptr, "PRINTOPT", false, false), 0);
    // The redirect button was chosen, yet the failed check leaves redirection off, so output goes
    // to the printer.
    EXPECT_EQ(GetOutputRedirection().active, 0);
    ASSERT_FALSE(State().notices.empty());
    EXPECT_NE(State().notices.back().find("No filename provided for output redirection"), std::string::npos)
        << State().notices.back();
}

TEST_F(PrintDialogTest, CancelAfterPropertiesKeepsThePrinterOfTheOpening) {
    // The list of the print system holds this one printer, so position 0 in the answers below is
    // Office, while the settings still name "PDF file" from the set-up.
    spooler.destinations = {{"Office", "Colour laser", "ipp://office/"}};
    // Office is chosen and its properties shown (the settings then name
    // it), then the dialog is cancelled.
    driver.Answer("PRINTOPT", kProperties, {ControlInput::Value(kPrinterList, 0)});
    // Ends the dialog after Properties. Both the file and the live options must then be back at
    // the printer they had when it opened, the port included.
    driver.Answer("PRINTOPT", kIdCancel);
    ASSERT_EQ(ShowPrintDialog(nullptr, "PRINTOPT", false, false), kIdCancel) << ErrorCode();
    EXPECT_EQ(FileValue("Printers", "Printer"), "PDF file");
    EXPECT_EQ(FileValue("Printers", "Port"), PdfFolder());
    EXPECT_EQ(ThePrintOptions().printer.name, "PDF file");
    // OK keeps the choice.
    driver.Answer("PRINTOPT", kIdOk, {ControlInput::Value(kPrinterList, 0)});
    ASSERT_EQ(ShowPrintDialog(nullptr, "PRINTOPT", false, false), kIdOk);
    EXPECT_EQ(FileValue("Printers", "Printer"), "Office");
    // The driver is saved along with the name, so the settings describe one printer throughout.
    EXPECT_EQ(FileValue("Printers", "Driver"), "Colour laser");
}

}  // namespace
}  // namespace uitest
