// Display format words: parsing of format text, numbers, dates and times by
// a word, reading values back, and the parts of a cell format.
#include "core/numbers/display_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "core/numbers/data_text_access.h"
#include "core/numbers/date_pictures.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "support/scoped_hook.h"

namespace {

// Exercises the 16-bit word that describes how a value is displayed: bits 4 to 7 choose the mode
// and bits 0 to 3 the digits or layout, while higher bits add options such as separators or
// day-first order. Tables of words and values drive parsing, formatting and reading back. For
// dates, the DateDisplay fixture installs hooks that return the chosen picture as the text, so the
// tests compare layouts and not calendar results. The last test covers CellFormat, which holds
// several such words.
struct ParseCase {
    const char* text;
    unsigned word;
    int error;
};

TEST(DisplayFormatParse, NumberTexts) {
    // "et(.4)" becomes 0x5044: mode 4, four digits, 0x1000 for the separators and 0x4000 for the
    // parentheses. Digits stop at 15, the most that four bits hold, so "f.40" gives 0x3F.
    const ParseCase cases[] = {
        {"f.2", 0x32, 0},    {"\"f.2\"", 0x32, 0}, {"et(.4)", 0x5044, 0}, {"g", 0x2F, 0},
        {"c.9", 0x19, 0},    {"p.1", 0x51, 0},    {"f..3", 0x2033, 0},   {"f.2%", 0x8032, 0},
        {"r.3", 0x63, 0},    {"f.40", 0x3F, 0},
    };
    for (const ParseCase& c : cases) {
        ClearError();
        DisplayFormat format;
        // A nonzero start shows that parsing replaces the whole word: "g" must give 0x2F with
        // nothing left of 0x1200.
        format.word = 0x1234;
        format.Parse(c.text);
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
        EXPECT_EQ(format.word, c.word) << c.text;
    }
    ClearError();
}

TEST(DisplayFormatParse, WidthIsRefusedAndLeavesTheWord) {
    ClearError();
    DisplayFormat format;
    format.word = 0x32;
    format.Parse("f12.2");
    EXPECT_EQ(ErrorCode(), kErrorPadWidth);
    EXPECT_EQ(format.word, 0x32);
    ClearError();
}

TEST(DisplayFormatParse, LetterWithoutModeKeepsDigits) {
    ClearError();
    DisplayFormat format;
    // An error does not imply an unchanged word: here the mode bits become 0 and the 3 is stored,
    // whereas a refused width leaves the word as it was.
    format.Parse("i.3");
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Incomplete format specified");
    EXPECT_EQ(format.word, 3);
    ClearError();
}

TEST(DisplayFormatParse, DatePictureGoesToThePictureParser) {
    ClearError();
    // The picture parser keeps bits outside its own fields, so the expected word has to start from
    // the default number format.
    unsigned short expected = DisplayFormat::kDefaultNumber;
    ASSERT_EQ(ParseDateFormatPicture("YYYY[Q]Q", &expected), 1);
    DisplayFormat format;
    format.Parse("YYYY[Q]Q");
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(format.word, expected);
    EXPECT_NE(format.word, DisplayFormat::kDefaultNumber);
}

struct NumberCase {
    double x;
    unsigned word;
    // When set, the decimals in the word no longer apply and the leading blank goes: 0.1 under
    // 0x32 gives "0.1".
    bool full;
    const char* text;
};

TEST(FormatByDisplayFormat, Numbers) {
    // Positive numbers and NA carry a leading blank, while a negative one in parentheses does not.
    // Infinity is shown as NA.
    const NumberCase cases[] = {
        {1234.5678, 0x32, false, " 1234.57"},
        {1234.5678, 0x1032, false, " 1,234.57"},
        {1234.5678, 0x3032, false, " 1.234,57"},
        {-2.5, 0x4031, false, "(2.5)"},
        {0.125, 0x51, false, " 12.5"},
        {0.125, 0x8051, false, " 12.5%"},
        {1234.5678, 0x42, false, " 1.23E+03"},
        {NA, 0x32, false, " NA"},
        {1.0 / 0.0, 25, false, " NA"},
        {0.1, 0x32, true, "0.1"},
    };
    for (const NumberCase& c : cases) {
        DisplayFormat format;
        format.word = static_cast<uint16_t>(c.word);
        EXPECT_STREQ(FormatByDisplayFormat(c.x, format, c.full), c.text) << std::hex << c.word;
    }
}

TEST(FormatByDisplayFormat, NumberThatDoesNotFitShowsHashes) {
    DisplayFormat format;
    format.word = 0x13;  // compact in 3 characters
    // The field shows four hashes, one more than the 3 stored in the word.
    EXPECT_STREQ(FormatByDisplayFormat(123456789.0, format, false), "####");
}

// The date hook writes the picture it is given, so the tests see which
// picture the word chose.
bool WritePicture(int, int, const char* picture, char* buffer, int capacity, bool) {
    std::strncpy(buffer, picture, capacity);
    return true;
}
// The option hooks take no arguments, so tests steer them through these globals.
bool gDayFirst = false;
bool gFrequencyLetters = false;
// SetUp does not reset this one, unlike the two flags above; the period label test assigns it
// before formatting.
int gFrequency = 1;
bool DayFirstOption() { return gDayFirst; }
bool FrequencyOption() { return gFrequencyLetters; }
// A page whose calendar has the frequency gFrequency.
viewObject* gPage = nullptr;
viewObject* CurrentPage() { return gPage; }
int PageFrequency(viewObject*) { return gFrequency; }

class DateDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        DataTextAccess access;
        access.FormatDate = WritePicture;
        access.DayFirst = DayFirstOption;
        access.FrequencyInDateFormat = FrequencyOption;
        // Holding the hooks in optionals lets SetUp build them from filled access records and
        // TearDown choose when they end.
        dates_.emplace(access);
        gPage = new viewObject;
        CurrentPageAccess page;
        page.GetCurrentPage = CurrentPage;
        page.Frequency = PageFrequency;
        page_.emplace(page);
        gDayFirst = false;
        gFrequencyLetters = false;
    }
    void TearDown() override {
        // Both hook objects go before the page is deleted, so CurrentPage is no longer installed
        // by the fixture when its pointer becomes invalid.
        page_.reset();
        dates_.reset();
        delete gPage;
        gPage = nullptr;
    }
    std::optional<ScopedHook<RegisterDataTextAccess, GetDataTextAccess>> dates_;
    std::optional<ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess>> page_;
};

