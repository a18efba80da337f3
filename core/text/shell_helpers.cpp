// Small text helpers that the application shell keeps for the whole program.
#include "core/numbers/number_values.h"
#include "core/text/command.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"

vstring& vstring::MakeLower() {
    if (TextPointer()) MakeLowerInPlace(TextPointer());
    return *this;
}

bool vstring::IsNumber() const { return IsNumericText(c_str()); }

vstring& command::GetRest() const {
    vstring& rest = NextTempString();
    int from = Cursor() < Length() ? Cursor() : Length();
    rest.AssignSubstring(*this, from, Length() - from);
    return rest;
}
