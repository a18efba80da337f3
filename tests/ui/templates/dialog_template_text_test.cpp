// The template file format: a template with every kind of field reads back
// as written, faults name their line, and every template file the build
// embedded reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/templates/dialog_template_text.h"

namespace {

// Fills a template with values that are awkward to write as text: quotes, a backslash, bars, line
// breaks, an empty list item, a value of -1. The reading test picks controls by position (0 the
// group box, 1 and 2 the single-line edits, 3 the note, 4 the combo box), so a new control belongs
// at the end.
DialogTemplate Sample() {
    DialogTemplate t;
    t.name = "TEST_EVERYTHING";
    t.caption = "Quotes \" and \\ and | bars";
    t.clientWidth = 360;
    t.clientHeight = 112;
    t.font.faceName = "Serif";
    t.font.height = 9;
    t.font.weight = 700;
    t.stacked = true;
    DialogControl group = MakeControl(0xFFFF, ControlKind::kGroupBox, "Two\nlines", 8, 6, 344, 66);
    group.textColour = 0xCC0000;
    t.controls.push_back(group);
    DialogControl edit = MakeControl(1001, ControlKind::kEdit, "", 16, 24, 328, 18);
    edit.textLimit = 200;
    edit.enabled = false;
    t.controls.push_back(edit);
    DialogControl secret = MakeControl(1003, ControlKind::kEdit, "", 16, 50, 100, 18);
    secret.password = true;
    t.controls.push_back(secret);
    DialogControl note = MakeControl(1004, ControlKind::kEdit, "a\nb", 120, 50, 100, 40);
    note.multiline = true;
    note.readOnly = true;
    t.controls.push_back(note);
    DialogControl combo = MakeControl(1002, ControlKind::kComboBox, "", 16, 48, 120, 80);
    combo.value = -1;
    combo.visible = false;
    // The bar, the empty item and the quotes must each come back inside one item; a plain join and
    // split at bars would turn these four items into five.
    combo.items = {"Linear", "a|b", "", "Log \"x\""};
    FontDescription small;
    small.height = 7;
    small.italic = 1;
    // A font of the control's own, unlike the template's (7 high and italic against 9 high and
    // bold), so that mixing up the two would show.
    combo.font = small;
    t.controls.push_back(combo);
    t.controls.push_back(MakeControl(1, ControlKind::kDefaultButton, "OK", 180, 80, 75, 23));
    return t;
}

void ExpectSame(const DialogTemplate& a, const DialogTemplate& b) {
    // The text is the whole of a template: equal texts, equal templates.
    EXPECT_EQ(DialogTemplateText(a), DialogTemplateText(b));
    // Stops before the loop can index b past its end. A failed ASSERT returns from this helper
    // alone; the calling test goes on with its own checks.
    ASSERT_EQ(a.controls.size(), b.controls.size());
    for (size_t i = 0; i < a.controls.size(); ++i) {
        EXPECT_EQ(a.controls[i].items, b.controls[i].items) << i;
        EXPECT_EQ(a.controls[i].rect.right, b.controls[i].rect.right) << i;
    }
}

TEST(DialogTemplateText, ReadsBackWhatItWrites) {
    const DialogTemplate sample = Sample();
    const std::string text = DialogTemplateText(sample);
    std::vector<DialogTemplate> read;
    std::string error;
    // A comment is free text, an unbalanced quote in it included.
    ASSERT_TRUE(ReadDialogTemplateText("# two of them, \"quoted\n  # disables \"Use numeric\n" + text + "\n" + text, read, error))
        << error;
    // The text was given twice, so two templates of one name come back: the reader keeps both and
    // leaves duplicates to its caller. Stopping here also guards the indexing of read[0] and
    // read[1].
    ASSERT_EQ(read.size(), 2u);
    ExpectSame(read[0], sample);
    EXPECT_EQ(read[1].caption, sample.caption);
    // From here on the fields are checked directly. ExpectSame compares two outputs of the same
    // writer, so a field the writer left out would be missing from both texts and pass there; if
    // password were never written, read[0] would hold false and fail here.
    EXPECT_EQ(read[0].controls[4].items[1], "a|b");
    EXPECT_TRUE(read[0].controls[2].password);
    EXPECT_TRUE(read[0].controls[3].multiline && read[0].controls[3].readOnly);
    EXPECT_EQ(read[0].controls[0].text, "Two\nlines");
    EXPECT_EQ(read[0].controls[0].textColour, 0xCC0000);
    EXPECT_EQ(read[0].font.weight, 700);
    EXPECT_EQ(read[0].controls[4].font->italic, 1);
    EXPECT_FALSE(read[0].controls[1].enabled);
    EXPECT_TRUE(read[0].stacked);
}

TEST(DialogTemplateText, FaultsNameTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"dialog A\ncontrol 1 edti \"\" 1 2 3 4\nend\n", "line 2: unknown control kind \"edti\""},
        {"dialog A\ncaption \"open\nend\n", "line 2: unclosed quote"},
        {"caption \"x\"\n", "line 1: \"caption\" outside a template"},
        {"dialog A\nsize 10\nend\n", "line 2: \"size\" takes a width and a height"},
        {"dialog A\nstacked panels\nend\n", "line 2: \"stacked\" stands alone"},
        {"dialog A\ncontrol 1 edit \"\" 1 2 3\nend\n", "line 2: a control needs an id, a kind, a quoted text and four numbers"},
        {"dialog A\ncontrol 1 edit \"\" 1 2 3 4 shiny\nend\n", "line 2: unknown control option \"shiny\""},
        {"dialog A\ncontrol 1 static \"\" 1 2 3 4 colour=0x1000000\nend\n",
         "line 2: unknown control option \"colour=0x1000000\""},
        {"dialog A\ndialog B\n", "line 2: \"dialog\" inside the template A (missing \"end\")"},
        {"dialog A\ncaption \"x\"\n", "line 3: the template A has no \"end\""},
    };
    for (const auto& c : cases) {
        std::vector<DialogTemplate> read;
        // Fresh for each case, so that a message left by the case before cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(ReadDialogTemplateText(c.text, read, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(DialogTemplateText, EveryEmbeddedFileReads) {
    for (const EmbeddedTemplateFile& file : EmbeddedDialogTemplateFiles()) {
        std::vector<DialogTemplate> read;
        std::string error;
        EXPECT_TRUE(ReadDialogTemplateText(file.text, read, error)) << file.path << ": " << error;
        // Reading without a fault is not enough: a file has to yield at least one template.
        EXPECT_FALSE(read.empty()) << file.path;
    }
}

}  // namespace
