// Brace and percent substitution, arguments and the kinds of names.
#include "command/program/program_variables.h"

#include <gtest/gtest.h>

#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_length.h"

namespace {

// Works on one store of variables whose names are kept in upper case, while the texts under test
// use lower case. The current error and the compatibility mode are shared by the whole process,
// not held by the store, so the fixture resets them around each test.
class ProgramVariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        variables_.SetStringVariable("%X", "abc");
        variables_.SetStringVariable("%Q", "say \"hi\"");
        variables_.SetStringVariable("%A", "x");
        variables_.SetStringVariable("%1", "z");
        variables_.SetControlVariable("!I", 3);
        // A value without a finite decimal form, to show at how many digits a number is cut when
        // it becomes text.
        variables_.SetControlVariable("!F", 1.0 / 3.0);
        // NA counts as a given value: {!n} becomes "NA", while {!u} is an error because !U was
        // declared and not assigned.
        variables_.SetControlVariable("!N", NA);
        // A control variable that was never given a number.
        variables_.DeclareVariable("!U", 0);
    }
    // Also covers a test that ended early with the mode or an error still set.
    void TearDown() override {
        SetSubstitutionCompatibility(false);
        ClearError();
    }

    // The substituted text, or "error N".
    std::string Substitute(const char* text, bool braces, bool compatible) {
        // The mode is switched on for this one pass and off again below, so a row cannot influence
        // the next.
        SetSubstitutionCompatibility(compatible);
        vstring line(text);
        // One pass at a time, so the table can show what each leaves alone. Both passes rewrite
        // the line in place.
        bool ok = braces ? variables_.SubstituteBraces(line) : variables_.SubstitutePercent(line);
        SetSubstitutionCompatibility(false);
        // Has to be read before ClearError wipes it.
        int code = ErrorCode();
        ClearError();
        return ok ? std::string(line.c_str()) : "error " + std::to_string(code);
    }

    ProgramVariables variables_{257};
};

// One pass over one text. The expected text is either the rewritten line or "error N" with the
// code the pass left.
struct SubstitutionCase {
    const char* text;
    bool braces;
    bool compatible;
    const char* expected;
};

// 1/3 to 15 significant digits: Python '%.15g' % (1/3) = '0.333333333333333'.
const SubstitutionCase kCases[] = {
    {"show {%x}", true, false, "show abc"},
    {"series y{!i} = 1", true, false, "series y3 = 1"},
    {"{!f}", true, false, "0.333333333333333"},
    {"{!n}", true, false, "NA"},
    {"a{%unset}b", true, false, "ab"},
    {"{ %x }", true, false, "abc"},
    {"{!unset}", true, false, "error 6"},
    {"{!u}", true, false, "error 6"},
    {"{plain}", true, false, "error 166"},
    {"show {%x", true, false, "error 103"},
    {"\"{%x}\" {%x}", true, false, "\"{%x}\" abc"},
    {"\"{%x}\" {%x}", true, true, "\"abc\" abc"},
    // Nested braces resolve from the inside; the outer group resolves by
    // the repetition of compatibility mode.
    {"{%{%a}}", true, true, "abc"},
    {"show %x", false, false, "show \"abc\""},
    {"show %x", false, true, "show abc"},
    {"show %q", false, false, "show \"say \"\"hi\"\"\""},
    {"show !i+1", false, false, "show 3+1"},
    {"%1abc", false, false, "\"z\"abc"},
    {"\"%x\" %x", false, false, "\"%x\" \"abc\""},
    // A mark that names no variable stays as typed, letters included: file
    // names and URL escapes pass through untouched.
    {"show %unset", false, false, "show %unset"},
    {"show %unset here", false, true, "show  here"},
    {"show !u", false, false, "show !u"},
    {"wfopen http://host/a%20b%2fMixed.wf1", false, false, "wfopen http://host/a%20b%2fMixed.wf1"},
};

// Outside compatibility mode the percent pass puts a string value in quotes and doubles the quotes
// inside it, so %q becomes "say ""hi""", while numbers go in bare. Quoted text is left alone by
// both passes unless braces run in compatibility mode. In "%1abc" the name ends after the digit.
TEST_F(ProgramVariablesTest, SubstitutionOfBracesAndPercentNames) {
    for (const SubstitutionCase& c : kCases)
        EXPECT_EQ(Substitute(c.text, c.braces, c.compatible), c.expected)
            << c.text << (c.braces ? " (braces)" : " (percent)") << (c.compatible ? " compatible" : "");
}

