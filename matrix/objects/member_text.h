// The text an object's member gives the command language.
#pragma once

#include <memory>

class object;
class vstring;

// A scalar member as its value with 17 significant digits ("NA" when
// missing), a text member as itself; any other object is error 105 naming
// the member and its owner. Empty when there is no value or an error is
// pending. The result is a temporary string.
vstring& MemberValueText(std::unique_ptr<object> value, const vstring& memberName, const vstring& ownerName);
