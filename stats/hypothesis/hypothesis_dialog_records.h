// The records of the hypothesis tests' dialogs, which the window kit shows
// through the dialog host: the equality tests by classification
// ("STAT_ByGroupTest") and between series ("STAT_BETWEENTEST"), the
// one-sample tests ("STAT_TestStatistics") and the BDS test
// ("STAT_BDSSpec"). Each edits the view's option record on OK; the views ask
// again while the record does not validate.
#pragma once

#include "core/objects/dialog_host.h"

struct EqualityTestOptions;
struct HypothesisTestOptions;
struct BDSOptions;

struct EqualityTestDialogRecord : DialogRecord {
    explicit EqualityTestDialogRecord(EqualityTestOptions& edited) : options(edited) {}
    EqualityTestOptions& options;
};

struct HypothesisTestDialogRecord : DialogRecord {
    explicit HypothesisTestDialogRecord(HypothesisTestOptions& edited) : options(edited) {}
    HypothesisTestOptions& options;
};

struct BdsDialogRecord : DialogRecord {
    explicit BdsDialogRecord(BDSOptions& edited) : options(edited) {}
    BDSOptions& options;
};
