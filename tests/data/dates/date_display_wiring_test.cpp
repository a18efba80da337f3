// Display formatting of the core writes and reads dates through the dates
// layer once it is registered.
#include "data/dates/date_display_wiring.h"

#include <gtest/gtest.h>

#include <string>

#include "core/numbers/data_text_access.h"
#include "data/dates/date_test_support.h"
#include "support/scoped_hook.h"

namespace {

// Fills a DataTextAccess with the date services, registers it, and then formats and parses only
// through the registered table, as the core would.
TEST(DateDisplayWiring, CoreReachesThePictureWriterAndTheDateReader) {
    ScopedHook<RegisterDataTextAccess, GetDataTextAccess> restore(GetDataTextAccess());
    DataTextAccess dates;
    SetDateDisplayServices(dates);
    RegisterDataTextAccess(dates);
    const DataTextAccess& access = GetDataTextAccess();
    ASSERT_NE(access.FormatDate, nullptr);
    // The table takes and returns a date as separate day and ms integers rather than as a
    // DateValue.
    DateValue date = At(2001, 9, 30);
    char buffer[32];
    ASSERT_TRUE(access.FormatDate(date.day, date.ms, "YYYY-MM-DD", buffer, sizeof buffer, false));
    EXPECT_EQ(std::string(buffer), "2001-09-30");
    int day = 0, ms = 0;
    access.ParseDate("2001-09-30", 0, &day, &ms);
    EXPECT_EQ(day, date.day);
    // Text that is no date is reported through day -1.
    access.ParseDate("not a date", 0, &day, &ms);
    EXPECT_EQ(day, -1);
}

}  // namespace
