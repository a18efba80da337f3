// The records that the impulse-response sheet ("Impulse Responses") and
// the variance decomposition dialog ("VAR_VDecomp") edit, run through the
// dialog host.
#pragma once

#include "core/objects/dialog_host.h"

class ImpRsp;
class VAR;

// Zeroed, filled from the settings, edited by the sheet and read back on
// OK. Texts are fixed buffers including their terminating null.
struct ImpulseDialogRecord : DialogRecord {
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

    // The VAR whose kind and structural factor decide what the sheet
    // offers, and the settings the record was filled from.
    VAR* var = nullptr;
    ImpRsp* settings = nullptr;
};

struct VDecompDialogRecord : DialogRecord {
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

    // The VAR whose structural factor the dialog may offer.
    VAR* var = nullptr;
};
