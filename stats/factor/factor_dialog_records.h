// The records of the factor object's dialogs, which the window kit builds
// and runs through the dialog host: the "Factor Specification" sheet, the
// rotation dialog ("FACT_ROTATE"), the score, save-scores and loadings-graph
// dialogs ("FACT_SCORE", "FACT_SCORE_SAVE", "FACT_LOADINGS"), the
// eigenvalue display ("FACT_EIGENDISPLAY") and the names dialog
// ("FACT_NAMES"). The views and procedures ask for them only when a dialog
// may be shown; without them they work from what was typed. OK edits the
// record, Cancel leaves it as it was.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"
#include "core/objects/program_objects_access.h"

class FactAnalysisTransfer;
class FactEigenTran;
class FactRotateTran;
class FactScoreTran;

// The sheet opens on its "Data" page when dataPage is set.
struct FactorSpecificationRecord : DialogRecord {
    FactorSpecificationRecord(FactAnalysisTransfer& edited, bool onDataPage) : spec(edited), dataPage(onDataPage) {}
    FactAnalysisTransfer& spec;
    bool dataPage;
};

struct FactorRotationRecord : DialogRecord {
    explicit FactorRotationRecord(FactRotateTran& edited) : spec(edited) {}
    FactRotateTran& spec;
};

// The score view's, MAKESCORES' and the loadings graph's dialogs, one
// dialog over the score record in three templates.
struct FactorScoreRecord : DialogRecord {
    explicit FactorScoreRecord(FactScoreTran& edited) : spec(edited) {}
    FactScoreTran& spec;
};

struct FactorEigenvalueRecord : DialogRecord {
    explicit FactorEigenvalueRecord(FactEigenTran& edited) : spec(edited) {}
    FactEigenTran& spec;
};

struct FactorNamesRecord : DialogRecord {
    std::string names;
};

// Whether a dialog may open now: no program runs.
inline bool FactorDialogsAllowed() { return !IsProgramRunning(); }
