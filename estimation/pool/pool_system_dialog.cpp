// The pool's road to the system maker's "Make System" dialog: the texts
// copied into the maker's settings record and back.
#include "estimation/pool/pool_system_dialog.h"

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "estimation/system/pool_eq_tran.h"
#include "estimation/system/system_dialog_records.h"

// Carries the pool's texts through a local PoolEqTran record, lets the dialog edit that record and
// copies it back on OK alone, so the caller's texts are unchanged on every other path. The
// cross-section parts travel in the record's equation fields, in both directions. An error already
// pending gives 0 just as Cancel does, so only ErrorPending tells the two apart.
int RunPoolSystemDialog(PoolSystemDialogTexts& texts) {
    if (ErrorPending()) return 0;
    if (IsProgramRunning() || !HasDialog("POOL_TOSYS")) return -1;
    PoolEqTran settings;
    // The chain stops at the first text that does not fit; the half-filled record is local and is
    // simply dropped. An empty coefficient name goes in as "C".
    const bool fits = PoolEqTran::SetField(settings.dependent, texts.dependent) &&
                      PoolEqTran::SetField(settings.commonRegressors, texts.commonRegressors) &&
                      PoolEqTran::SetField(settings.equationRegressors, texts.crossSectionRegressors) &&
                      PoolEqTran::SetField(settings.commonInstruments, texts.commonInstruments) &&
                      PoolEqTran::SetField(settings.equationInstruments, texts.crossSectionInstruments) &&
                      PoolEqTran::SetField(settings.coefName, texts.coefName.empty() ? "C" : texts.coefName);
    if (!fits) {
        SetErrorWithChars(kErrorSyntax, "", ": The list is too long");
        return 0;
    }
    settings.fixedEffects = texts.fixedEffects;
    settings.expandArInstruments = texts.expandArInstruments;
    MakeSystemDialogRecord dialog(settings);
    dialog.groupMode = 0;
    if (RunDialog("POOL_TOSYS", dialog) != kDialogOk) return 0;
    texts.dependent = settings.dependent;
    texts.commonRegressors = settings.commonRegressors;
    texts.crossSectionRegressors = settings.equationRegressors;
    texts.commonInstruments = settings.commonInstruments;
    texts.crossSectionInstruments = settings.equationInstruments;
    texts.coefName = settings.coefName;
    texts.fixedEffects = settings.fixedEffects;
    texts.expandArInstruments = settings.expandArInstruments;
    return 1;
}
