// The parts of a page range change that callers outside the page read: the
// confirmation text and the flag raised while a page is being resized.
#pragma once

#include <string>

// "Resize involves inserting 1 and removing 2 observations.\n\nContinue ?"
// with the parts that are not zero.
std::string ResizeQuestionText(long long inserted, long long removed);
// True while a page's objects follow a range change (automatic series are
// not made meanwhile).
bool IsResizingPage();
// True while a page's links and cached series are brought up to date.
bool IsRefreshingLinks();
