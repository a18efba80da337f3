// Links computed through the page matching: by date with frequency
// conversion and by match merge, their refresh when a source changes, the
// first evaluation, circular links, failures kept as messages, and
// breaking a link. Expected values are pandas or plain Python computations
// on the same data, each written beside its numbers.
#include "workfile/links/link_evaluation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "workfile/file/link_record.h"
#include "workfile/links/series_link.h"
#include "../../workfile/page_fixture.h"
#include "support/build_paths.h"

namespace {

OptionList OptionsOf(const std::vector<const char*>& items) {
    OptionList options;
    for (const char* item : items) options.Add(item);
    return options;
}

class LinkEvaluationTest : public WorkfileTest {
protected:
    // A named numeric series of the active page holding the values.
    static series* Numbers(const char* name, const std::vector<double>& values) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(static_cast<int>(i), values[i]);
        made->MarkModified();
        return made;
    }
    static seriesAlpha* Texts(const char* name, const std::vector<const char*>& texts) {
        auto* made = new seriesAlpha(1, name, 1, 1);
        for (size_t i = 0; i < texts.size(); ++i) made->SetText(static_cast<int>(i), texts[i], 1);
        return made;
    }
    // A link of the active page with the specification (which must take).
    static seriesLink* Link(const char* name, const char* arguments, const std::vector<const char*>& options = {}) {
        auto* link = new seriesLink(name, 1, 1);
        EXPECT_EQ(link->SetSpecification(vstring(arguments), OptionsOf(options)), 1) << ErrorCode();
        return link;
    }
    static void ExpectValues(seriesLink& link, const std::vector<double>& expected) {
        series* values = link.GetValueHolder();
        ASSERT_NE(values, &link) << link.FailureMessage();
        ASSERT_EQ(values->Count(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            if (IsMissing(expected[i])) EXPECT_TRUE(IsMissing(values->Value(static_cast<int>(i)))) << "at " << i;
            else EXPECT_DOUBLE_EQ(values->Value(static_cast<int>(i)), expected[i]) << "at " << i;
        }
    }
    static std::vector<std::string> TextsOf(seriesLink& link) {
        std::vector<std::string> out;
        for (int i = 0; i < link.Count(); ++i) out.push_back(link.GetText(i).c_str());
        return out;
    }

    // A quarterly page Q (X = 1 ... 8 over 2000Q1-2001Q4) and an annual
    // page A (2000-2001, active) of one workfile.
    workbook* QuarterlyAndAnnual() {
        workbook* book = NewWorkfile(kFrequencyQuarterly, "2000Q1", "2001Q4", 1, "W");
        book->RenamePage(book->ActivePage()->GetWorkfileName(), "Q");
        Numbers("X", {1, 2, 3, 4, 5, 6, 7, 8});
        CreatePage(book, kFrequencyAnnual, "2000", "2001", 1, "A", nullptr);
        return book;
    }
    // Undated P1 (ID1, SALES, NAME over 6 observations) and P2 (ID2 over
    // 3, active).
    workbook* IdentifierPages() {
        workbook* book = NewWorkfile(kFrequencyUndated, "1", "6", 1, "W");
        book->RenamePage(book->ActivePage()->GetWorkfileName(), "P1");
        Numbers("ID1", {1, 2, 1, 3, 2, 1});
        Numbers("SALES", {10, 20, 30, 40, 50, 60});
        Texts("NAME", {"a", "b", "c", "d", "e", "f"});
        CreatePage(book, kFrequencyUndated, "1", "3", 1, "P2", nullptr);
        Numbers("ID2", {3, 1, 4});
        return book;
    }
};

// python3 -c "x=list(range(1,9)); q=[x[0:4],x[4:8]]; print([sum(v)/4 for v in q], [sum(v) for v in q],
//             [v[0] for v in q], [v[-1] for v in q], [max(v) for v in q], [min(v) for v in q])"
// -> [2.5, 6.5] [10, 26] [1, 5] [4, 8] [4, 8] [1, 5]
TEST_F(LinkEvaluationTest, ByDateAQuarterlySourceConvertsToAnnual) {
    QuarterlyAndAnnual();
    struct Case {
        const char* option;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {nullptr, {2.5, 6.5}}, {"C=A", {2.5, 6.5}}, {"C=S", {10, 26}}, {"C=F", {1, 5}},
        {"C=L", {4, 8}},       {"C=X", {4, 8}},     {"C=M", {1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "(default)");
        std::vector<const char*> options;
        if (c.option) options.push_back(c.option);
        seriesLink* link = Link("L", "q::x", options);
        ExpectValues(*link, c.expected);
        EXPECT_EQ(link->GetValueTypeCode(), 44);
        ASSERT_EQ(link->Unlink(true), nullptr);
    }
}

// An annual source spread over quarters: constant-match average repeats the
// year's value, constant-match sum divides it by four.
// python3 -c "print([10]*4 + [26]*4, [10/4]*4 + [26/4]*4)"
TEST_F(LinkEvaluationTest, ByDateAnAnnualSourceSpreadsOverQuarters) {
    workbook* book = QuarterlyAndAnnual();
    Numbers("Y", {10, 26});
    book->SetActivePage(book->FindPage("Q"));
    ExpectValues(*Link("RX", "a::y", {"C=R"}), {10, 10, 10, 10, 26, 26, 26, 26});
    ExpectValues(*Link("DX", "a::y", {"C=D"}), {2.5, 2.5, 2.5, 2.5, 6.5, 6.5, 6.5, 6.5});
}

// R: id <- c(1,2,1,3,2,1); s <- c(10,20,30,40,50,60); k <- c(3,1,4)
//    sprintf("%.15g", tapply(s,id,mean)[as.character(k)])  -> 40, 33.3333333333333, NA
//    tapply(s,id,sum)[as.character(k)]                     -> 40, 100, NA
//    table(factor(id,levels=1:4))[k]                       -> 1, 3, 0
//    tapply(s[1:3],id[1:3],sum)[as.character(k)]           -> NA, 40, NA
TEST_F(LinkEvaluationTest, ByMatchMergeIdentifiersContractTheSourceValues) {
    IdentifierPages();
    ExpectValues(*Link("M", "p1::sales id1 id2"), {40, 100.0 / 3, NA});
    ExpectValues(*Link("T", "p1::sales id1 id2", {"C=SUM"}), {40, 100, NA});
    ExpectValues(*Link("S", "p1::sales id1 id2", {"C=SUM", "SMPL=1 3"}), {NA, 40, NA});
    // A count over texts gives numbers; first and last keep the texts.
    seriesLink* counts = Link("N", "p1::name id1 id2", {"C=OBS"});
    EXPECT_EQ(counts->GetValueTypeCode(), 44);
    ExpectValues(*counts, {1, 3, 0});
    seriesLink* first = Link("F", "p1::name @src id1 @dest id2", {"C=FIRST"});
    EXPECT_EQ(first->GetValueTypeCode(), 15);
    EXPECT_EQ(TextsOf(*first), (std::vector<std::string>{"d", "a", ""}));
    EXPECT_EQ(TextsOf(*Link("LA", "p1::name id1 id2", {"C=LAST"})), (std::vector<std::string>{"d", "f", ""}));
}

// The numeric contractions against pandas on the same data (a count of no
// source rows is 0, where the merge leaves NaN):
// /usr/bin/python3 -c "
// import pandas as pd
// src = pd.DataFrame({'id': [1,2,1,3,2,1], 'sales': [10.,20,30,40,50,60]})
// dst = pd.DataFrame({'id': [3,1,4]})
// for how in ['mean','sum','count','first','last','median','max','min']:
//     g = src.groupby('id')['sales'].agg(how).rename('v')
//     print(how, list(dst.merge(g, left_on='id', right_index=True, how='left')['v']))"
TEST_F(LinkEvaluationTest, NumericContractionsEqualPandasGroupbyMerges) {
    IdentifierPages();
    struct Case {
        const char* option;
        std::vector<double> expected;
    } const cases[] = {
        {"C=MEAN", {40, 33.333333333333336, NA}}, {"C=SUM", {40, 100, NA}},   {"C=OBS", {1, 3, 0}},
        {"C=FIRST", {40, 10, NA}},                {"C=LAST", {40, 60, NA}},   {"C=MEDIAN", {40, 30, NA}},
        {"C=MAX", {40, 60, NA}},                  {"C=MIN", {40, 10, NA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        seriesLink* link = Link("K", "p1::sales id1 id2", {c.option});
        EXPECT_EQ(link->GetValueTypeCode(), 44);
        ExpectValues(*link, c.expected);
        ASSERT_EQ(link->Unlink(true), nullptr);
    }
}

TEST_F(LinkEvaluationTest, ALinkFollowsItsSourceAndKeepsValuesOnlyWhileUsed) {
    workbook* book = IdentifierPages();
    seriesLink* link = Link("T", "p1::sales id1 id2", {"C=SUM"});
    link->TakeReference();
    series* first = link->Evaluated();
    ASSERT_NE(first, nullptr);
    // Nothing changed: the same values are handed out again.
    EXPECT_EQ(link->Evaluated(), first);
    // A changed source value or identifier: computed again.
    // R: tapply(c(10,20,30,40,50,61), c(1,2,1,3,2,1), sum)[c("3","1","4")] -> 40, 101, NA
    auto* sales = static_cast<series*>(book->FindPage("P1")->FindObject("SALES", 0, false));
    sales->SetValue(5, 61);
    sales->MarkModified();
    workfile* destination = book->FindPage("P2");
    destination->changed = 0;
    ExpectValues(*link, {40, 101, NA});
    // Computing is no change of the link's page.
    EXPECT_EQ(destination->changed, 0);
    // The new values fill the same series, so that a view over it stays live.
    EXPECT_EQ(link->Evaluated(), first);
    // R: tapply(c(10,20,30,40,50,61), c(1,2,1,3,2,3), sum)[c("3","1","4")] -> 101, 40, NA
    auto* id1 = static_cast<series*>(book->FindPage("P1")->FindObject("ID1", 0, false));
    id1->SetValue(5, 3);
    id1->MarkModified();
    ExpectValues(*link, {101, 40, NA});
    // A value written without a stamp goes unseen until the source page's
    // structure changes. R: tapply(c(10,20,30,40,50,62), c(1,2,1,3,2,3), sum)[c("3","1","4")] -> 102, 40, NA
    sales->SetValue(5, 62);
    ExpectValues(*link, {101, 40, NA});
    book->FindPage("P1")->structure->RenewStamp();
    ExpectValues(*link, {102, 40, NA});
    // The last reference let go: the values go, and come back when read.
    EXPECT_TRUE(link->HasValues());
    link->AddRef();
    link->Release();
    EXPECT_TRUE(link->HasValues());
    link->Release();
    EXPECT_FALSE(link->HasValues());
    ExpectValues(*link, {102, 40, NA});
    // The source gone: no values, and no error left behind.
    book->FindPage("P1")->RemoveObject("SALES", 0, false);
    EXPECT_EQ(link->Evaluated(), nullptr);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(link->Diagnose(), (std::vector<std::string>{"Source series \"SALES\" not found"}));
}

// The destination page grows by two years the source does not cover.
// python3 -c "x=list(range(1,9)); print([sum(x[0:4]), sum(x[4:8]), None, None])"
TEST_F(LinkEvaluationTest, ALinkFollowsItsPagesNewRange) {
    workbook* book = QuarterlyAndAnnual();
    seriesLink* link = Link("L", "q::x", {"C=S"});
    ExpectValues(*link, {10, 26});
    ASSERT_EQ(book->SetRange("2000", "2003", false), 1) << ErrorCode();
    EXPECT_EQ(link->Count(), 4);
    ExpectValues(*link, {10, 26, NA, NA});
}

TEST_F(LinkEvaluationTest, TheFirstEvaluationTakesTheSourcesLabelAndFixesTheConversion) {
    workbook* book = QuarterlyAndAnnual();
    auto* x = static_cast<series*>(book->FindPage("Q")->FindObject("X", 0, false));
    x->SetDescription("Gross product");
    x->SetConversionWord(0x0002);  // sum, and no low-to-high method of its own
    seriesLink* link = Link("L", "q::x");
    ExpectValues(*link, {10, 26});
    EXPECT_STREQ(link->GetDescriptionText().c_str(), "Gross product");
    EXPECT_EQ(link->firstEvaluation, 0);
    // The series' high-to-low part, the global default's low-to-high part.
    EXPECT_EQ(link->conversionCode, 0x0102);
    EXPECT_STREQ(link->LastHistoryLine().c_str(), "Page Link: q\\x");
    // Later changes of the source's label stay the source's.
    x->SetDescription("Changed");
    x->SetValue(0, 2);
    x->MarkModified();
    ExpectValues(*link, {11, 26});
    EXPECT_STREQ(link->GetDescriptionText().c_str(), "Gross product");
}

// A changed source reaches a link that holds values, and a link over that
// link, before either is read again: the series holding their values
// already show the new ones.
// python3 -c "x=[100]+list(range(2,9)); print(sum(x[0:4]), sum(x[4:8])); x[4]=15; print(sum(x[4:8]))" -> 109 26, 36
TEST_F(LinkEvaluationTest, ASourceChangeReachesHeldLinksAtOnce) {
    workbook* book = QuarterlyAndAnnual();
    seriesLink* sums = Link("S", "q::x", {"C=S"});
    book->SetActivePage(book->FindPage("Q"));
    seriesLink* back = Link("BACK", "a::s", {"C=R"});
    sums->TakeReference();
    back->TakeReference();
    series* sumValues = sums->Evaluated();
    series* backValues = back->Evaluated();
    ASSERT_NE(sumValues, nullptr);
    ASSERT_NE(backValues, nullptr);
    auto* x = static_cast<series*>(book->FindPage("Q")->FindObject("X", 0, false));
    x->SetValue(0, 100);
    x->RecalculateDependents(-1, true);
    EXPECT_EQ(sumValues->Value(0), 109);
    EXPECT_EQ(backValues->Value(3), 109);
    EXPECT_EQ(backValues->Value(4), 26);
    // One observation told, as an element assignment tells it.
    x->SetValue(4, 15);
    x->UpdateDependents(4, 1);
    EXPECT_EQ(sumValues->Value(1), 36);
    EXPECT_EQ(backValues->Value(7), 36);
    back->Release();
    sums->Release();
    // A link let go is no longer computed for nothing.
    x->SetValue(0, 1);
    x->RecalculateDependents(-1, true);
    EXPECT_FALSE(sums->HasValues());
    EXPECT_FALSE(ErrorPending());
}

// The links of tests/workfile/links/data/link_800459.wf1, written by
// tests/support/old_link_records.py from the record's field table: their
// bodies end at offset 96, so the value type, the category flag, the
// first-evaluation flag and the quantile take their defaults, and the
// first evaluation takes over the source's label.
TEST_F(LinkEvaluationTest, ALinkReadFromAFileOf800459TakesTheDefaultsOfTheLaterFields) {
    workbook* book = QuarterlyAndAnnual();
    auto* x = static_cast<series*>(book->FindPage("Q")->FindObject("X", 0, false));
    x->SetDescription("Gross product");
    workIOFile stream;
    ASSERT_TRUE(stream.OpenForRead(CheckoutPath("tests/workfile/links/data/link_800459.wf1"))) << ErrorCode();
    EXPECT_EQ(stream.GetVersion(), 800459);
    std::map<std::string, seriesLink*> links;
    for (int index = stream.FirstIndex(); index <= stream.LastIndex(); ++index) {
        const unsigned char* entry = stream.GetDirectoryEntry(index);
        ASSERT_NE(entry, nullptr);
        const std::string name(reinterpret_cast<const char*>(entry + EntryField::kName),
                               strnlen(reinterpret_cast<const char*>(entry + EntryField::kName), 30));
        if (name.empty()) continue;  // the page's own record
        object* read = ReadLinkRecord(&stream, GetRecordHeader(entry + EntryField::kRecord));
        ASSERT_NE(read, nullptr) << name << " " << ErrorCode();
        links[name] = static_cast<seriesLink*>(read);
    }
    ASSERT_EQ(links.size(), 2u);
    struct Case {
        const char* name;
        int method, conversion, contraction;
        const char *sourceIds, *destinationIds, *sample;
    };
    const Case cases[] = {
        {"BYDATE", kLinkByDate, 0, 0, "", "", "@ALL"},
        {"MERGED", kLinkByMatchMerge, 0x0102, 4, "ID", "ID", "2001 2003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seriesLink* link = links[c.name];
        EXPECT_EQ(link->method, c.method);
        EXPECT_EQ(link->conversionCode, c.conversion);
        EXPECT_EQ(link->contraction, c.contraction);
        EXPECT_STREQ(link->sourcePageName.c_str(), "Q");
        EXPECT_STREQ(link->sourceSeriesName.c_str(), "X");
        EXPECT_STREQ(link->sourceIdentifiers.c_str(), c.sourceIds);
        EXPECT_STREQ(link->destinationIdentifiers.c_str(), c.destinationIds);
        EXPECT_STREQ(link->sampleText.c_str(), c.sample);
        EXPECT_EQ(link->valueType, kLinkValueUnknown);
        EXPECT_EQ(link->naCategory, 0);
        EXPECT_EQ(link->firstEvaluation, 1);
        EXPECT_EQ(link->quantile, 0.25);
        EXPECT_EQ(link->DestinationPage(), book->FindPage("A"));
    }
    // The date link computes on the page that was current as it was read.
    // python3 -c "x=list(range(1,9)); print(sum(x[0:4])/4, sum(x[4:8])/4)"
    seriesLink* byDate = links["BYDATE"];
    ExpectValues(*byDate, {2.5, 6.5});
    EXPECT_EQ(byDate->valueType, kLinkValueNumeric);
    EXPECT_EQ(byDate->firstEvaluation, 0);
    EXPECT_STREQ(byDate->GetDescriptionText().c_str(), "Gross product");
    for (auto& entry : links) delete entry.second;
    EXPECT_FALSE(ErrorPending());
}

TEST_F(LinkEvaluationTest, LinksThatDependOnEachOtherHoldNoValues) {
    workbook* book = QuarterlyAndAnnual();
    // Both specifications are taken; each command hears why its link
    // cannot be performed: a source not there yet, then the cycle.
    auto unresolved = [](const char* name, const char* arguments, const char* reason) {
        auto* link = new seriesLink(name, 1, 1);
        EXPECT_EQ(link->SetSpecification(vstring(arguments), OptionList()), 2);
        EXPECT_EQ(ErrorCode(), kErrorLinkNotPerformed);
        EXPECT_STREQ(CurrentError().detail.c_str(), reason);
        ClearError();
        return link;
    };
    seriesLink* toQuarterly = unresolved("LA", "q::lq", "Source series \"LQ\" not found");
    book->SetActivePage(book->FindPage("Q"));
    seriesLink* toAnnual = unresolved("LQ", "a::la", "Circular reference");
    EXPECT_EQ(toQuarterly->Evaluated(), nullptr);
    EXPECT_EQ(toAnnual->Evaluated(), nullptr);
    EXPECT_FALSE(ErrorPending());
    std::vector<std::string> reasons = toAnnual->Diagnose();
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), "Circular reference"), reasons.end());
    // A chain without a cycle computes: a link of a link.
    book->SetActivePage(book->FindPage("A"));
    seriesLink* first = Link("S", "q::x", {"C=S"});
    book->SetActivePage(book->FindPage("Q"));
    ExpectValues(*Link("BACK", "a::s", {"C=R"}), {10, 10, 10, 10, 26, 26, 26, 26});
    EXPECT_NE(first->Evaluated(), nullptr);
}

TEST_F(LinkEvaluationTest, AFailedComputationIsKeptAsTheLinksMessage) {
    IdentifierPages();
    // Several source values where no contraction is allowed.
    seriesLink* link = Link("L", "p1::sales id1 id2", {"C=NONE"});
    EXPECT_EQ(link->Evaluated(), nullptr);
    EXPECT_FALSE(ErrorPending());
    EXPECT_NE(link->FailureMessage().find("More than one source value"), std::string::npos) << link->FailureMessage();
    std::vector<std::string> reasons = link->Diagnose();
    ASSERT_FALSE(reasons.empty());
    EXPECT_EQ(reasons.back(), link->FailureMessage());
}

TEST_F(LinkEvaluationTest, UnlinkingLeavesAnOrdinarySeriesWithTheValues) {
    workbook* book = IdentifierPages();
    Link("T", "p1::sales id1 id2", {"C=SUM"})->SetDescription("Totals");
    Link("F", "p1::name id1 id2", {"C=FIRST"});
    workfile* page = book->FindPage("P2");
    auto* numeric = static_cast<seriesLink*>(page->FindObject("T", 0, false))->Unlink(false);
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(page->FindObject("T", 0, false), numeric);
    EXPECT_EQ(numeric->GetTypeCode(), 44);
    EXPECT_STREQ(numeric->GetDescriptionText().c_str(), "Totals");
    EXPECT_EQ(numeric->Value(0), 40);
    EXPECT_EQ(numeric->Value(1), 100);
    EXPECT_TRUE(IsMissing(numeric->Value(2)));
    auto* text = static_cast<seriesLink*>(page->FindObject("F", 0, false))->Unlink(false);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTypeCode(), 15);
    EXPECT_STREQ(text->GetText(1).c_str(), "a");
    // The values stay when the old source changes.
    auto* sales = static_cast<series*>(book->FindPage("P1")->FindObject("SALES", 0, false));
    sales->SetValue(0, 1000);
    sales->MarkModified();
    EXPECT_EQ(numeric->Value(1), 100);
}

}  // namespace
