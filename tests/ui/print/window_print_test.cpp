// Printing from a window (the File menu's Print): the print dialog comes
// first unless a program runs, Cancel prints nothing, a table pane offers
// its selection and prints only the block when "Current Selection" is
// chosen, and a text window's lines wider than the page go on over the
// next printed lines with no character lost, as pdftotext reads them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "output/table/dense_table.h"
#include "ui/kit/device_metrics.h"
#include "ui/settings_fixture.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"
#include "ui/text/text_pane.h"
#include "ui/text/text_window.h"

namespace uitest {
namespace {

constexpr int kEntireRadio = 6642, kSelectionRadio = 6643;

class WindowPrintTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        MakeCommandWindow();
        ChoosePdfPrinter();
    }
    std::string Pdf(const std::string& name) const { return PdfFolder() + "/" + name; }
    static bool HavePoppler() { return HasTool("pdftotext"); }
    const DialogControl* Shown(int id) const {
        for (const DialogControl& control : driver.Transcript().at(0).pages.at(0).controls)
            if (control.id == id) return &control;
        return nullptr;
    }
    FixedMetrics96 metrics;
};

TEST_F(WindowPrintTest, ATablePaneAsksFirstAndPrintsTheChosenSelectionOnly) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    DenseSheet table(3, 4, 120, 0);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r) table.SetTextChars(c, r, ("K" + std::to_string(c) + std::to_string(r)).c_str());
    table.SetName("BLOCK", 0);
    TTableSubWindow pane(nullptr, &table, metrics);
    pane.Create(600, 300);
    pane.CellSection()->SetCurrent(1, 1);
    pane.CellSection()->SetSelectionBlock(1, 1, 2, 2);

    // Cancel: nothing is printed.
    driver.Answer("PRINTOPT_TEXT", kIdCancel);
    pane.Print();
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_FALSE(std::filesystem::exists(Pdf("block.pdf")));
    ASSERT_EQ(driver.Transcript().size(), 1u);
    ASSERT_NE(Shown(kSelectionRadio), nullptr);
    EXPECT_TRUE(Shown(kSelectionRadio)->enabled) << "the pane has a selection";
    EXPECT_EQ(Shown(kEntireRadio)->value, 1);

    // OK with the selection: its four cells and none of the others.
    driver.Answer("PRINTOPT_TEXT", kIdOk, {ControlInput::Value(kSelectionRadio, 1)});
    pane.Print();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(std::filesystem::exists(Pdf("block.pdf")));
    const std::string text = Run("pdftotext -layout " + Pdf("block.pdf") + " -");
    for (const char* cell : {"K11", "K21", "K12", "K22"}) EXPECT_NE(text.find(cell), std::string::npos) << cell;
    for (const char* cell : {"K00", "K01", "K10", "K13", "K03"}) EXPECT_EQ(text.find(cell), std::string::npos) << cell;
    // The table keeps its own selection, and the next print starts from the
    // whole table again.
    int selection[6];
    table.GetSelection(selection);
    EXPECT_EQ(selection[0], -1);
    std::filesystem::remove(Pdf("block.pdf"));
    driver.Answer("PRINTOPT_TEXT", kIdOk);
    pane.Print();
    const std::string whole = Run("pdftotext -layout " + Pdf("block.pdf") + " -");
    EXPECT_NE(whole.find("K00"), std::string::npos) << whole;
}

TEST_F(WindowPrintTest, AProgramPrintsWithoutTheDialog) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    auto* text = new TextObject;
    text->SetText("printed from a program");
    text->SetName("NOTES", 0);
    TTextSubWindow pane(nullptr, text, false, false, metrics);
    pane.OnCreated();
    State().programRunning = true;
    pane.Print();
    State().programRunning = false;
    EXPECT_TRUE(driver.Transcript().empty());
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NE(Run("pdftotext " + Pdf("notes.pdf") + " -").find("printed from a program"), std::string::npos);
    delete text;
}

TEST_F(WindowPrintTest, ATextWindowsLongLineGoesOnOverTheNextLinesWithNothingLost) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    std::string longLine;
    for (int i = 0; i < 60; ++i) longLine += "w" + std::to_string(i % 10);
    auto* text = new TextObject;
    text->SetText(("short\n" + longLine + "\nlast").c_str());
    text->SetName("WIDE", 0);
    TTextSubWindow pane(nullptr, text, false, false, metrics);
    pane.OnCreated();
    driver.Answer("PRINTOPT_TEXT", kIdOk);
    pane.Print();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    std::string read = Run("pdftotext -raw " + Pdf("wide.pdf") + " -");
    // The long line is on more than one printed line; joined again it is
    // whole.
    std::string joined;
    bool wrapped = false;
    size_t start = read.find("w0");
    ASSERT_NE(start, std::string::npos) << read;
    const size_t end = read.find("last");
    for (size_t i = start; i < end; ++i) {
        if (read[i] == '\n') wrapped = true;
        else joined += read[i];
    }
    EXPECT_TRUE(wrapped) << read;
    EXPECT_EQ(joined, longLine) << read;
    delete text;
}

}  // namespace
}  // namespace uitest
