// The error codes that samples and their text raise.
#pragma once

constexpr int kErrorRange = 7;                    // "Range error"
constexpr int kErrorIllegalDate = 39;             // "Illegal date", detail the text
constexpr int kErrorIllegalSample = 41;           // "Illegal sample specification"
constexpr int kErrorSampleOutsideRange = 59;      // "Attempt to set sample outside of workfile range."
constexpr int kErrorSampleInternal = 500;         // "Internal Error"
constexpr int kErrorInSample = 1054;              // "Error in Sample: " + detail
constexpr int kErrorRandomSubsample = 1096;       // "Bad specification of random subsample criteria"
constexpr int kErrorPanelDate = 1718;             // "Date does not uniquely define observation in panels"
