// X12: the series procedure that adjusts by the x12a program, from its
// option words to the output series and the printed output.
#pragma once

class series;
class viewObject;
struct OptionList;
class vstring;

// The output text object (owned by the caller), or null with the error
// pending.
viewObject* RunX12Procedure(series& source, const OptionList& options, const vstring& arguments);
