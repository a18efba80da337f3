// The word reader that sample text and its printing share: one date token
// split into its date text and its offset text, the offset possibly running
// over the following words of the command ("@LAST - N", "1990Q1+4").
#pragma once

#include "core/text/command.h"

// Upper-cases the token outside quotes; the words read for the offset are
// appended to it (blank-separated) so the caller keeps the token as typed.
// A leading ISO date (2001-07-04) stays whole in the date text.
void SplitDateToken(command& cmd, vstring& token, vstring* dateText, vstring* offsetText);
