// Value maps: reading value texts, numeric and text lookups, APPEND with
// its errors and overlaps, labels back to values, sorting, the summary
// view, and series that name a map.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "data/valmaps/valmap.h"
#include "support/series_test_page.h"

namespace {

constexpr double kInf = kValInfinity;

std::string LabelOf(const ValMap& map, int index) { return index < 0 ? "<none>" : map.Entry(index).label.c_str(); }

std::string LookupLabel(const ValMap& map, double value) { return LabelOf(map, map.Lookup(value)); }

// The lines of a text object, without their line ends.
std::vector<std::string> Lines(const TextObject& text) {
    std::vector<std::string> lines;
    std::string all = text.Text();
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find("\r\n", start);
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(ValMap, ValueSpecificationsGiveTheirBoundsAndKinds) {
    struct Case {
        const char* text;
        double low, high;
        int kind;
    } const cases[] = {
        {"5", 5, 5, kValSingle},
        {" -2.5e1 ", -25, -25, kValSingle},
        {"inf", kInf, kInf, kValSingle},
        {"[0,10]", 0, 10, kValClosed},
        {"[0,10)", 0, 10, kValClosedOpen},
        {"(0,10]", 0, 10, kValOpenClosed},
        {"(0, 10)", 0, 10, kValOpen},
        // Descending bounds are exchanged together with their brackets.
        {"[10,0]", 0, 10, kValClosed},
        {"[10,0)", 0, 10, kValOpenClosed},
        // Infinite bounds are open whatever the bracket says.
        {"[-INF,0]", -kInf, 0, kValOpenClosed},
        {"(-inf,0)", -kInf, 0, kValOpen},
        {"[3,3]", 3, 3, kValSingle},
        // Equal bounds that are not both closed hold no number: a text
        // entry that keeps its bounds.
        {"(3,3]", 3, 3, kValText},
        {"abc", kValNoValue, kValNoValue, kValText},
        {"NA", kValNoValue, kValNoValue, kValText},
        {"[a,3]", kValNoValue, kValNoValue, kValText},
        {"[1,2", kValNoValue, kValNoValue, kValText},
        {"0x10", kValNoValue, kValNoValue, kValText},
        {"nan", kValNoValue, kValNoValue, kValText},
    };
    for (const Case& c : cases) {
        double low = 0, high = 0;
        int kind = 0;
        ParseValueSpec(c.text, &low, &high, &kind);
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(DoubleBits(low), DoubleBits(c.low)) << c.text;
        EXPECT_EQ(DoubleBits(high), DoubleBits(c.high)) << c.text;
    }
}

TEST(ValMap, ANewMapKnowsOnlyTheBlankTextAndTheMissingValue) {
    ValMap map;
    ASSERT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Lookup(NA), 1);
    EXPECT_EQ(LabelOf(map, 1), "NA");
    EXPECT_EQ(map.LookupText("   "), 0);
    EXPECT_EQ(LabelOf(map, 0), "");
    EXPECT_EQ(map.Lookup(0), -1);
    EXPECT_EQ(map.LookupText("NA"), -1);
    EXPECT_TRUE(map.HasOnlySingleValues());
    EXPECT_TRUE(map.HasNoNumericValues());
}

TEST(ValMap, NumericLookupsHonourTheEndsOfIntervals) {
    ValMap map;
    map.Append("[0,10) a (10,20] b 25 c (-INF,-5) d \"[30,40]\" e abc f", false, false);
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(map.Count(), 8);
    struct Case {
        double value;
        const char* label;
    } const cases[] = {
        {0, "a"},     {9.99, "a"},    {10, "<none>"}, {10.0001, "b"}, {20, "b"},     {20.5, "<none>"},
        {25, "c"},    {-6, "d"},      {-1e200, "d"},  {-5, "<none>"}, {-4, "<none>"}, {30, "e"},
        {40, "e"},    {41, "<none>"}, {NA, "NA"},
    };
    for (const Case& c : cases) EXPECT_EQ(LookupLabel(map, c.value), c.label) << c.value;
    // The text entry answers only text lookups.
    EXPECT_EQ(LabelOf(map, map.LookupText("abc")), "f");
}

// Numeric lookups of single values go through a hash table of them while
// the entries are strictly ordered; asked for the search position, the
// lookup always searches. Both must answer alike on every kind of map,
// including entries read from a damaged file (overlapping or out of order,
// added here without the overlap test) where only the search may answer.
TEST(ValMap, SingleValueLookupsAnswerAsTheSearchDoes) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;  // value text, label
        std::vector<std::pair<double, const char*>> expected;
    } const cases[] = {
        {"singles", {{"3", "c"}, {"1", "a"}, {"2", "b"}, {"-0", "zero"}, {"1e300", "huge"}},
         {{1, "a"}, {2, "b"}, {3, "c"}, {0, "zero"}, {-0.0, "zero"}, {1e300, "huge"}, {1.5, "<none>"}, {4, "<none>"}}},
        {"singles and intervals",
         {{"[0,10)", "low"}, {"10", "ten"}, {"(10,20]", "mid"}, {"25", "q"}, {"(-INF,-5)", "neg"}},
         {{0, "low"}, {9.5, "low"}, {10, "ten"}, {10.5, "mid"}, {20, "mid"}, {25, "q"}, {-7, "neg"}, {-5, "<none>"},
          {22, "<none>"}}},
        {"fractions and intervals", {{"0.5", "half"}, {"[1,2]", "one-two"}, {"2.25", "x"}, {"(3,4)", "y"}},
         {{0.5, "half"}, {2.25, "x"}, {1.5, "one-two"}, {3.5, "y"}, {0.75, "<none>"}, {3, "<none>"}}},
        {"negative codes", {{"-3", "m3"}, {"-1", "m1"}, {"4", "p4"}},
         {{-3, "m3"}, {-1, "m1"}, {4, "p4"}, {-2, "<none>"}, {-3.5, "<none>"}, {-1.5, "<none>"}, {5, "<none>"}}},
        {"touching open ends", {{"(0,1)", "a"}, {"1", "one"}, {"(1,2)", "b"}, {"2", "two"}},
         {{1, "one"}, {0.5, "a"}, {1.5, "b"}, {2, "two"}, {0, "<none>"}}},
        // Entries that share values (as a damaged file may hold them): the
        // table keeps out of the way.
        {"overlapping", {{"[0,10]", "wide"}, {"5", "five"}, {"7", "seven"}, {"[6,8]", "inner"}}, {}},
        {"repeated value", {{"4", "first"}, {"4", "second"}, {"9", "nine"}}, {{9, "nine"}}},
        {"empty interval", {{"3", "three"}, {"[5,5)", "none"}, {"8", "eight"}}, {{3, "three"}, {8, "eight"}}},
    };
    for (const Case& c : cases) {
        ValMap map;
        for (const auto& [value, label] : c.entries) {
            ValLabel entry;
            entry.valueText = value;
            entry.label = label;
            ParseValueSpec(value, &entry.low, &entry.high, &entry.kind);
            map.AddEntry(entry);
        }
        map.Reindex();
        for (const auto& [value, label] : c.expected) EXPECT_EQ(LookupLabel(map, value), label) << c.name << " " << value;
        for (double value = -12; value <= 30; value += 0.25) {
            int position = 0;
            EXPECT_EQ(map.Lookup(value), map.Lookup(value, &position)) << c.name << " " << value;
        }
        for (const auto& [text, label] : c.entries) {
            double value = 0;
            if (!ParseValueText(text, &value)) continue;
            int position = 0;
            EXPECT_EQ(map.Lookup(value), map.Lookup(value, &position)) << c.name << " " << text;
        }
    }
}

