// CheckOutputName and StoreOutputObject.
#include "stats/filters/output_names.h"

#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "matrix/objects/matrix_objects.h"

// An empty name means the output is not wanted and passes. Otherwise the caller's name is put into
// upper case in place, and a refusal is reported only through the pending error.
void CheckOutputName(vstring& name, int typeCode, const nobject* source) {
    if (ErrorPending() || name.IsEmpty()) return;
    name.MakeUpperAll();
    if (CheckObjectName(name.c_str(), true) != 0) return;
    nobject* found = FindPageObject(name.c_str(), 0);
    // The lookup may leave an error behind; it is cleared because a name not yet in use is
    // acceptable here.
    if (ErrorPending()) ClearError();
    if (!found) return;
    if (found->GetTypeCode() != typeCode) {
        SetErrorWithText(kErrorDifferentType, name, EmptyVString());
    } else if (found == source) {
        SetError(kErrorSourceIsDestination);
    } else if (!found->IsListed()) {
        SetErrorWithText(kErrorCannotModify, name, EmptyVString());
    }
}

// There are two ways to store: an existing object receives a copy of the contents, and the caller
// keeps *made; otherwise *made itself takes the name, and is set to null to show that the caller
// no longer owns it. On an error the caller keeps it too.
void StoreOutputObject(const vstring& name, int typeCode, nvMatrix** made, const char* commandText,
                       const char* sampleText) {
    if (ErrorPending() || !made || !*made || name.IsEmpty()) return;
    vstring upper(name);
    upper.MakeUpperAll();
    nobject* found = FindPageObject(upper.c_str(), typeCode);
    if (ErrorPending()) ClearError();
    auto* target = dynamic_cast<BaseMatrix*>(found);
    const bool hasHistory = commandText && *commandText;
    if (target) {
        // Objects other than series are given the new shape before the values are assigned; the
        // resize can fail, so the error is tested in between.
        if (typeCode != kTypeSeries) target->Resize((*made)->GetColumnCount(), (*made)->GetRowCount(), 0.0, false);
        if (ErrorPending()) return;
        target->Assign(*made);
        if (ErrorPending()) return;
        // Dependents are recalculated only once the new values are in place, or they would be
        // worked out from the old ones.
        target->RecalculateDependents(0, true);
        if (hasHistory) target->RecordModification(commandText, sampleText);
        return;
    }
    nvMatrix* object = *made;
    object->RecalculateDependents(0, true);
    if (hasHistory) object->RecordModification(commandText, sampleText);
    // A refused name that set no error of its own still gets one, so the caller can tell that
    // nothing was stored under it.
    if (!object->Rename(upper.c_str(), 1, 1)) {
        if (!ErrorPending()) SetErrorWithText(kErrorIllegalName, upper, EmptyVString());
        return;
    }
    *made = nullptr;
}
