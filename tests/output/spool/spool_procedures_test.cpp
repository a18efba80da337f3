// The spool's procedures as program lines run them: member references and
// paths, free member names, where INSERT and MOVE put members, COMMENT,
// indents, OPTIONS, FLATTEN, and the error of every refused argument.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/objects/object_label.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "matrix/objects/scalar.h"
#include "output/output_startup.h"
#include "output/table/dense_table.h"
#include "output/spool/spool_object.h"
#include "support/scoped_home.h"
#include "support/test_page.h"

namespace {

class SpoolProceduresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartCommand();
        StartOutput();
        TheCommandProcessor().programRunning = 1;
        for (const char* name : {"T1", "T2", "T3", "GDP", "GDPX"}) {
            auto* table = new DenseSheet(2, 2, 100, 0);
            table->SetText(0, 0, vstring(name));
            table->Rename(name, 1, 1);
        }
        ASSERT_FALSE(ErrorPending());
        ASSERT_EQ(Line("spool sp1"), 0);
    }
    void TearDown() override {
        TheCommandProcessor().programRunning = 0;
        ClearError();
    }
    // A program line: a declaration goes to the command processor, an
    // object command "name.word(options) arguments" to the object's command
    // operation, as the program road hands it on.
    int Line(const std::string& text) {
        Run(text);
        const int code = CurrentError().code;
        ClearError();
        return code;
    }
    std::string Subject(const std::string& text) {
        Run(text);
        const std::string subject = CurrentError().subject.c_str();
        ClearError();
        return subject;
    }
    void Run(const std::string& text) {
        ClearError();
        const size_t dot = text.find('.');
        const size_t blank = text.find(' ');
        if (dot == std::string::npos || (blank != std::string::npos && blank < dot)) {
            ExecuteCommandLine(vstring(text.c_str()), false);
            return;
        }
        std::string name = text.substr(0, dot);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string rest = text.substr(dot + 1);
        size_t end = rest.find(' ');
        std::string word = rest.substr(0, end);
        std::string arguments = end == std::string::npos ? "" : rest.substr(end + 1);
        OptionList options;
        const size_t open = word.find('(');
        if (open != std::string::npos) {
            // Options may hold blanks inside quotes: the word ends at ")".
            const size_t close = rest.find(')');
            const std::string list = rest.substr(open + 1, close - open - 1);
            arguments = close + 1 < rest.size() ? rest.substr(close + 2) : "";
            word = word.substr(0, open);
            size_t from = 0;
            while (from <= list.size()) {
                size_t comma = list.find(',', from);
                if (comma == std::string::npos) comma = list.size();
                std::string item = list.substr(from, comma - from);
                while (!item.empty() && item.front() == ' ') item.erase(0, 1);
                if (!item.empty()) options.Add(item.c_str());
                from = comma + 1;
            }
        }
        nobject* target = page.Find(name.c_str());
        if (!target) {
            SetError(kErrorNotDefined);
            return;
        }
        delete target->RunCommand(word.c_str(), options, vstring(arguments.c_str()));
    }
    SpoolViewObject* Spool(const char* name = "SP1") { return dynamic_cast<SpoolViewObject*>(page.Find(name)); }
    // The member names, nested spools in brackets.
    static std::string Names(SpoolViewObject* spool) {
        std::string out;
        for (int i = 0; i < spool->GetMemberCount(); ++i) {
            if (!out.empty()) out += " ";
            out += spool->GetMember(i)->GetNameChars();
            if (auto* nested = dynamic_cast<SpoolViewObject*>(spool->GetMember(i))) out += "[" + Names(nested) + "]";
        }
        return out;
    }
    static double Count(SpoolViewObject* spool, const char* member) {
        std::unique_ptr<object> value(spool->EvaluateMemberObject(vstring(member)));
        auto* scalar = dynamic_cast<Scalar*>(value.get());
        return scalar ? scalar->GetValue() : -1;
    }
    ScopedHome home;
    TestPage page{5};
};