TEST(ValMap, AppendRefusesBlankLabelsAndExistingValuesUnlessReplacing) {
    ValMap map;
    map.Append("1 ONE 2 TWO", false, false);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(LookupLabel(map, 1), "ONE");
    EXPECT_EQ(LookupLabel(map, 2), "TWO");

    // The pairs before the failing one stay.
    map.Append("3 three 1 uno", false, false);
    EXPECT_EQ(ErrorCode(), kErrorLabelExists);
    EXPECT_STREQ(CurrentError().detail.c_str(), "1");
    ClearError();
    EXPECT_EQ(LookupLabel(map, 3), "three");
    EXPECT_EQ(LookupLabel(map, 1), "ONE");

    map.Append("1 uno", true, false);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(LookupLabel(map, 1), "uno");
    EXPECT_EQ(map.Count(), 5);

    map.Append("4", false, false);
    EXPECT_EQ(ErrorCode(), kErrorLabelBlank);
    ClearError();
    EXPECT_EQ(map.Lookup(4), -1);

    // The blank text exists from the start: it takes a label only with R.
    map.Append("\"\" none", false, false);
    EXPECT_EQ(ErrorCode(), kErrorLabelExists);
    EXPECT_STREQ(CurrentError().detail.c_str(), "<blank>");
    ClearError();
    map.Append("\"\" \"no answer\"", true, false);
    EXPECT_EQ(LabelOf(map, map.LookupText("")), "no answer");
}

