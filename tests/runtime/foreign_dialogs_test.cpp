// The dialogs of READ and WRITE typed in the command window: the
// import/export dialog of spreadsheets and of every WRITE, and the text
// import dialog, answered by the scripted front end.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/current_page.h"
#include "data/series/series.h"
#include "typed_session.h"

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

TEST_F(ForeignDialogsTest, CancelEndsTheTransferQuietly) {
    frontend.Answer("IO_SERIES", kIdCancel);
    EXPECT_EQ(Type("write \"" + PathOf("none.txt") + "\""), "");
    EXPECT_TRUE(home.ReadFile(PathOf("none.txt")).empty());
}

}  // namespace
