// Passwords of database commands are masked in every line the program
// repeats; other lines pass unchanged.
#include <gtest/gtest.h>

#include "command/password_mask.h"

namespace {

// The command decides what is masked: p= is a password for FETCH but not for CBOC, where w= is.
// DBPASSWORD has it as the second word after its options. Lines of other commands keep their p=.
TEST(PasswordMask, DatabasePasswordsBecomeStars) {
    const struct {
        const char* line;
        // Five stars replace a value of any length, so "a" and "Secret" look alike.
        const char* shown;
    } cases[] = {
        {"dbopen(p=Secret) /d/x", "dbopen(p=*****) /d/x"},
        {"DB(S=srv, Password = a,b,U=ann) x as y", "DB(S=srv, Password =*****,b,U=ann) x as y"},
        {"fetch(d=macro,p=abc) gdp", "fetch(d=macro,p=*****) gdp"},
        {"dbpassword(w) /d/x Secret", "dbpassword(w) /d/x *****"},
        {"  DBPASSWORD mydb  pw  extra", "  DBPASSWORD mydb  *****  extra"},
        {"dbpassword(n) mydb", "dbpassword(n) mydb"},
        {"cboc(d=gdpdb,u=ann,p=proj,w=Secret) x y", "cboc(d=gdpdb,u=ann,p=proj,w=*****) x y"},
        {"smpl if (p=1)", "smpl if (p=1)"},
        {"series p = 3", "series p = 3"},
    };
    for (const auto& row : cases) EXPECT_EQ(MaskPasswordsInLine(row.line), row.shown) << row.line;
}

}  // namespace