TEST(ValMap, AnOverlappingEntryIsKeptButTakesNoPartInNumericLookups) {
    ValMap map;
    map.Append("[0,10] low [5,15] mid [10,20) touching [20,30] high", false, false);
    ASSERT_FALSE(ErrorPending());
    EXPECT_TRUE(map.Entry(2).IsNumeric());
    EXPECT_EQ(map.Entry(3).kind, kValClosed | kValText);  // [5,15] overlaps [0,10]
    EXPECT_EQ(map.Entry(4).kind, kValClosedOpen | kValText);  // 10 lies in [0,10]
    // [10,20) ends open, so it does not reach the 20 of [20,30].
    EXPECT_TRUE(map.Entry(5).IsNumeric());
    EXPECT_EQ(LookupLabel(map, 12), "<none>");
    EXPECT_EQ(LookupLabel(map, 5), "low");
    EXPECT_EQ(LookupLabel(map, 20), "high");
    // As a text value it is still found.
    EXPECT_EQ(LabelOf(map, map.LookupText("[5,15]")), "mid");

    // Touching half-open intervals do not overlap, also at zero.
    ValLabel a, b;
    ParseValueSpec("[-1,0)", &a.low, &a.high, &a.kind);
    ParseValueSpec("[0,1]", &b.low, &b.high, &b.kind);
    EXPECT_FALSE(a.Overlaps(b));
    EXPECT_FALSE(b.Overlaps(a));
    ParseValueSpec("[-1,0]", &a.low, &a.high, &a.kind);
    EXPECT_TRUE(a.Overlaps(b));
}

TEST(ValMap, TextLookupsIgnoreCaseButPreferTheExactText) {
    ValMap map;
    map.Append("abc lower ABC upper Xyz other", false, false);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(LabelOf(map, map.LookupText("abc")), "lower");
    EXPECT_EQ(LabelOf(map, map.LookupText("ABC")), "upper");
    EXPECT_EQ(LabelOf(map, map.LookupText("  xYZ ")), "other");
    const std::string either = LabelOf(map, map.LookupText("aBc"));
    EXPECT_TRUE(either == "lower" || either == "upper") << either;
    EXPECT_EQ(map.LookupText("abcd"), -1);
    // Windows-1252 letters fold too; an accent makes another key.
    map.Append("\xE9t\xE9 summer ete plain", false, false);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(LabelOf(map, map.LookupText("\xC9T\xC9")), "summer");
    EXPECT_EQ(LabelOf(map, map.LookupText("ETE")), "plain");
    EXPECT_EQ(map.LookupText("\xE9te"), -1);
    // Numeric entries are found by their value text too.
    map.Append("7 seven", false, false);
    EXPECT_EQ(LabelOf(map, map.LookupText("7")), "seven");
}

