// Output names of the procedures that write named series and matrices:
// the check before any work, and the store into the page afterwards.
#pragma once

class nobject;
class nvMatrix;
class vstring;

// Validates an output name (upper-cased in place) for an object of the
// type code. Nothing happens while an error is pending or for an empty
// name. Errors: 17 for an invalid name; for an object of that name in the
// current page, 72 when its type differs, 1166 when it is the source, 481
// when it is hidden from object lists.
void CheckOutputName(vstring& name, int typeCode, const nobject* source);

// Puts the computed object under the name. An existing object of the type
// receives the values (a series over the current sample; other types are
// resized first) and *made stays with the caller; otherwise *made joins
// the page under the name and *made is cleared. Dependants are
// recalculated, and a non-empty command text becomes the history line
// (under the sample text). Nothing while an error is pending, for a null
// object or an empty name.
void StoreOutputObject(const vstring& name, int typeCode, nvMatrix** made, const char* commandText,
                       const char* sampleText);
