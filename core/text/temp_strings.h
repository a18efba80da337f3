// The per-thread work areas of text handling: the ring of 96 temporary
// strings and the scratch buffer in which operations assemble their results,
// and the operations that format integers, dates and time stamps.
#pragma once

#include <ctime>

#include "core/text/vstring.h"

// The next entry of the calling thread's ring. It still holds its previous
// text; the caller assigns into it. Valid until 96 further temporaries have
// been taken on the same thread; never freed by callers.
vstring& NextTempString();

constexpr int kScratchInitialSize = 65520;
constexpr int kScratchMaximumSize = 786432;

// The calling thread's scratch buffer (ScratchBufferSize() usable bytes, plus
// 8 of slack), made on first use.
char* GetThreadTextBuffer();
int ScratchBufferSize();
// Makes the scratch buffer hold more than needed bytes, growing it to
// needed + margin (at most 786,432) and keeping its contents. 1 when it
// holds more than needed bytes afterwards, else 0.
int EnsureScratchBuffer(long long needed, long long margin);

vstring& ConcatCharsString(const char* chars, const vstring& other);
vstring& RepeatChar(char c, int n);
vstring& Blanks(int n);

vstring& IntToString(long long n);
vstring& FormatZeroPadded(long long n, int width);
// x through printf with the given C format; "NA" for a missing value.
vstring& FormatValuePrintf(double x, const char* cFormat);
vstring& FormatPointer(const void* p);
// Time values in seconds since 1970 (0 means now), in local time.
vstring& FormatDateStamp(time_t t);
vstring& FormatTimeStamp(time_t t);
vstring& FormatTimeStampSeconds(time_t t);
vstring& FormatDateTimeHeader(time_t t);
// "Last updated: %m/%d/%y - %H:%M" of a stamp, or "Last updated: unknown".
vstring& FormatLastUpdatedStamp(time_t t);

// Takes the first run of digits off the text (see the cpp for the rule).
long long TakeLeadingNumber(vstring& text);
// Month, day, year, hour and minute read from a text; -1 when the time
// cannot be represented.
time_t ParseDateTimeStamp(const vstring& text);
