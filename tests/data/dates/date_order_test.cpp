// Inclusive order tests of dates with times.
#include <gtest/gtest.h>

#include "data/dates/date_value.h"

namespace {

// Both predicates are inclusive, so equal values satisfy both. The day decides first and ms only
// breaks ties: day 9 at 86399999 comes before day 10 at 0, although its ms is larger.
TEST(DateOrderTest, AtOrBeforeAndAtOrAfter) {
    struct Case {
        DateValue a, b;
        bool atOrBefore, atOrAfter;
    };
    const Case cases[] = {
        {DateValue(10, 500), DateValue(10, 500), true, true},
        {DateValue(10, 499), DateValue(10, 500), true, false},
        {DateValue(9, 86399999), DateValue(10, 0), true, false},
        {DateValue(11, 0), DateValue(10, 86399999), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.atOrBefore, c.a.IsAtOrBefore(c.b)) << c.a.day << " " << c.a.ms;
        EXPECT_EQ(c.atOrAfter, c.a.IsAtOrAfter(c.b)) << c.a.day << " " << c.a.ms;
    }
}

}  // namespace
