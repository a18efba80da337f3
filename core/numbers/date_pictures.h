// Date and time display pictures (a month-day-year layout, an ISO date with
// a time, a time with an am/pm marker, a year with its quarter) read into
// the family and layout code of a display format word.
#pragma once

// 1 with the word's layout code (bits 0-3), family (bits 4-7: 7 period, 8
// date, 9 date and time, 10 time), two-digit year (0x100) and day before
// month (0x2000) set; the word's other bits stay. 0 with error 1502 for a
// picture of anything but tokens and separators or of no known layout (the
// word unchanged); 0 without an error for an empty picture.
int ParseDateFormatPicture(const char* picture, unsigned short* word);