struct DateCase {
    double x;
    unsigned word;
    // Asks for parts of the value that the plain picture would drop, such as the time of day under
    // a date word.
    bool full;
    const char* picture;
};

constexpr double kDay = 731946;             // any day number
// As a fraction of a day, 0.5 is 12:00 and 30.0 / 1440 adds thirty minutes.
constexpr double kHalfPastTwelve = 0.5 + 30.0 / 1440;
// The extra 15.25 seconds make the full form choose a picture with milliseconds.
constexpr double kWithMilliseconds = 0.5 + 30.0 / 1440 + 15.25 / 86400;

TEST_F(DateDisplay, PicturesByModeAndVariant) {
    // In full form a date gains only as much time as its fraction needs: none for a whole day,
    // "hh:MI" for 12:30, seconds for 15 s and milliseconds for 15.25 s. A time word gains the date
    // in the same way, as 0xA3 shows. The bit 0x2000 puts the day first in 0x80, but in 0x83 it
    // only swaps dashes for slashes.
    const DateCase cases[] = {
        {kDay, 0x80, false, "mm/dd/YYYY"},
        {kDay, 0x2080, false, "dd/mm/YYYY"},
        {kDay, 0x180, false, "mm/dd/YY"},
        {kDay, 0x83, false, "YYYY-MM-DD"},
        {kDay, 0x2083, false, "YYYY/MM/DD"},
        {kDay, 0x87, false, "Month dd, YYYY"},
        {kDay, 0x8C, false, "mm/dd/YYYY"},
        {kDay + kHalfPastTwelve, 0x80, true, "mm/dd/YYYY hh:MI"},
        {kDay + kWithMilliseconds, 0x80, true, "mm/dd/YYYY hh:MI:SS.SSS"},
        {kDay + kHalfPastTwelve, 0x80, false, "mm/dd/YYYY"},
        {kDay, 0x80, true, "mm/dd/YYYY"},
        {kDay, 0x91, false, "mm/dd/YYYY hh:MI:SS"},
        {kDay, 0x96, false, "YYYY-MM-DD HH:MI"},
        {kDay, 0x2092, false, "dd/mm/YYYY hh:MI:SS.SSS"},
        {kDay, 0x9A, false, "mm/dd/YYYY HH:MI"},
        {kDay + kWithMilliseconds, 0x90, true, "mm/dd/YYYY hh:MI:SS.SSS"},
        {kDay + 15.0 / 86400, 0x90, true, "mm/dd/YYYY hh:MI:SS"},
        {kHalfPastTwelve, 0xA0, false, "hh:MI"},
        {kHalfPastTwelve, 0xA6, false, "hm:MI am"},
        {kDay + kWithMilliseconds, 0xA3, true, "mm/dd/YYYY HH:MI:SS.SSS"},
        {kDay, 0xA9, false, "YYYY"},
    };
    for (const DateCase& c : cases) {
        DisplayFormat format;
        format.word = static_cast<uint16_t>(c.word);
        EXPECT_STREQ(FormatByDisplayFormat(c.x, format, c.full), c.picture) << std::hex << c.word;
    }
}