TEST(ValMap, LabelsTurnBackIntoTheirValuesOnlyWhenUnique) {
    ValMap map;
    map.Append("1 one 2 two 3 two [4,5] range abc text", false, false);
    ASSERT_FALSE(ErrorPending());
    double value = 0;
    EXPECT_TRUE(map.LabelToNumber("one", &value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(map.LabelToNumber("two", &value));  // two entries
    EXPECT_TRUE(IsMissing(value));
    EXPECT_FALSE(map.LabelToNumber("range", &value));  // an interval
    EXPECT_FALSE(map.LabelToNumber("text", &value));  // a text entry
    EXPECT_FALSE(map.LabelToNumber("ONE", &value));   // labels compare exactly
    vstring text;
    EXPECT_TRUE(map.LabelToText("text", text));
    EXPECT_STREQ(text.c_str(), "abc");
    EXPECT_TRUE(map.LabelToText("range", text));
    EXPECT_STREQ(text.c_str(), "[4,5]");
    EXPECT_FALSE(map.LabelToText("two", text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(map.FindUniqueLabel("text", false), map.LookupText("abc"));
    EXPECT_EQ(map.FindUniqueLabel("text", true), -1);
}

TEST(ValMap, SortingReordersTheUserEntriesAndLookupsFollow) {
    ValMap map;
    map.Append("b zulu 10 alpha [0,5) mike a yankee", false, false);
    ASSERT_FALSE(ErrorPending());
    struct Case {
        int order;
        std::vector<std::string> values;
    } const cases[] = {
        {0, {"[0,5)", "10", "a", "b"}},
        // By the collation: punctuation before digits before letters.
        {1, {"[0,5)", "10", "a", "b"}},
        {2, {"10", "[0,5)", "a", "b"}},
    };
    for (const Case& c : cases) {
        map.SortEntries(c.order);
        std::vector<std::string> values;
        for (int i = 2; i < map.Count(); ++i) values.push_back(map.Entry(i).valueText.c_str());
        EXPECT_EQ(values, c.values) << c.order;
        EXPECT_EQ(LookupLabel(map, 3), "mike") << c.order;
        EXPECT_EQ(LabelOf(map, map.LookupText("b")), "zulu") << c.order;
    }
    EXPECT_EQ(std::string(map.Entry(0).label.c_str()), "");
    EXPECT_EQ(std::string(map.Entry(1).label.c_str()), "NA");
}

TEST(ValMap, TheSummaryCountsValuesIntervalsAndLabels) {
    SeriesTestPage page(3);
    auto* map = new ValMap();
    ASSERT_EQ(map->Rename("GENDER", 1, 1), 1);
    std::unique_ptr<TextObject> fresh(map->MakeSummaryText());
    const std::vector<std::string> lines = Lines(*fresh);
    const std::vector<std::string> expected = {
        "Summary of GENDER",
        std::string(52, '='),
        "2 values are mapped into 2 unique labels.",
        "This includes the text value <blank> and the numeric value <NA>.",
        "",
        "",
        "Numeric Value Map",
        std::string(52, '='),
        "1 values are mapped into 1 unique labels.",
        "Numeric Value to Label map is one-to-one.",
        "",
        "",
        "Text Value Map",
        std::string(52, '='),
        "1 values are mapped into 1 unique labels.",
        "Text Value to Label map is one-to-one.",
    };
    EXPECT_EQ(lines, expected);

    map->Append("1 male 2 female [3,9] other 0 female f female", false, false);
    std::unique_ptr<TextObject> filled(map->MakeSummaryText());
    const std::vector<std::string> after = Lines(*filled);
    ASSERT_EQ(after.size(), expected.size());
    EXPECT_EQ(after[2], "7 values are mapped into 5 unique labels.");
    EXPECT_EQ(after[8], "4 values and 1 interval are mapped into 4 unique labels.");
    EXPECT_EQ(after[9], "Numeric Value to Label map is many-to-one.");
    EXPECT_EQ(after[14], "6 values are mapped into 4 unique labels.");
    EXPECT_EQ(after[15], "Text Value to Label map is many-to-one.");
}

TEST(ValMap, SeriesShowTheirValuesThroughTheMapTheyName) {
    SeriesTestPage page(4);
    auto* x = new series("X", 1, 1, kSeriesStored);
    for (int i = 0; i < 3; ++i) x->SetValue(i, i + 1);
    auto* a = new seriesAlpha(5, "A", 1, 1);
    a->SetText(0, "m", 1);
    a->SetText(1, "f", 1);
    a->SetText(2, "x", 1);

    // An unknown map is shown at once and the name waits.
    EXPECT_EQ(x->SetValueMap("  sex ", 1), 1);
    EXPECT_FALSE(ErrorPending());
    EXPECT_STREQ(x->ValueMapName().c_str(), "SEX");
    EXPECT_EQ(x->GetValueMap(), nullptr);
    EXPECT_EQ(std::stod(x->GetMappedText(0).c_str()), 1);

    auto* map = new ValMap();
    map->Append("1 male 2 female m Man f Woman", false, false);
    ASSERT_EQ(map->Rename("SEX", 1, 1), 1);
    // The map joining the page under the name binds the series naming it.
    EXPECT_EQ(x->GetValueMap(), map);
    EXPECT_EQ(a->SetValueMap("sex", 1), 0);
    EXPECT_EQ(a->GetValueMap(), map);
    EXPECT_EQ(map->UsageKinds({x}), 1);
    EXPECT_EQ(map->UsageKinds({a}), 2);
    EXPECT_EQ(map->UsageKinds({a, x}), 3);

    struct Case {
        series* shown;
        int obs;
        const char* text;
        int mapped;
    } const cases[] = {
        {x, 0, "male", 1}, {x, 1, "female", 1}, {x, 2, "", 0}, {x, 3, "NA", 1},
        {a, 0, "Man", 1}, {a, 1, "Woman", 1}, {a, 2, "x", 0}, {a, 3, "", 1},
    };
    for (const Case& c : cases) {
        int mapped = -1;
        vstring text = GetObservationText(*c.shown, &mapped, c.obs, 0, kTransformValueMap, DisplayFormat());
        // An unmapped number shows under the format: only its value counts.
        if (!c.mapped && !c.shown->IsTextValued()) EXPECT_EQ(std::stod(text.c_str()), 3) << c.obs;
        else EXPECT_STREQ(text.c_str(), c.text) << c.shown->GetNameChars() << c.obs;
        EXPECT_EQ(mapped, c.mapped) << c.shown->GetNameChars() << c.obs;
    }

    // A typed label stands for its value.
    SetObservationText(*x, "female", 2, 0, kTransformValueMap, x->cellFormat);
    EXPECT_EQ(x->Value(2), 2);
    SetObservationText(*a, "Man", 2, 0, kTransformValueMap, a->cellFormat);
    EXPECT_STREQ(a->GetText(2).c_str(), "m");

    // Renamed, the map no longer is the one the series name.
    ASSERT_EQ(map->Rename("GENDER", 1, 1), 1);
    EXPECT_EQ(x->GetValueMap(), nullptr);
    ASSERT_EQ(map->Rename("SEX", 1, 1), 1);
    EXPECT_EQ(x->GetValueMap(), map);

    // A deleted map leaves no pointer behind; the name stays.
    map->RemoveFromWorkfile();
    delete map;
    EXPECT_EQ(x->GetValueMap(), nullptr);
    EXPECT_EQ(a->GetValueMap(), nullptr);
    EXPECT_STREQ(x->ValueMapName().c_str(), "SEX");
    EXPECT_EQ(std::stod(x->GetMappedText(0).c_str()), 1);

    // A rename of the series tries its map again.
    auto* again = new ValMap();
    again->Append("1 one", false, false);
    ASSERT_EQ(again->Rename("OTHER", 1, 1), 1);
    ASSERT_EQ(again->Rename("SEX", 1, 1), 1);
    ASSERT_EQ(x->GetValueMap(), again);
    x->DetachValueMap();
    ASSERT_EQ(x->Rename("X2", 1, 1), 1);
    EXPECT_EQ(x->GetValueMap(), again);
    EXPECT_STREQ(x->GetMappedText(0).c_str(), "one");
}

TEST(ValMap, TheMapProcedureAttachesByCommandWord) {
    SeriesTestPage page(2);
    auto* x = new series("X", 1, 1, kSeriesStored);
    auto* map = new ValMap();
    ASSERT_EQ(map->Rename("M1", 1, 1), 1);
    for (const char* word : {"MAP", "valmap"}) {
        x->SetValueMap("", 1);
        EXPECT_EQ(x->GetValueMap(), nullptr);
        std::unique_ptr<viewObject> view(x->RunCommand(word, OptionList(), vstring("m1")));
        EXPECT_FALSE(ErrorPending()) << word;
        EXPECT_EQ(x->GetValueMap(), map) << word;
    }
    // The map's own words: APPEND with the option R replaces.
    OptionList replace;
    replace.Add("R");
    std::unique_ptr<viewObject> table(map->RunCommand("ADD", OptionList(), vstring("0 zero")));
    std::unique_ptr<viewObject> again(map->RunCommand("APPEND", replace, vstring("0 nil")));
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(LookupLabel(*map, 0), "nil");
    std::unique_ptr<viewObject> stats(map->RunCommand("STATS", OptionList(), vstring()));
    ASSERT_NE(dynamic_cast<TextObject*>(stats.get()), nullptr);
    EXPECT_EQ(Lines(*static_cast<TextObject*>(stats.get()))[0], "Summary of M1");
}

}  // namespace

namespace {

// The codes MAKEMAP gives the texts: the labels of the map's user entries
// in entry order, each with its value.
std::vector<std::pair<std::string, double>> Codes(const ValMap& map) {
    std::vector<std::pair<std::string, double>> codes;
    for (int i = 2; i < map.Count(); ++i) codes.emplace_back(map.Entry(i).label.c_str(), map.Entry(i).low);
    return codes;
}

TEST(ValMap, MadeFromTextsNumbersEachDistinctText) {
    using Codes_ = std::vector<std::pair<std::string, double>>;
    struct Case {
        std::vector<const char*> texts;
        bool alphabetical;
        Codes_ expected;
    } const cases[] = {
        {{"B", "A", "B", "C"}, true, {{"A", 1}, {"B", 2}, {"C", 3}}},
        // The bytes decide, case-sensitive: every upper-case letter comes
        // before every lower-case one.
        //   python3 -c "print(sorted(['B', 'A', 'b', 'C']))"
        {{"B", "A", "b", "C"}, true, {{"A", 1}, {"B", 2}, {"C", 3}, {"b", 4}}},
        {{"B", "A", "B", "C"}, false, {{"B", 1}, {"A", 2}, {"C", 3}}},
        // Two texts are numbered from 0; the empty text gets no entry.
        {{"YES", "NO", "", "NO"}, true, {{"NO", 0}, {"YES", 1}}},
        // Bytes compared as signed characters: a first byte of 128 or more
        // (Windows-1252 e acute) before everything, then upper case, then
        // lower case; a prefix comes first.
        //   python3 -c "print(sorted([b'b', b'B', b'ab', b'a', b'\xe9t\xe9', b'f'],
        //                      key=lambda s: [c - 256 if c > 127 else c for c in s]))"
        {{"b", "B", "ab", "a", "\xE9t\xE9", "f"}, true,
         {{"\xE9t\xE9", 1}, {"B", 2}, {"a", 3}, {"ab", 4}, {"b", 5}, {"f", 6}}},
    };
    for (const Case& c : cases) {
        SeriesTestPage page(static_cast<int>(c.texts.size()));
        seriesAlpha a(1);
        for (size_t i = 0; i < c.texts.size(); ++i) a.SetText(static_cast<int>(i), c.texts[i], 1);
        ValMap map;
        ASSERT_TRUE(map.MakeFromAlpha(a, c.alphabetical, 1000));
        EXPECT_EQ(Codes(map), c.expected) << c.texts[0] << c.alphabetical;
        EXPECT_TRUE(map.HasOnlySingleValues());
    }
    SeriesTestPage page(3);
    seriesAlpha empty(1);
    ValMap map;
    EXPECT_FALSE(map.MakeFromAlpha(empty, true, 1000));
    EXPECT_EQ(ErrorCode(), kErrorAlphaNoData);
    ClearError();
    EXPECT_EQ(map.Count(), 2);
}

TEST(ValMap, MakeMapMakesTheCodedSeriesAndItsMap) {
    SeriesTestPage page(5);
    auto* a = new seriesAlpha(1, "TEXTSERIES", 1, 1);
    const char* const texts[] = {"NA", "b", "", "a", "b"};
    for (int i = 0; i < 5; ++i) a->SetText(i, texts[i], 1);
    vstring seriesName, mapName;
    a->DefaultMakeMapNames(seriesName, mapName);
    EXPECT_STREQ(seriesName.c_str(), "textseries_ser");
    EXPECT_STREQ(mapName.c_str(), "textseries_map");

    int code = kAlphaViewMakeMap;
    EXPECT_EQ(a->RunProc(&code, OptionList(), vstring("codes")), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
    EXPECT_EQ(page.Store().Find("CODES"), nullptr);

    OptionList appearance;
    appearance.Add("n");
    EXPECT_EQ(a->RunProc(&code, appearance, vstring("codes labels")), nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* codes = dynamic_cast<series*>(page.Store().Find("CODES"));
    auto* map = dynamic_cast<ValMap*>(page.Store().Find("LABELS"));
    ASSERT_NE(codes, nullptr);
    ASSERT_NE(map, nullptr);
    // The text "NA" is coded like any other; the empty text stays NA.
    const double expected[] = {1, 2, NA, 3, 2};
    for (int i = 0; i < 5; ++i) {
        if (IsMissing(expected[i])) EXPECT_TRUE(IsMissing(codes->Value(i))) << i;
        else EXPECT_EQ(codes->Value(i), expected[i]) << i;
    }
    EXPECT_EQ(codes->GetValueMap(), map);
    EXPECT_STREQ(codes->GetMappedText(3).c_str(), "a");

    // Taken names leave nothing behind.
    EXPECT_EQ(a->RunProc(&code, OptionList(), vstring("fresh labels")), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorExists);
    ClearError();
    EXPECT_EQ(page.Store().Find("FRESH"), nullptr);
}

}  // namespace