TEST_F(ProgramVariablesTest, ALongLineIsSubstitutedWhole) {
    // A megabyte of groups, each with a name in braces and a bare one.
    std::string text, expected;
    // Both strings grow by nine characters a round, which makes about 116,500 groups.
    while (text.size() < (1u << 20)) {
        text += "y{!i} %x ";
        expected += "y3 \"abc\" ";
    }
    vstring line(text.c_str());
    // This pass fills {!i} and leaves the bare %x, which the next pass replaces in the same line.
    ASSERT_TRUE(variables_.SubstituteBraces(line));
    ASSERT_TRUE(variables_.SubstitutePercent(line));
    EXPECT_EQ(std::string(line.c_str()), expected);
}

// The limit of 16 is passed by the results, not by the given texts. Three copies of the eight
// characters of %Q make 24, and three quoted "abc" with two blanks make 17, one too many.
TEST_F(ProgramVariablesTest, ASubstitutionPastTheLengthLimitLeavesTheText) {
    // The limit is shared by the process; the call returns the old one so that it can be put back.
    const size_t saved = SetTextLengthLimit(16);
    vstring braces("{%q}{%q}{%q}");
    vstring percent("%x %x %x");
    EXPECT_FALSE(variables_.SubstituteBraces(braces));
    EXPECT_EQ(ErrorCode(), kErrorStringTooLong);
    // Otherwise the check after the percent pass could be met by the error of the brace pass.
    ClearError();
    EXPECT_FALSE(variables_.SubstitutePercent(percent));
    EXPECT_EQ(ErrorCode(), kErrorStringTooLong);
    // Reached even when a check above fails, because those are EXPECT and not ASSERT.
    SetTextLengthLimit(saved);
    // A pass that fails must not leave a half-replaced line: the text is the one that was given.
    EXPECT_STREQ(braces.c_str(), "{%q}{%q}{%q}");
    EXPECT_STREQ(percent.c_str(), "%x %x %x");
}

TEST_F(ProgramVariablesTest, ArgumentsAreWordsWithQuotedWordsKeptWhole) {
    // A store of its own, since the %1 of the fixture would mix with the arguments.
    ProgramVariables run(257);
    // The two blanks before D separate once; they do not make an empty argument.
    run.SetArguments("a \"b c\"  D");
    auto text = [&run](const char* name) {
        ProgramVariable* v = run.FindVariable(name);
        return v && v->TextValue() ? std::string(v->TextValue()->c_str()) : std::string("<none>");
    };
    EXPECT_EQ(text("%0"), "a");
    // The quotes belong to the value, so the word can be put into a command line again and stay
    // one word.
    EXPECT_EQ(text("%1"), "\"b c\"");
    EXPECT_EQ(text("%2"), "D");
    EXPECT_EQ(text("%3"), "<none>");
}

// One mark in front decides the kind, even before a digit as in "!1x". A further mark or a brace
// group inside makes the name one that must be substituted first, and a plain word stays undecided
// without being an error.
TEST_F(ProgramVariablesTest, KindsOfNames) {
    struct KindCase {
        const char* name;
        int kind;
    };
    const KindCase kinds[] = {
        {"!ok", kKindControlVariable}, {"%ok", kKindStringVariable}, {"!1x", kKindControlVariable},
        {"!a!b", kKindReplacementName}, {"x{%a}", kKindReplacementName}, {"x%a", kKindReplacementName},
        {"plain", kKindUndecidedName}, {"12", kKindNumericText},
    };
    for (const KindCase& c : kinds) {
        ProgramVariable record;
        // The record is given the normalised name, as the lookup tables hold it.
        record.name = NormaliseVariableName(c.name);
        EXPECT_EQ(variables_.ClassifyVariableName(record), c.kind) << c.name;
        EXPECT_EQ(ErrorCode(), 0) << c.name;
    }
}

// Names are found whatever their case, but for a record named after a text literal the case is
// part of the text: "ab" and "AB" must stay two records, or one literal would take the value of
// the other.
TEST_F(ProgramVariablesTest, NamesThatDifferInCaseAreOneRecordButLiteralsKeepCase) {
    ProgramVariableTable table(257);
    ProgramVariable* lower = table.Create("abc", 0);
    EXPECT_EQ(table.FindName("ABC"), lower);
    ProgramVariable* a = table.Create("SLITERAL*ab*", kKindStringLiteral);
    ProgramVariable* b = table.Create("SLITERAL*AB*", kKindStringLiteral);
    EXPECT_NE(a, b);
    EXPECT_EQ(table.FindName("SLITERAL*ab*"), a);
}

// The second table decides what a routine sees. With one, the variables of the program are out of
// reach; with a null pointer they are still found behind the parameters. The frames hold the
// addresses of these local tables, so each push is undone before the test ends.
TEST_F(ProgramVariablesTest, ALocalFrameHidesTheProgramsVariables) {
    ProgramVariableTable parameters(1), routine(1);
    variables_.PushFrame(&parameters, &routine);
    EXPECT_EQ(variables_.FindVariable("%X"), nullptr);
    // A string variable that is not found substitutes as empty text, not as an error, so the
    // hidden %X gives "".
    EXPECT_EQ(Substitute("{%x}", true, false), "");
    variables_.PopFrame();
    variables_.PushFrame(&parameters, nullptr);
    EXPECT_NE(variables_.FindVariable("%X"), nullptr);
    variables_.PopFrame();
}

