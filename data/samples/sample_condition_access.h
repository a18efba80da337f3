// How sample text reaches the formula compiler for its IF conditions and
// for offsets written as expressions (@LAST-N). The expression layer above
// registers SampleConditionAccess at start-up. Without it a condition or an
// expression offset is an error, never a silent success: the sample is not
// set and the error says that the formula compiler is missing.
#pragma once

class vstring;

struct SampleConditionAccess {
    // Compiles a condition over the current page, with the context put into
    // its error messages; the normalised text of the formula goes to
    // normalized. The compiled formula (released through Release), or null
    // with the error set.
    void* (*Compile)(const char* condition, const char* context, vstring* normalized) = nullptr;
    // The value of the compiled formula at an observation of the page; NA
    // for a missing value. An error it raises is the caller's to clear.
    double (*Evaluate)(void* compiled, int observation) = nullptr;
    void (*Release)(void* compiled) = nullptr;
    // Evaluates an integer expression of the page (a scalar name,
    // arithmetic); false with the error set when it has no integer value.
    bool (*EvaluateInteger)(const char* text, long long* value) = nullptr;
};
void RegisterSampleConditionAccess(const SampleConditionAccess& access);
const SampleConditionAccess& GetSampleConditionAccess();
