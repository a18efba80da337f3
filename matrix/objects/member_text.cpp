// The text an object's member gives the command language.
#include "matrix/objects/member_text.h"

#include <cstdio>

#include "core/numbers/na.h"
#include "core/objects/object.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "matrix/objects/scalar.h"

// Turns a member object into text according to its dynamic type, and destroys the object on return
// because it is passed in by unique_ptr.
vstring& MemberValueText(std::unique_ptr<object> value, const vstring& memberName, const vstring& ownerName) {
    vstring& result = NextTempString();
    result.Clear();
    if (!value || ErrorPending()) return result;
    if (auto* scalar = dynamic_cast<Scalar*>(value.get())) {
        if (IsMissing(scalar->GetValue())) {
            result.AssignFromChars("NA");
        } else {
            char text[40];
            // Seventeen digits are enough to read back the same double, so 0.1 is written as
            // 0.10000000000000001.
            std::snprintf(text, sizeof text, "%.17g", scalar->GetValue());
            result.AssignFromChars(text);
        }
    } else if (auto* text = dynamic_cast<vstring*>(value.get())) {
        result.AssignFromChars(text->c_str());
    } else {
        // The result stays empty here, so the pending error tells this case from an empty text.
        SetErrorWithText(kErrorNotAMember, memberName, ownerName);
    }
    return result;
}
