// The sort order, table file save, cell comment and new series dialogs
// through the scripted driver.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/file_prompt_access.h"
#include "output/views/table_dialog_records.h"
#include "ui/views/table_view_dialogs.h"
#include "../ui_fixture.h"

namespace {

// Runs the dialog of the name over a record that holds a copy of the value,
// which takes the record's field back on OK; the host's answer.
template <class Record, class Value>
int AskOver(const char* name, Value* value, Value Record::*field, Record record = Record()) {
    // The dialog works on the record's copy, so the caller's variable keeps its old value until
    // the answer is known.
    record.*field = *value;
    const int answer = RunDialog(name, record);
    // On any answer but kDialogOk the edit is dropped. SeriesSortCodesBothWays relies on this:
    // Cancel after choosing key 0 leaves the code at 2.
    if (answer == kDialogOk) *value = record.*field;
    return answer;
}

// The dialogs as the views and tables ask for them through the host.
struct ViewDialogs {
    // The name goes into a record of its own first. AskOver takes that record by value and adds
    // only the code, so fields set beforehand reach the dialog along with it.
    int SeriesSortDialog(const char* seriesName, int* code) {
        SeriesSortRecord record;
        record.seriesName = seriesName;
        return AskOver("SERIES_SORT", code, &SeriesSortRecord::code, record);
    }
    int GroupSortDialog(const std::vector<std::string>& members, GroupSortKeys* keys) {
        GroupSortRecord record;
        record.members = members;
        return AskOver("GROUP_SORT", keys, &GroupSortRecord::keys, record);
    }
    int TableFileSaveDialog(TableFileSaveSettings* settings) {
        return AskOver("TAB_FILESAVE", settings, &TableFileSaveRecord::settings);
    }
    int CellCommentDialog(std::string* text) { return AskOver("TAB_CELLCOMMENT", text, &CellCommentRecord::text); }
    int InsertSeriesDialog(std::string* text) { return AskOver("GROUP_INSERTSERIES", text, &InsertSeriesRecord::text); }
    int InsertDeleteObsDialog(const char* name, InsertDeleteObsRequest* request) {
        return AskOver(name, request, &InsertDeleteObsRecord::request);
    }
    // Two fields come back here, while AskOver carries one, so the copying is written out. The raw
    // answer is returned because the invalid-name form can also end with kCancelAllButton, which
    // leaves text and kind alone.
    int NewSeriesDialog(const char* name, std::string* text, int* kind) {
        NewSeriesRecord record;
        record.text = *text;
        record.kind = *kind;
        const int answer = RunDialog(name, record);
        if (answer == kDialogOk) {
            *text = record.text;
            *kind = record.kind;
        }
        return answer;
    }
};

// Shared steps of the tests below: queue the scripted answers, run a dialog through ViewDialogs,
// then compare the caller's value and the transcript. The answers must be queued first, as the
// dialog takes them while it runs.
class TableViewDialogsTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // The dialogs are asked for by name, so they have to be registered before a test body
        // starts.
        RegisterTableViewDialogsWithTheKit();
    }
    ViewDialogs Dialogs() { return ViewDialogs(); }
    // The most recent dialog, so at least one must have run. After a second run it means the
    // second one, and checks on the first have to come before that.
    const ShownDialog& Last() { return driver.Transcript().back(); }
    // Reads the control as the dialog opened; what happened afterwards is in the transcript's
    // changes. A missing control gives -99, which no expectation here uses, so the comparison
    // fails instead of passing by chance.
    static int ValueOf(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return control.value;
        return -99;
    }
    // Like ValueOf this looks at the opening state, but hands out the whole control, so items,
    // text, enabled and visible can be checked. Null means the first page has no control of that
    // id.
    static const DialogControl* Shown(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return &control;
        return nullptr;
    }
};

