// The records that the impulse-response sheet and the variance
// decomposition dialog edit, and the hook through which the window kit
// runs them.
#pragma once

class ImpRsp;
class VAR;

// Zeroed, filled from the settings, edited by the sheet and read back on
// OK. Texts are fixed buffers including their terminating null.
struct ImpulseDialogRecord {
    int structural = 0;
    int residualDeviation = 0;
    int residualUnit = 0;
    int generalised = 0;
    int userSpecified = 0;
    char userMatrix[16] = {};
    int cholesky = 0;
    int choleskyMle = 0;
    char ordering[256] = {};
    int errorsNone = 0;
    int errorsAnalytic = 0;
    int errorsMonteCarlo = 0;
    char replications[8] = {};
    int table = 0;
    int multipleGraphs = 0;
    int combinedGraphs = 0;
    char impulses[256] = {};
    char responses[256] = {};
    char periods[8] = {};
    int accumulate = 0;
};

struct VDecompDialogRecord {
    char periods[8] = {};
    char ordering[256] = {};
    int cholesky = 0;
    int structural = 0;
    int errorsNone = 0;
    int errorsAnalytic = 0;
    int errorsMonteCarlo = 0;
    char replications[8] = {};
    int table = 0;
    int multipleGraphs = 0;
    int combinedGraphs = 0;
    char responses[256] = {};
};

// The "Impulse Responses" sheet and the "VAR Variance Decompositions"
// dialog on their records: 1 on OK.
struct ImpulseDialogAccess {
    int (*RunImpRspSheet)(ImpulseDialogRecord& record, VAR& var, ImpRsp& settings) = nullptr;
    int (*RunVDecompDialog)(VDecompDialogRecord& record, VAR& var) = nullptr;
};
void RegisterImpulseDialogAccess(const ImpulseDialogAccess& access);
const ImpulseDialogAccess& GetImpulseDialogAccess();