TEST_F(SpoolProceduresTest, CountsReferencesAndPaths) {
    EXPECT_EQ(Count(Spool(), "@COUNT"), 0);
    ASSERT_EQ(Line("spool sp2"), 0);
    ASSERT_EQ(Line("sp2.append t1 t2 t3"), 0);
    ASSERT_EQ(Line("sp1.append t1 t2 sp2"), 0);
    SpoolViewObject* spool = Spool();
    ASSERT_NE(spool, nullptr);
    EXPECT_EQ(Names(spool), "T1 T2 SP2[T1 T2 T3]");
    EXPECT_EQ(Count(spool, "@COUNT"), 3);
    EXPECT_EQ(Count(spool, "@TOTALCOUNT"), 5);
    // The members are copies: the page's objects stay where they were.
    EXPECT_NE(spool->GetMember(0), page.Find("T1"));

    struct Case {
        const char* reference;
        bool found;
        const char* holder;
        int index;
    } cases[] = {
        {"2", true, "SP1", 1},      {"t2", true, "SP1", 1},      {"sp2/t3", true, "SP2", 2},
        {"SP2/ 3", true, "SP2", 2}, {"0", false, "", 0},         {"4", false, "", 0},
        {"1.5", false, "", 0},      {"t1/x", false, "", 0},      {"sp2/t9", false, "", 0},
        {"nosuch", false, "", 0},
    };
    for (const Case& c : cases) {
        SpoolViewObject* holder = nullptr;
        int index = -1;
        ASSERT_EQ(spool->FindMember(vstring(c.reference), &holder, &index), c.found) << c.reference;
        if (!c.found) continue;
        EXPECT_STREQ(holder->GetNameChars(), c.holder) << c.reference;
        EXPECT_EQ(index, c.index) << c.reference;
    }
    EXPECT_STREQ(spool->EvaluateMember(vstring("@OBJTYPE(3)")).c_str(), "SPOOL");
    EXPECT_STREQ(spool->EvaluateMember(vstring("@OBJNAME(2)")).c_str(), "T2");
    spool->EvaluateMember(vstring("@OBJNAME(7)"));
    EXPECT_EQ(CurrentError().code, kErrorSpoolMemberNotFound);
    ClearError();
    spool->EvaluateMember(vstring("@NOSUCH"));
    EXPECT_EQ(CurrentError().code, kErrorNotAMember);
    ClearError();
    // Unresolved references name the number or the quoted text.
    EXPECT_EQ(Subject("sp1.remove 0"), "Object #0");
    EXPECT_EQ(Subject("sp1.remove t1/x"), "The object \"t1/x\"");
    EXPECT_EQ(Line("sp1.remove t2 nosuch"), kErrorSpoolMemberNotFound);
    // Members handled before the failing reference stay handled.
    EXPECT_EQ(Names(spool), "T1 SP2[T1 T2 T3]");
}

TEST_F(SpoolProceduresTest, AutomaticNamesNumberAfterTheHighestUsed) {
    SpoolViewObject* spool = Spool();
    ASSERT_EQ(Line("sp1.append t1.sheet t1.sheet"), 0);
    EXPECT_EQ(Names(spool), "UNTITLED01 UNTITLED02");
    ASSERT_EQ(Line("sp1.remove untitled02"), 0);
    ASSERT_EQ(Line("sp1.append t1.sheet"), 0);
    EXPECT_EQ(Names(spool), "UNTITLED01 UNTITLED02");
    // A name that begins another member's name gets a number: a rest that is
    // no number counts as 0.
    ASSERT_EQ(Line("spool sp2"), 0);
    ASSERT_EQ(Line("sp2.append gdp gdp"), 0);
    EXPECT_EQ(Names(Spool("SP2")), "GDP GDP01");
    ASSERT_EQ(Line("spool sp3"), 0);
    ASSERT_EQ(Line("sp3.append gdpx gdp"), 0);
    EXPECT_EQ(Names(Spool("SP3")), "GDPX GDP01");
    EXPECT_EQ(spool->MakeUniqueMemberName("", -1), "VAR");
    EXPECT_EQ(spool->MakeUniqueMemberName("untitled", 7), "UNTITLED08");
}