TEST_F(TableViewDialogsTest, SeriesSortCodesBothWays) {
    // Code = key * 2 + ascending: the dialog opens on the code and gives it
    // back unchanged on OK, and a new choice makes the new code.
    for (int code = 0; code < 4; ++code) {
        int edited = code;
        driver.Answer("SERIES_SORT", kIdOk);
        ASSERT_EQ(Dialogs().SeriesSortDialog("GDP", &edited), 1);
        EXPECT_EQ(edited, code);
        // Code 3 opens as series (1) and ascending (1), code 2 as series and descending, code 1 as
        // observation order and ascending.
        EXPECT_EQ(ValueOf(Last(), kSortKeyCombo), code >= 2 ? 1 : 0) << code;
        EXPECT_EQ(ValueOf(Last(), kSortDirectionCombo), code & 1) << code;
        // 3 - code flips both halves at once, so each pass changes both combos: code 1 (key 0,
        // ascending 1) becomes 2 (key 1, ascending 0).
        const int key = 3 - code;
        driver.Answer("SERIES_SORT", kIdOk,
                      {ControlInput::Value(kSortKeyCombo, key / 2), ControlInput::Value(kSortDirectionCombo, key & 1)});
        ASSERT_EQ(Dialogs().SeriesSortDialog("GDP", &edited), 1);
        EXPECT_EQ(edited, key) << code;
    }
    // The positions in this list are the key half of the code: 0 is observation order, 1 the
    // series, shown under the name passed in.
    const std::vector<std::string> items = Shown(Last(), kSortKeyCombo)->items;
    EXPECT_EQ(items, (std::vector<std::string>{"<Observation Order>", "GDP"}));
    EXPECT_EQ(Last().caption, "Sort Order");
    int kept = 2;
    // The scripted choice would turn code 2 into 0 if it were taken over; the cancelled dialog
    // must drop it.
    driver.Answer("SERIES_SORT", kIdCancel, {ControlInput::Value(kSortKeyCombo, 0)});
    EXPECT_EQ(Dialogs().SeriesSortDialog("GDP", &kept), 0);
    EXPECT_EQ(kept, 2);
}

TEST_F(TableViewDialogsTest, GroupSortKeysOpenAndClose) {
    const std::vector<std::string> members{"A", "B", "C"};
    // (2, -3, 0) with observation order ascending: member 2 descending,
    // member 3 ascending, observation order ascending; OK gives them back.
    GroupSortKeys keys{2, -3, 0, 1};
    driver.Answer("GROUP_SORT", kIdOk);
    ASSERT_EQ(Dialogs().GroupSortDialog(members, &keys), 1);
    // Pairs of key and direction for the three rows. The sign holds a member's direction: 2 opens
    // as member 2 with direction 0, -3 as member 3 with direction 1. Key 0 has no sign to use, so
    // its direction comes from observationAscending.
    const int opened[6] = {2, 0, 3, 1, 0, 1};
    for (int n = 0; n < 3; ++n) {
        // The controls of one sort key lie two ids from those of the next, hence the step of 2 *
        // n.
        EXPECT_EQ(ValueOf(Last(), kGroupSortKeyCombo + 2 * n), opened[2 * n]) << n;
        EXPECT_EQ(ValueOf(Last(), kGroupSortDirectionCombo + 2 * n), opened[2 * n + 1]) << n;
    }
    EXPECT_EQ(keys.key1, 2);
    EXPECT_EQ(keys.key2, -3);
    EXPECT_EQ(keys.key3, 0);
    EXPECT_EQ(keys.observationAscending, 1);

    // Observation order as the primary key carries its direction down.
    GroupSortKeys cascade{1, 2, 3, 0};
    // The keys open as members 1, 2 and 3, all descending. Choosing ascending and observation
    // order for the first row alone has to turn (1, 2, 3, 0) into (0, 0, 0, 1).
    driver.Answer("GROUP_SORT", kIdOk,
                  {ControlInput::Value(kGroupSortDirectionCombo, 1), ControlInput::Value(kGroupSortKeyCombo, 0)});
    ASSERT_EQ(Dialogs().GroupSortDialog(members, &cascade), 1);
    EXPECT_EQ(cascade.key1, 0);
    EXPECT_EQ(cascade.key2, 0);
    EXPECT_EQ(cascade.key3, 0);
    EXPECT_EQ(cascade.observationAscending, 1);
    // Two rows with a key and a direction each make 4. The count is exact, so a missing change and
    // a repeated one both fail the test.
    int followed = 0;
    for (const ShownDialog::Change& change : Last().changes)
        for (int n : {1, 2}) {
            if (change.id == kGroupSortKeyCombo + 2 * n && change.control.value == 0) ++followed;
            if (change.id == kGroupSortDirectionCombo + 2 * n && change.control.value == 1) ++followed;
        }
    EXPECT_EQ(followed, 4) << "the secondary and tertiary keys and directions follow the primary";

    // A member first, observation order second: the secondary's direction
    // becomes the observation order's.
    GroupSortKeys second{1, 2, 3, 0};
    // The offset 2 addresses the second row. The first key stays member 1 and only the row below
    // follows: no two observations share a position, so a key after observation order would have
    // nothing left to decide.
    driver.Answer("GROUP_SORT", kIdOk,
                  {ControlInput::Value(kGroupSortDirectionCombo + 2, 0), ControlInput::Value(kGroupSortKeyCombo + 2, 0)});
    ASSERT_EQ(Dialogs().GroupSortDialog(members, &second), 1);
    EXPECT_EQ(second.key1, 1);
    EXPECT_EQ(second.key2, 0);
    EXPECT_EQ(second.key3, 0);
    EXPECT_EQ(second.observationAscending, 0);
}

