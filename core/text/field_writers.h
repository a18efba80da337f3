// Writers of integer fields into caller buffers, as date
// pictures and table labels need them: fixed widths, zero padding, English
// ordinal suffixes, and a "#" fill when a field does not fit.
#pragma once

// Flags of WriteIntegerField.
constexpr int kFieldZeroPad = 0x10;      // pad with "0" instead of blanks
constexpr int kFieldPlusSign = 0x20;     // signed writer: "+" before values >= 0
constexpr int kFieldBlankSign = 0x40;    // signed writer: a blank before values >= 0
constexpr int kFieldOrdinal = 0x80;      // append "st", "nd", "rd" or "th"

// Writes value (taken as unsigned) in the base (2 to 36, digits above 9 in
// lower case), right-aligned in at least width characters, then the ordinal
// suffix when asked. Returns the characters written; writes no NUL. When the
// field does not fit in room, the whole room is filled with "#" and room is
// returned.
int WriteIntegerField(char* buffer, int room, unsigned long long value, int base, int width, int flags);
// As WriteIntegerField for a signed value: a negative value gets "-" in front
// (inside the width); others get "+" or a blank when the flags ask for one.
int WriteSignedIntegerField(char* buffer, int room, long long value, int base, int width, int flags);