TEST_F(SpoolProceduresTest, InsertAndMovePutMembersWhereTheOptionsSay) {
    ASSERT_EQ(Line("sp1.append t1 t2"), 0);
    SpoolViewObject* spool = Spool();
    struct Case {
        const char* line;
        int code;
        const char* names;
    } cases[] = {
        {"sp1.insert(offset=first) t3", 0, "T3 T1 T2"},
        // Without LOC, AFTER appends at the end and BEFORE inserts at the top.
        {"sp1.insert(offset=after) gdp", 0, "T3 T1 T2 GDP"},
        {"sp1.insert(offset=before) gdpx", 0, "GDPX T3 T1 T2 GDP"},
        {"sp1.insert(loc=t1, offset=first) t3", kErrorSpoolInvalidOffset, "GDPX T3 T1 T2 GDP"},
        {"sp1.insert(offset=middle) t3", kErrorSpoolInvalidOffset, "GDPX T3 T1 T2 GDP"},
        {"sp1.insert(loc=9) t3", kErrorSpoolMemberNotFound, "GDPX T3 T1 T2 GDP"},
        {"sp1.remove gdpx t3 gdp", 0, "T1 T2"},
        {"sp1.insert(loc=2, offset=after) t1 t2 t3", 0, "T1 T2 T101 T201 T3"},
        {"sp1.insert(loc=1, name=\"a b\") t3 t3 t3", 0, "A B T301 T1 T2 T101 T201 T3"},
        {"sp1.insert(name=t1) t3", kErrorSpoolNameExists, "A B T301 T1 T2 T101 T201 T3"},
        {"sp1.insert(name=\"9x\") t3", kErrorSpoolIllegalName, "A B T301 T1 T2 T101 T201 T3"},
        {"sp1.move(loc=1) t3", 0, "T3 A B T301 T1 T2 T101 T201"},
        {"sp1.move(loc=3, offset=after) 1", 0, "A B T3 T301 T1 T2 T101 T201"},
        {"sp1.move 8", 0, "A B T3 T301 T1 T2 T101 T201"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Line(c.line), c.code) << c.line;
        EXPECT_EQ(Names(spool), c.names) << c.line;
    }
    // A spool cannot go into itself nor into a spool below it.
    ASSERT_EQ(Line("spool sp2"), 0);
    ASSERT_EQ(Line("spool sp3"), 0);
    ASSERT_EQ(Line("sp3.append t1"), 0);
    ASSERT_EQ(Line("sp2.append sp3"), 0);
    ASSERT_EQ(Line("sp1.append sp2"), 0);
    EXPECT_EQ(Line("sp1.move(loc=sp2/sp3, offset=first) sp2"), kErrorSpoolMoveIntoItself);
    EXPECT_EQ(Line("sp1.move(loc=sp2, offset=last) a"), 0);
    EXPECT_EQ(Names(Spool()), "B T3 T301 T1 T2 T101 T201 SP2[SP3[T1] A]");
}

TEST_F(SpoolProceduresTest, RefusedArgumentsGiveTheirErrors) {
    ASSERT_EQ(Line("sp1.append t1 t2"), 0);
    struct Case {
        const char* line;
        int code;
    } cases[] = {
        {"sp1.append", kErrorSpoolNothingToAppend},  {"sp1.insert", kErrorSpoolNothingToAppend},
        {"sp1.remove", kErrorSpoolNothingToRemove},  {"sp1.move", kErrorSpoolNothingToMove},
        {"sp1.extract", kErrorSpoolNothingToCopy},   {"sp1.print", kErrorSpoolNothingToPrint},
        {"sp1.name t1", kErrorSpoolNoNewName},        {"sp1.name t1 t2", kErrorSpoolNameExists},
        {"sp1.vertindent t1 5.1", kErrorSpoolInvalidIndent}, {"sp1.vertindent t1 x", kErrorSpoolInvalidIndent},
        {"sp1.horizindent t1 -0.1", kErrorSpoolInvalidIndent}, {"sp1.vertspacing 5.1", kErrorSpoolInvalidSpacing},
        {"sp1.vertspacing x", kErrorSpoolInvalidSpacing}, {"sp1.topmargin -1", kErrorSpoolInvalidMargin},
        {"sp1.leftmargin x", kErrorSpoolInvalidMargin}, {"sp1.topmargin(obj=t1) 1", kErrorSpoolMarginsOnMember},
        {"sp1.flatten t1", kErrorSpoolNotASpoolToFlatten}, {"sp1.flatten nosuch", kErrorSpoolMemberNotFound},
        {"sp1.width 0.5", kErrorSpoolInvalidWidth},   {"sp1.width 31", kErrorSpoolInvalidWidth},
        {"sp1.width(type=picture) 2", kErrorSpoolInvalidType}, {"sp1.width(obj=nosuch) 2", kErrorSpoolMemberNotFound},
        {"sp1.tablemode(type=fixed)", kErrorSpoolInvalidTableMode},
        {"sp1.graphmode(type=wide)", kErrorSpoolInvalidGraphMode},
        {"sp1.tablemode(type=variablelimit) 20.5", kErrorSpoolInvalidWidthLimit},
        {"sp1.graphmode(type=fixed) 0.4", kErrorSpoolInvalidWidthLimit},
        {"sp1.extract(t1) t1", kErrorExists},
    };
    for (const Case& c : cases) EXPECT_EQ(Line(c.line), c.code) << c.line;
    EXPECT_EQ(Names(Spool()), "T1 T2");
    // The limits' ends are accepted, the same rule as the dialogs'.
    EXPECT_EQ(Line("sp1.tablemode(type=variablelimit) 0.5"), 0);
    EXPECT_EQ(Spool()->GetTableWidthLimit(), 5);
    EXPECT_EQ(Line("sp1.tablemode(type=variablelimit) 20"), 0);
    EXPECT_EQ(Spool()->GetTableWidthLimit(), 200);
}