TEST_F(TableViewDialogsTest, FileSaveTypesAndScale) {
    TableFileSaveSettings settings;
    settings.path = "/home/User/Tables/Out.csv";
    // The list has positions 0 to 3, so 4 is not one of them; the dialog still opens with the
    // scale closed, as for CSV.
    settings.fileType = 4;
    driver.Answer("TAB_FILESAVE", kIdOk, {ControlInput::Value(kTableSaveTypeCombo, 2)});
    ASSERT_EQ(Dialogs().TableFileSaveDialog(&settings), 1);
    EXPECT_EQ(Shown(Last(), kTableSaveTypeCombo)->items,
              (std::vector<std::string>{"Comma Separated Value (*.csv)", "Tab Delimited Text-ASCII (*.*)",
                                        "Rich Text Format (*.rtf)", "Web page (*.htm)"}));
    EXPECT_FALSE(Shown(Last(), kTableSaveScaleEdit)->enabled) << "no image size for CSV";
    // RTF: the extension changes, the rest of the path keeps its case.
    EXPECT_EQ(settings.fileType, 2);
    EXPECT_EQ(settings.path, "/home/User/Tables/Out.rtf");
    // The opening state showed the scale disabled, so its enabling can only be found among the
    // changes. The last such change decides.
    bool enabled = false;
    for (const ShownDialog::Change& change : Last().changes)
        if (change.id == kTableSaveScaleEdit && change.aspect == ControlAspect::kEnabled) enabled = change.control.enabled;
    EXPECT_TRUE(enabled);

    // Both limits belong to the accepted range: 5 and 200 pass, while 4 and 201, one step outside,
    // are refused.
    const struct {
        const char* percent;
        bool accepted;
    } kScales[] = {{"5", true}, {"200", true}, {"4", false}, {"201", false}};
    for (const auto& row : kScales) {
        TableFileSaveSettings html;
        html.path = "page.htm";
        // Type 3 is the web page, one of the types that let the scale be typed into.
        html.fileType = 3;
        // The notices are shared by all rows, so they are emptied for the count of one below to
        // mean this row's notice.
        uitest::State().notices.clear();
        driver.Answer("TAB_FILESAVE", kIdOk, {ControlInput::Text(kTableSaveScaleEdit, row.percent)});
        // A refused OK keeps the dialog open and it asks for another answer, so Cancel is queued
        // to end it. An accepted row must not queue one, as it would be left over for the next
        // row's dialog.
        if (!row.accepted) driver.Answer("TAB_FILESAVE", kIdCancel);
        EXPECT_EQ(Dialogs().TableFileSaveDialog(&html), row.accepted ? 1 : 0) << row.percent;
        if (row.accepted) {
            // The percent comes back as a factor: "5" gives 0.05 and "200" gives 2.
            EXPECT_DOUBLE_EQ(html.scale, std::atof(row.percent) / 100) << row.percent;
        } else {
            ASSERT_EQ(uitest::State().notices.size(), 1u) << row.percent;
            EXPECT_EQ(uitest::State().notices[0], "Scale percent must be >5% and <200%.");
            EXPECT_DOUBLE_EQ(html.scale, 1.0);
        }
    }
    // No file name: error 1519, and the dialog stays open.
    TableFileSaveSettings unnamed;
    // A path that ends in a slash names a folder only, so the first OK is refused.
    unnamed.path = "/tmp/";
    uitest::State().notices.clear();
    driver.Answer("TAB_FILESAVE", kIdOk);
    // Used by the same dialog once the first OK has failed; the single notice below shows that
    // this second try went through.
    driver.Answer("TAB_FILESAVE", kIdOk, {ControlInput::Text(kTableSavePathEdit, "/tmp/t.csv")});
    ASSERT_EQ(Dialogs().TableFileSaveDialog(&unnamed), 1);
    ASSERT_EQ(uitest::State().notices.size(), 1u);
    EXPECT_EQ(uitest::State().notices[0], "Filename not specified.");
    EXPECT_EQ(unnamed.path, "/tmp/t.csv");
}