// What a loop line and a name with brace groups give on a second pass,
// after the change between the passes: a kept answer must follow every
// value and record it read.
struct KeptSubstitutionCase {
    const char* label;
    const char* text;
    // A name (the lookup name of a record of that name) or a line.
    bool name;
    // A plain function pointer: the lambdas capture nothing and receive the store to change as
    // their argument.
    void (*change)(ProgramVariables& variables);
    const char* first;
    const char* second;
};

// In the line rows !t stands outside braces, so the brace pass leaves it. The name rows expect
// upper case, because a lookup name is normalised after substitution: {%a}{!i} with "x" and 3
// gives X3.
const KeptSubstitutionCase kKeptCases[] = {
    {"nothing changes", "{%x} = {!i} + !t", false, [](ProgramVariables&) {}, "abc = 3 + !t", "abc = 3 + !t"},
    {"a string value changes", "{%x} = {!i} + !t", false,
     [](ProgramVariables& v) { v.SetStringVariable("%X", "def"); }, "abc = 3 + !t", "def = 3 + !t"},
    {"a number changes", "{%x} = {!i} + !t", false, [](ProgramVariables& v) { v.SetControlVariable("!I", 4); },
     "abc = 3 + !t", "abc = 4 + !t"},
    {"a number becomes NA", "{%x} = {!i} + !t", false, [](ProgramVariables& v) { v.SetControlVariable("!I", NA); },
     "abc = 3 + !t", "abc = NA + !t"},
    {"an unset variable is made", "a{%new}b = 1", false,
     [](ProgramVariables& v) { v.SetStringVariable("%NEW", "q"); }, "ab = 1", "aqb = 1"},
    {"a name's string and number change", "{%a}{!i}", true,
     [](ProgramVariables& v) {
         v.SetStringVariable("%A", "y");
         v.SetControlVariable("!I", 12);
     },
     "X3", "Y12"},
    {"a name becomes a number", "{%a}", true, [](ProgramVariables& v) { v.SetStringVariable("%A", "12"); }, "X",
     "12 numeric"},
    // The percent pass then puts %X in quoted.
    {"a name's value holds a mark", "{%a}", true, [](ProgramVariables& v) { v.SetStringVariable("%A", "%x"); }, "X",
     "\"ABC\""},
};

TEST_F(ProgramVariablesTest, KeptSubstitutionsFollowTheVariablesTheyRead) {
    for (const KeptSubstitutionCase& row : kKeptCases) {
        // Gives the fixture's variables their first values again after the change of the row
        // before. It does not remove %NEW, which one row creates, so no later row may count on
        // that name being unset.
        SetUp();
        ProgramVariable* symbol = row.name ? variables_.DeclareVariable(row.text, 0) : nullptr;
        const vstring text(row.text);
        vstring scratch;
        // The same key twice: the second pass may answer from what the
        // first kept.
        auto pass = [&]() -> std::string {
            // The address of the row is the key of the kept answer; it is the same in both passes,
            // as is the text.
            if (!row.name) return variables_.SubstituteLineBraces(&row, text, scratch).c_str();
            bool numeric = false, legal = false;
            // A null result means the name could not be formed, and the current error tells why.
            const vstring* lookup = variables_.SubstitutedLookupName(*symbol, &numeric, &legal);
            if (!lookup) return "error " + std::to_string(ErrorCode());
            return std::string(lookup->c_str()) + (numeric ? " numeric" : "");
        };
        EXPECT_EQ(pass(), row.first) << row.label;
        row.change(variables_);
        EXPECT_EQ(pass(), row.second) << row.label;
        EXPECT_FALSE(ErrorPending()) << row.label;
        ClearError();
    }
}

// The key and the text stay the same while the frames change, so an answer kept from outside the
// call must not be given inside it, nor the other way round. The last check catches "p" surviving
// the return.
TEST_F(ProgramVariablesTest, AKeptLineFollowsTheFramesOfACall) {
    const vstring text("{%x}");
    vstring scratch;
    EXPECT_STREQ(variables_.SubstituteLineBraces(&text, text, scratch).c_str(), "abc");
    ProgramVariableTable parameters(1);
    // The parameter has the same name as the variable of the program and hides it while the frame
    // is open.
    parameters.Create("%X", kKindStringVariable)->TextValue()->Assign("p");
    variables_.PushFrame(&parameters, nullptr);
    EXPECT_STREQ(variables_.SubstituteLineBraces(&text, text, scratch).c_str(), "p");
    variables_.PopFrame();
    EXPECT_STREQ(variables_.SubstituteLineBraces(&text, text, scratch).c_str(), "abc");
}

}  // namespace
