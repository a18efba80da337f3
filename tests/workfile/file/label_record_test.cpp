// The label of a stored object: every field and both lists come back from
// a saved workfile, the file holds the label's tagged text, and the plain
// description that files of earlier builds hold still reads as the
// description.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/objects/object_label.h"
#include "core/objects/option_list.h"
#include "data/series/series.h"
#include "file_fixture.h"
#include "workfile/file/workfile_save.h"

namespace {

struct LabelCase {
    const char* name;
    const char *description, *displayName, *source, *units;
    std::vector<std::string> remarks, history;
    // The text the entry names, as the text form is laid out (fields in the
    // order display name, description, source, units, then "[Remarks] " and
    // "[History] " once before their lines, tab-separated); the same text
    // that `python3 tools/wf1_dump.py --labels FILE` lists with "|" for tabs.
    const char* stored;
};

const LabelCase kCases[] = {
    {"WHOLE", "Output in 1990 prices", "Real output", "National accounts", "Billions",
     {"first remark", "second remark"},
     {"Modified: 1990Q1 1991Q4 // whole = whole * 2", "Modified: 1990Q1 1991Q4 =>", "whole.hpf(lambda=1600) tr"},
     "[Display Name] Real output\t[Description] Output in 1990 prices\t[Source] National accounts\t"
     "[Units] Billions\t[Remarks] first remark\tsecond remark\t"
     "[History] Modified: 1990Q1 1991Q4 // whole = whole * 2\tModified: 1990Q1 1991Q4 =>\t"
     "whole.hpf(lambda=1600) tr"},
    {"SOURCEONLY", "", "", "Imported from 'data.csv'", "", {}, {}, "[Source] Imported from 'data.csv'"},
    {"UNITSONLY", "", "", "", "percent", {}, {}, "[Units] percent"},
    {"REMARKSONLY", "", "", "", "", {"[not a tag] kept as written", "Modified: looks like history"}, {},
     "[Remarks] [not a tag] kept as written\tModified: looks like history"},
    {"HISTORYONLY", "", "", "", "", {}, {"Imported from 'data.csv'", "Modified: 1 5 // y.hpf(10) yt"},
     "[History] Imported from 'data.csv'\tModified: 1 5 // y.hpf(10) yt"},
    {"DESCRIBED", "just a description", "", "", "", {}, {}, "[Description] just a description"},
};

std::vector<std::string> Lines(const StringList& list) {
    std::vector<std::string> lines;
    for (int k = 0; k < list.Count(); ++k) lines.emplace_back(list.Get(k).c_str());
    return lines;
}

bool Holds(const std::vector<unsigned char>& bytes, const std::string& text) {
    // The string record's text with its terminator.
    const std::string wanted = text + '\0';
    return std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end()) != bytes.end();
}

}  // namespace

TEST_F(WorkfileFileTest, EveryLabelFieldOfAStoredSeriesComesBack) {
    workbook* book = NewWorkfile(kFrequencyQuarterly, "1990Q1", "1991Q4");
    for (const LabelCase& c : kCases) {
        auto* made = new series(c.name, 1, 1, kSeriesStored);
        ObjectLabel* label = made->GetLabel(1);
        label->description.AssignFromChars(c.description);
        label->displayName.AssignFromChars(c.displayName);
        label->source.AssignFromChars(c.source);
        label->units.AssignFromChars(c.units);
        for (const std::string& line : c.remarks) label->remarks.Add(line.c_str());
        for (const std::string& line : c.history) label->history.Add(line.c_str());
    }
    const std::string path = PathOf("labels.wf1");
    OptionList options;
    ASSERT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
    delete book;
    SetCurrentWorkfile(nullptr);

    const std::vector<unsigned char> bytes = Bytes(path);
    workbook* opened = OpenWorkfile(path);
    ASSERT_NE(opened, nullptr) << ErrorCode() << " " << CurrentError().detail.c_str();
    workfile* page = opened->PageAt(0);
    for (const LabelCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Holds(bytes, c.stored));
        auto* back = dynamic_cast<series*>(page->FindObject(c.name, 0, false));
        ASSERT_NE(back, nullptr);
        ObjectLabel* label = back->GetLabel(0);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->description.c_str(), c.description);
        EXPECT_STREQ(label->displayName.c_str(), c.displayName);
        EXPECT_STREQ(label->source.c_str(), c.source);
        EXPECT_STREQ(label->units.c_str(), c.units);
        EXPECT_EQ(Lines(label->remarks), c.remarks);
        EXPECT_EQ(Lines(label->history), c.history);
    }
    // An object without a label is stored without a text and comes back
    // without a label.
    auto* resid = page->FindObject("RESID", 0, false);
    ASSERT_NE(resid, nullptr);
    EXPECT_EQ(resid->GetLabel(0), nullptr);
}

// Files of earlier builds name the description alone, untagged: it stays
// the description, even when it begins with a bracket that opens no tag.
TEST_F(WorkfileFileTest, AnUntaggedStoredTextIsTheDescription) {
    const char* const plain[] = {"Output in 1990 prices", "[base 1990] output"};
    for (const char* text : plain) {
        SCOPED_TRACE(text);
        workbook* book = NewWorkfile(kFrequencyAnnual, "2001", "2004");
        auto* made = new series("X", 1, 1, kSeriesStored);
        made->SetDescription(text);
        const std::string path = PathOf("plain.wf1");
        OptionList options;
        ASSERT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
        delete book;
        SetCurrentWorkfile(nullptr);
        // Lay the file out as earlier builds did: the string record holds the
        // plain text, zero-padded to the record's length.
        std::vector<unsigned char> bytes = Bytes(path);
        const std::string tagged = std::string("[Description] ") + text;
        auto at = std::search(bytes.begin(), bytes.end(), tagged.begin(), tagged.end());
        ASSERT_NE(at, bytes.end());
        std::fill(at, at + static_cast<std::ptrdiff_t>(tagged.size()), 0);
        std::copy(text, text + std::strlen(text), at);
        WriteBytes(path, bytes);

        workbook* opened = OpenWorkfile(path);
        ASSERT_NE(opened, nullptr) << ErrorCode();
        auto* back = dynamic_cast<series*>(opened->PageAt(0)->FindObject("X", 0, false));
        ASSERT_NE(back, nullptr);
        ObjectLabel* label = back->GetLabel(0);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->description.c_str(), text);
        EXPECT_EQ(label->remarks.Count(), 0);
        EXPECT_EQ(label->history.Count(), 0);
        delete opened;
        SetCurrentWorkfile(nullptr);
    }
}