TEST_F(TableViewDialogsTest, BrowseKeepsTheCaseOfThePath) {
    FilePromptAccess prompt;
    // Stands in for the system's file prompt: it writes a path without extension into the buffer,
    // bounded by its size, and returns 1 for a chosen file.
    prompt.PromptForFileName = [](int, const char*, int, char* path, int size, int*) {
        std::snprintf(path, static_cast<size_t>(size), "%s", "/Data/Report");
        return 1;
    };
    ScopedHook<RegisterFilePromptAccess, GetFilePromptAccess> scoped(prompt);
    TableFileSaveSettings settings;
    settings.fileType = 2;
    // Browse leaves the dialog open; the next answer presses OK.
    driver.Answer(ScriptedAnswer{"TAB_FILESAVE", {}, kTableSaveBrowseButton});
    driver.Answer("TAB_FILESAVE", kIdOk);
    ASSERT_EQ(Dialogs().TableFileSaveDialog(&settings), 1);
    // Type 2 supplies the .rtf; the capitals of the chosen path must survive.
    EXPECT_EQ(settings.path, "/Data/Report.rtf");
}

TEST_F(TableViewDialogsTest, CommentIsCutTo256Characters) {
    // This text is too long before anything is typed, so a plain OK must cut it as well. The
    // second run covers the other way in, 400 typed characters.
    std::string comment(300, 'c');
    driver.Answer("TAB_CELLCOMMENT", kIdOk);
    ASSERT_EQ(Dialogs().CellCommentDialog(&comment), 1);
    EXPECT_EQ(comment.size(), 256u);
    driver.Answer("TAB_CELLCOMMENT", kIdOk, {ControlInput::Text(kCommentEdit, std::string(400, 'd'))});
    ASSERT_EQ(Dialogs().CellCommentDialog(&comment), 1);
    EXPECT_EQ(comment, std::string(256, 'd'));
}

TEST_F(TableViewDialogsTest, NewSeriesKinds) {
    const struct {
        int radio;
        int kind;
    } kKinds[] = {{kNewSeriesNumericRadio, kNewSeriesNumeric},
                  {kNewSeriesDatesRadio, kNewSeriesDates},
                  {kNewSeriesAlphaRadio, kNewSeriesAlpha}};
    for (const auto& row : kKinds) {
        std::string text = "NEWS";
        // Each row starts from numeric, so the dates and alpha rows pass only if the click on
        // their radio button counts.
        int kind = kNewSeriesNumeric;
        driver.Answer("TAB_GRP_NEWSER", kIdOk, {ControlInput::Value(row.radio, 1)});
        ASSERT_EQ(Dialogs().NewSeriesDialog("TAB_GRP_NEWSER", &text, &kind), kIdOk);
        EXPECT_EQ(kind, row.kind);
        EXPECT_EQ(Last().caption, "Series create");
    }
    // The invalid-name dialog: a corrected text is kept as typed, and
    // "Cancel All" ends it with its own code.
    std::string text = "GDPP";
    int kind = kNewSeriesNumeric;
    driver.Answer("TAB_GRP_INVLD_NAME", kIdOk, {ControlInput::Text(kNewSeriesNameEdit, "GDP")});
    ASSERT_EQ(Dialogs().NewSeriesDialog("TAB_GRP_INVLD_NAME", &text, &kind), kIdOk);
    EXPECT_EQ(text, "GDP");
    // The form was given the numeric kind and returns kNewSeriesKeepText, so a caller has to read
    // the kind back along with the name.
    EXPECT_EQ(kind, kNewSeriesKeepText);
    driver.Answer(ScriptedAnswer{"TAB_GRP_INVLD_NAME", {}, kCancelAllButton});
    EXPECT_EQ(Dialogs().NewSeriesDialog("TAB_GRP_INVLD_NAME", &text, &kind), kCancelAllButton);
}