TEST_F(SpoolProceduresTest, CommentIndentsNamesAndOptions) {
    ASSERT_EQ(Line("sp1.append t1 t2"), 0);
    SpoolViewObject* spool = Spool();
    ASSERT_EQ(Line("sp1.comment t1 \"first\\nsecond\""), 0);
    ObjectLabel* label = spool->GetMember(0)->GetLabel(0);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->remarks.Count(), 2);
    EXPECT_STREQ(label->remarks.Get(0).c_str(), "first");
    EXPECT_STREQ(label->remarks.Get(1).c_str(), "second");
    // A doubled backslash is one backslash, and the n after it stays text.
    ASSERT_EQ(Line("sp1.comment t1 \"one \\\\n line\""), 0);
    ASSERT_EQ(label->remarks.Count(), 1);
    EXPECT_STREQ(label->remarks.Get(0).c_str(), "one \\n line");

    ASSERT_EQ(Line("sp1.vertindent t2 0.25"), 0);
    EXPECT_EQ(spool->GetRecord(1)->verticalIndent, 2);
    ASSERT_EQ(Line("sp1.horizindent 1 0.39"), 0);
    EXPECT_EQ(spool->GetRecord(0)->horizontalIndent, 3);
    ASSERT_EQ(Line("sp1.displayname t2 \"Second Table\""), 0);
    EXPECT_STREQ(spool->GetMember(1)->GetDisplayNameField().c_str(), "Second Table");
    ASSERT_EQ(Line("sp1.name t2 renamed"), 0);
    EXPECT_STREQ(spool->GetMember(1)->GetNameChars(), "RENAMED");
    EXPECT_TRUE(spool->IsMemberNameFree("T2", -1));

    ASSERT_EQ(spool->GetFlags() & (kSpoolTree | kSpoolBorders), unsigned(kSpoolTree | kSpoolBorders));
    ASSERT_EQ(Line("sp1.options -tree -borders"), 0);
    EXPECT_EQ(spool->GetFlags() & (kSpoolTree | kSpoolBorders), 0u);
    ASSERT_EQ(Line("sp1.options -tree borders"), 0);
    EXPECT_EQ(spool->GetFlags() & (kSpoolTree | kSpoolBorders), unsigned(kSpoolBorders));
    const unsigned before = spool->GetFlags();
    ASSERT_EQ(Line("sp1.options sparkles"), 0);
    EXPECT_EQ(spool->GetFlags(), before);
    ASSERT_EQ(Line("sp1.options +titles comments displaynames"), 0);
    EXPECT_EQ(spool->GetFlags() & (kSpoolNames | kSpoolComments | kSpoolDisplayNames),
              unsigned(kSpoolNames | kSpoolComments | kSpoolDisplayNames));
    EXPECT_STREQ(spool->GetMemberTitle(1).c_str(), "Second Table");
    EXPECT_STREQ(spool->GetMemberTitle(0).c_str(), "t1");
}

TEST_F(SpoolProceduresTest, FlattenLeavesTheNestedMembersInPlaceInOrder) {
    ASSERT_EQ(Line("spool sp2"), 0);
    ASSERT_EQ(Line("spool sp3"), 0);
    ASSERT_EQ(Line("sp3.append t3"), 0);
    ASSERT_EQ(Line("sp2.append t1 t2 sp3"), 0);
    ASSERT_EQ(Line("sp1.append t1 sp2 gdp"), 0);
    ASSERT_EQ(Line("sp1.vertindent sp2/t2 0.3"), 0);
    ASSERT_EQ(Line("sp1.flatten sp2"), 0);
    SpoolViewObject* spool = Spool();
    // T1 is taken in the outer spool: the nested one's T1 gets a free name.
    EXPECT_EQ(Names(spool), "T1 T101 T2 T3 GDP");
    EXPECT_EQ(spool->GetRecord(2)->verticalIndent, 3);
    EXPECT_EQ(Count(spool, "@TOTALCOUNT"), 5);
    ASSERT_EQ(Line("sp1.append sp3"), 0);
    ASSERT_EQ(Line("sp1.flatten"), 0);
    EXPECT_EQ(Names(spool), "T1 T101 T2 T3 GDP T301");
}

TEST_F(SpoolProceduresTest, ExtractPutsACopyIntoThePage) {
    ASSERT_EQ(Line("sp1.append t1"), 0);
    ASSERT_EQ(Line("sp1.extract(copy1) t1"), 0);
    nobject* copy = page.Find("COPY1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeCode(), 5);
    EXPECT_NE(copy, Spool()->GetMember(0));
}

}  // namespace
