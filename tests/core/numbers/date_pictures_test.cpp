// Date display pictures: family, code and flags of the layouts, and the
// pictures that are refused.
#include <gtest/gtest.h>

#include "core/text/current_error.h"
#include "core/numbers/date_pictures.h"

namespace {

// Runs date pictures through ParseDateFormatPicture and splits the resulting word into family
// (bits 4 to 7), code (bits 0 to 3) and the flag bits 0x2000 and 0x100. One test covers pictures
// that are accepted, the other those that are refused and must leave the word alone. The error
// state is cleared before a call, so that a code read afterwards belongs to that call.
TEST(DatePicturesTest, LayoutsGiveTheirFamilyCodeAndFlags) {
    struct Case {
        const char* picture;
        int family;
        int code;
        unsigned flags;
    } cases[] = {
        {"mm/dd/yyyy", 8, 0, 0},
        {"dd/mm/yyyy", 8, 0, 0x2000},
        {"Month dd, yyyy", 8, 7, 0},
        {"Mon dd yyyy", 8, 4, 0},
        {"dd Mon, yyyy", 8, 5, 0x2000},
        {"YYYY-MM-DD", 8, 3, 0},
        {"YYYY-MM-DD HH:MI:SS", 9, 7, 0},
        {"YYYY-MM-DD HH:MI:SS.SSS", 9, 8, 0},
        {"mm/dd/yy hh:MI", 9, 0, 0x100},
        {"HH:MI:SS", 10, 4, 0},
        {"hm:MI am", 10, 6, 0},
        {"YYYY[Q]Q", 7, 5, 0},
        {"YYYY:Q", 7, 4, 0},
        {"YYYY-Mon", 7, 9, 0},
        {"Mon YYYY", 7, 10, 0},
        {"YYYY", 7, 1, 0},
        {"\"yy:MM\"", 7, 6, 0x100},
    };
    for (const Case& c : cases) {
        ClearError();
        // The word starts with family 1 and code 9, so "YYYY[Q]Q" has to turn the low byte 0x19
        // into 0x75.
        unsigned short word = 0x4019;  // a flag outside the picture's bits stays
        ASSERT_EQ(ParseDateFormatPicture(c.picture, &word), 1) << c.picture << " error " << CurrentError().code;
        EXPECT_EQ((word >> 4) & 0xF, c.family) << c.picture;
        EXPECT_EQ(word & 0xF, c.code) << c.picture;
        EXPECT_EQ(word & 0x2100u, c.flags) << c.picture;
        EXPECT_TRUE(word & 0x4000) << c.picture;
    }
}

TEST(DatePicturesTest, RefusedPicturesKeepTheWord) {
    for (const char* picture : {"hm:MI", "YYYY Q", "mm/dd/yyyyx", "mm/yyyy", "MM/YYYY", "dd/mm"}) {
        ClearError();
        unsigned short word = 25;
        EXPECT_EQ(ParseDateFormatPicture(picture, &word), 0) << picture;
        EXPECT_EQ(CurrentError().code, kErrorInvalidDisplayFormat) << picture;
        EXPECT_EQ(word, 25) << picture;
    }
    // An empty picture also returns 0 but raises no error, so a result of 0 does not imply a
    // pending error.
    ClearError();
    unsigned short word = 25;
    EXPECT_EQ(ParseDateFormatPicture("", &word), 0);
    EXPECT_EQ(CurrentError().code, 0);
}

}  // namespace