TEST_F(TableViewDialogsTest, InsertDeleteRequestsOfEveryForm) {
    // Each form shows the start label and the count and gives back the
    // count as typed and the method by the order of its radio buttons (one
    // choice: a click clears the button the request opened on); the group's
    // forms hide the second button, the series forms have none.
    struct Case {
        const char* form;
        const char* caption;
        std::vector<int> shownMethods;  // radio ids shown, in order
        int hiddenMethod;               // radio id present but hidden, 0 none
        int chosen;                     // radio clicked, 0 none
        int method;                     // the method given back
    } cases[] = {
        {"SERIES_INSERTOBS", "Insert Observations", {}, 0, 0, kInsDelEntireRows},
        {"SERIES_DELETEOBS", "Delete Observations", {}, 0, 0, kInsDelEntireRows},
        {"GROUP_INSERTOBS", "Insert Observations", {6464, 6466}, 6465, 6466, kInsDelEntireRows},
        {"GROUP_DELETEOBS", "Delete Observations", {6464, 6466}, 6465, 6464, kInsDelShiftCells},
        {"TABLE_INSERTCELLS", "Insert Cells", {6464, 6465, 6466, 6467}, 0, 6465, kInsDelShiftAcross},
        {"TABLE_DELETECELLS", "Delete Cells", {6464, 6465, 6466, 6467}, 0, 6467, kInsDelEntireColumns},
        {"TABLE_DELETEROWS", "Delete Rows", {}, 0, 0, kInsDelEntireRows},
    };
    for (const Case& c : cases) {
        // The request opens on entire rows. Forms without a click must return that method, and a
        // click such as 6464 in GROUP_DELETEOBS must replace it with kInsDelShiftCells.
        InsertDeleteObsRequest request{kInsDelEntireRows, "2", "1990Q3"};
        std::vector<ControlInput> inputs{ControlInput::Text(kInsDelCountEdit, "123456789")};
        // With 0 no button is pressed; the forms without radio buttons have none to press.
        if (c.chosen) inputs.push_back(ControlInput::Value(c.chosen, 1));
        driver.Answer(c.form, kIdOk, inputs);
        ASSERT_EQ(Dialogs().InsertDeleteObsDialog(c.form, &request), 1) << c.form;
        EXPECT_EQ(Last().caption, c.caption) << c.form;
        EXPECT_EQ(Shown(Last(), kInsDelStartLabel)->text, "1990Q3") << c.form;
        EXPECT_EQ(request.startLabel, "1990Q3") << c.form;
        EXPECT_EQ(request.countText, "1234567") << c.form << ": seven characters at most";
        EXPECT_EQ(request.method, c.method) << c.form;
        for (int id : c.shownMethods) {
            // Asserted, not just expected, because the next line reads through the pointer.
            ASSERT_NE(Shown(Last(), id), nullptr) << c.form << " " << id;
            EXPECT_TRUE(Shown(Last(), id)->visible) << c.form << " " << id;
        }
        if (c.hiddenMethod) {
            // A hidden button is still among the page's controls, so Shown finds it and only its
            // visible flag differs.
            EXPECT_FALSE(Shown(Last(), c.hiddenMethod)->visible) << c.form;
        }
    }
    // The series form's warning; Cancel leaves the request as it was.
    bool warned = false;
    // The typed "9" must be lost with the Cancel, which leaves the count at "2".
    driver.Answer("SERIES_DELETEOBS", kIdCancel, {ControlInput::Text(kInsDelCountEdit, "9")});
    InsertDeleteObsRequest request{kInsDelShiftCells, "2", "1990Q3"};
    EXPECT_EQ(Dialogs().InsertDeleteObsDialog("SERIES_DELETEOBS", &request), 0);
    for (const DialogControl& control : Last().pages.at(0).controls)
        warned = warned || control.text == "All data after the selected observation will be shifted up.";
    EXPECT_TRUE(warned);
    EXPECT_EQ(request.countText, "2");
}

TEST_F(TableViewDialogsTest, InsertSeriesAndTheNewSeriesName) {
    std::string names = "X";
    // The typed text replaces "X" as a whole, and a list holding an expression comes back exactly
    // as typed.
    driver.Answer("GROUP_INSERTSERIES", kIdOk, {ControlInput::Text(kInsertSeriesEdit, "Y LOG(X)")});
    ASSERT_EQ(Dialogs().InsertSeriesDialog(&names), 1);
    EXPECT_EQ(names, "Y LOG(X)");
    EXPECT_EQ(Last().caption, "Insert Series");
    // The corrected name of the invalid-name form holds 127 characters.
    std::string text(200, 'a');
    int kind = kNewSeriesNumeric;
    // Both the opening text (200) and the typed one (150) exceed the limit; the result has 127 of
    // the typed letters.
    driver.Answer("TAB_GRP_INVLD_NAME", kIdOk, {ControlInput::Text(kNewSeriesNameEdit, std::string(150, 'b'))});
    ASSERT_EQ(Dialogs().NewSeriesDialog("TAB_GRP_INVLD_NAME", &text, &kind), kIdOk);
    EXPECT_EQ(Shown(Last(), kNewSeriesNameEdit)->textLimit, 127);
    EXPECT_EQ(text, std::string(127, 'b'));
    EXPECT_EQ(kind, kNewSeriesKeepText);
}

}  // namespace