TEST_F(DateDisplay, MissingDatesShowHashes) {
    DisplayFormat format;
    format.word = 0x80;
    // A negative day number counts as no date and fills a field whose length depends on the word,
    // eight for 0x80 and six for 0x74. NA is shown as text instead.
    EXPECT_STREQ(FormatByDisplayFormat(-5.0, format, false), "########");
    format.word = 0x74;
    EXPECT_STREQ(FormatByDisplayFormat(-5.0, format, false), "######");
    EXPECT_STREQ(FormatByDisplayFormat(NA, format, false), " NA");
}

TEST_F(DateDisplay, PeriodLabelsFollowThePage) {
    DisplayFormat format;
    // Layout 0 of this mode leaves the picture to the page frequency and the letter option; 0x17A
    // below names its own layout and ignores both.
    format.word = 0x70;
    gFrequency = 1;
    EXPECT_STREQ(FormatByDisplayFormat(kDay, format, false), "YYYY:Q");
    gFrequencyLetters = true;
    EXPECT_STREQ(FormatByDisplayFormat(kDay, format, false), "YYYY[Q]Q");
    gFrequency = 2;
    EXPECT_STREQ(FormatByDisplayFormat(kDay, format, false), "YYYY[M]MM");
    gFrequency = 4;
    EXPECT_STREQ(FormatByDisplayFormat(kDay, format, false), "mm/DD/YYYY");
    format.word = 0x17A;
    EXPECT_STREQ(FormatByDisplayFormat(kDay, format, false), "Mon-YY");
}

TEST_F(DateDisplay, ParseCodes) {
    struct {
        unsigned word;
        // For 0x80 the bit 0x2000 changes the low byte from 0x12 to 0x24. For 0x83 it changes
        // nothing, as both of its pictures begin with the year.
        int code;
    } cases[] = {{0x32, 0x2000000}, {0x80, 0x4000012}, {0x2080, 0x4000024}, {0x83, 0x4000008},
                 {0x2083, 0x4000008}, {0x90, 0x4010012}, {0x96, 0x4010024}, {0xA0, 0x8000012},
                 {0x70, 0x4000012}};
    for (const auto& c : cases) {
        DisplayFormat format;
        format.word = static_cast<uint16_t>(c.word);
        EXPECT_EQ(format.GetDateParseCode(), c.code) << std::hex << c.word;
    }
    // A period word has no order of its own here, so the option decides: 0x70 gave 0x4000012
    // before and gives 0x4000024 now. InitDateDefault reads the same option.
    gDayFirst = true;
    DisplayFormat format;
    format.word = 0x70;
    EXPECT_EQ(format.GetDateParseCode(), 0x4000024);
    format.InitDateDefault();
    EXPECT_EQ(format.word, 0x2080);
}

TEST(ParseByDisplayFormat, Numbers) {
    DisplayFormat format;
    format.word = 0x32;
    // Grouping commas are accepted although 0x32 does not ask for them.
    EXPECT_EQ(ParseByDisplayFormat("1,234.5", format), 1234.5);
    EXPECT_TRUE(IsNA(ParseByDisplayFormat("abc", format)));
}

TEST(CellFormat, ConstructionAndParts) {
    // A positive argument gives fixed decimals, a negative one the compact mode with digits
    // limited to 15, hence 0x1F for -20. Without an argument the word is 25, or 0x19: compact with
    // nine digits.
    CellFormat fixed(3);
    EXPECT_EQ(fixed.part0.word, 0x33);
    EXPECT_EQ(fixed.part1.word, 0x33);
    EXPECT_EQ(fixed.part2.word, 0x8032);
    EXPECT_EQ(fixed.width, 120);
    EXPECT_EQ(fixed.kind, 8);
    CellFormat compact(-20);
    EXPECT_EQ(compact.part0.word, 0x1F);
    CellFormat global;
    EXPECT_EQ(global.part0.word, 25);

    CellFormat dated(1);
    // Different words in the parts reveal which one GetPart picks: part1 for 1, 2 and 6, the
    // percent word for 4 and part0 for 8.
    dated.part0.word = 0x80;
    dated.part1.word = 0x32;
    EXPECT_EQ(dated.GetPart(1).word, 0x32);
    EXPECT_EQ(dated.GetPart(2).word, 0x32);
    EXPECT_EQ(dated.GetPart(4).word, 0x8032);
    EXPECT_EQ(dated.GetPart(6).word, 0x32);
    EXPECT_EQ(dated.GetPart(8).word, 0x80);
}

}  // namespace
