// The dialogs of READ and WRITE typed in the command window: the file
// dialog without a path, the import/export dialog of spreadsheets and of
// every WRITE, and the text import dialogs of groups and pools, answered
// by the scripted front end.
#include <gtest/gtest.h>

#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "data/series/series.h"
#include "../typed_session.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/window_registry.h"
#include "ui/lists/holder_window.h"
#include "workfile/pages/workfile.h"

namespace {

class ForeignDialogsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate a 2001 2003");
        Type("series x = @trend + 1");
        frontend.ClearWindowsAndStatus();
    }
    static const DialogControl* Find(const ShownDialog& shown, int id) {
        for (const ShownDialog::Page& page : shown.pages)
            for (const DialogControl& control : page.controls)
                if (control.id == id) return &control;
        return nullptr;
    }
    std::string PathOf(const char* name) const { return home.Path(name); }
};

// Without series to write the dialog asks: a Lotus WRITE shows its title,
// the upper-left cell in place of the NA text, no delimiters, and keeps the
// sheet name and the calendar-day date forms disabled.
TEST_F(ForeignDialogsTest, LotusExport) {
    frontend.Answer("IO_SERIES", kIdOk, {ControlInput::Text(1798, "x")});
    EXPECT_EQ(Type("write \"" + PathOf("out.wk1") + "\""), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    const ShownDialog& shown = frontend.Transcript()[0];
    EXPECT_EQ(shown.caption, "Lotus Spreadsheet Export");
    EXPECT_EQ(Find(shown, 1800)->text, " &Upper-left data cell");
    EXPECT_EQ(Find(shown, 1797)->text, "B2");
    EXPECT_FALSE(Find(shown, 1804)->visible);
    EXPECT_FALSE(Find(shown, 1792)->enabled);
    EXPECT_FALSE(Find(shown, 1809)->enabled);
    EXPECT_FALSE(Find(shown, 1810)->enabled);
    EXPECT_TRUE(Find(shown, 1811)->enabled);
    EXPECT_FALSE(home.ReadFile(PathOf("out.wk1")).empty());
}

// The sheet name is taken only for a workbook: a plain worksheet stream
// disables it, and a name typed earlier does not count.
TEST_F(ForeignDialogsTest, SheetNameOnlyForWorkbooks) {
    Type("write(nonames) \"" + PathOf("plain.xls") + "\" x");
    frontend.Answer("IO_SERIES", kIdOk, {ControlInput::Text(1798, "y")});
    EXPECT_EQ(Type("read(s=nosuch) \"" + PathOf("plain.xls") + "\""), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    const ShownDialog& shown = frontend.Transcript()[0];
    EXPECT_EQ(shown.caption, "Excel Spreadsheet Import");
    EXPECT_FALSE(Find(shown, 1792)->enabled);
    EXPECT_FALSE(Find(shown, 1803)->enabled);
    auto* y = dynamic_cast<series*>(FindObjectIn(GetCurrentPage(), "Y", 0));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->Value(0), 1);
}

// A text READ without names opens the text import dialog; a count in the
// names box with one header line names the series from the file.
TEST_F(ForeignDialogsTest, TextImport) {
    home.WriteFile(PathOf("in.csv"), "gdp,cpi\n1,2\n3,4\n");
    frontend.Answer("IO_AsciiImport", kIdOk,
                    {ControlInput::Text(1811, "2"), ControlInput::Text(1826, "1")});
    EXPECT_EQ(Type("read \"" + PathOf("in.csv") + "\""), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    const ShownDialog& shown = frontend.Transcript()[0];
    EXPECT_EQ(shown.caption, "ASCII Text Import");
    EXPECT_EQ(Find(shown, 1852)->value, 1);  // the pre-scan found the comma
    EXPECT_EQ(Find(shown, 1857)->text, "gdp,cpi\n1,2\n3,4\n");
    EXPECT_FALSE(Find(shown, 1854)->enabled);
    auto* cpi = dynamic_cast<series*>(FindObjectIn(GetCurrentPage(), "CPI", 0));
    ASSERT_NE(cpi, nullptr);
    EXPECT_EQ(cpi->Value(1), 4);
}

// A group WRITE without names offers the series and groups selected in the
// workfile window (a matrix selected beside them is left out).
TEST_F(ForeignDialogsTest, WriteOffersTheSelectedSeries) {
    Type("series y = 2");
    Type("matrix(2, 2) m");
    auto* window = new TWFWindow(GetCurrentWorkbook());
    window->CreateFrame(true);
    SetActiveWorkfileWindow(window);
    window->Select({"M", "X", "Y"});
    frontend.ClearTranscript();
    frontend.Answer("IO_SERIES", kIdOk);
    EXPECT_EQ(Type("write \"" + PathOf("selected.csv") + "\""), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(Find(frontend.Transcript()[0], 1798)->text, "X Y");
    EXPECT_EQ(home.ReadFile(PathOf("selected.csv")), "\"X\"\t\"Y\"\n1\t2\n2\t2\n3\t2\n");
    window->DestroyAndUnregister();
}

TEST_F(ForeignDialogsTest, CancelEndsTheTransferQuietly) {
    frontend.Answer("IO_SERIES", kIdCancel);
    EXPECT_EQ(Type("write \"" + PathOf("none.txt") + "\""), "");
    EXPECT_TRUE(home.ReadFile(PathOf("none.txt")).empty());
}

// Without a path the file dialog asks for one: an open dialog for READ, a
// save dialog for WRITE; the transfer then goes on as if typed with it, and
// a cancelled choice ends it quietly.
TEST_F(ForeignDialogsTest, WithoutAPathTheFileDialogAsks) {
    const std::string out = PathOf("chosen.csv");
    frontend.Answer("FOpen95", kIdOk, {ControlInput::Text(kFileNameEdit, out)});
    frontend.Answer("IO_SERIES", kIdOk, {ControlInput::Text(1798, "x")});
    EXPECT_EQ(Type("write"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    ASSERT_EQ(frontend.Transcript().size(), 2u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "SaveAs");
    EXPECT_EQ(frontend.Transcript()[1].caption, "ASCII Text Export");
    EXPECT_EQ(home.ReadFile(out), "\"X\"\n1\n2\n3\n");
    frontend.ClearWindowsAndStatus();
    frontend.ClearTranscript();
    frontend.Answer("FOpen95", kIdOk, {ControlInput::Text(kFileNameEdit, out)});
    frontend.Answer("IO_AsciiImport", kIdOk, {ControlInput::Text(1811, "back")});
    EXPECT_EQ(Type("read"), "");
    ASSERT_EQ(frontend.Transcript().size(), 2u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "Open");
    auto* back = dynamic_cast<series*>(FindObjectIn(GetCurrentPage(), "BACK", 0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Value(2), 3);
    frontend.Answer("FOpen95", kIdCancel);
    EXPECT_EQ(Type("read"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
}

// A pool's READ without series names opens the pool's import dialog; its
// series with "?" are read for every cross-section, grouped by date here.
TEST_F(ForeignDialogsTest, PoolImport) {
    home.WriteFile(PathOf("pool.txt"), "1\n10\n2\n20\n3\n30\n");
    Type("pool p us jp");
    ASSERT_NE(FindObjectIn(GetCurrentPage(), "P", 0), nullptr);
    frontend.ClearWindowsAndStatus();
    frontend.ClearTranscript();
    frontend.Answer("IO_AsciiImportPanel", kIdOk,
                    {ControlInput::Text(1811, "gdp?"), ControlInput::Value(1791, 1),
                     ControlInput::Value(1790, 0), ControlInput::Text(1801, "2001 2002")});
    EXPECT_EQ(Type("p.read \"" + PathOf("pool.txt") + "\""), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "ASCII Text Import");
    auto* us = dynamic_cast<series*>(FindObjectIn(GetCurrentPage(), "GDPUS", 0));
    auto* jp = dynamic_cast<series*>(FindObjectIn(GetCurrentPage(), "GDPJP", 0));
    ASSERT_NE(us, nullptr);
    ASSERT_NE(jp, nullptr);
    // By date: (2001, US), (2001, JP), (2002, US), (2002, JP); the rest of
    // the file lies beyond the sample.
    EXPECT_EQ(us->Value(0), 1);
    EXPECT_EQ(jp->Value(0), 10);
    EXPECT_EQ(us->Value(1), 2);
    EXPECT_EQ(jp->Value(1), 20);
    EXPECT_TRUE(IsMissing(us->Value(2)));
}

}  // namespace
