// The dialogs of the hypothesis tests of series, which the window kit
// shows through this hook: the equality tests by classification and
// between series, the one-sample tests and the BDS test. Each edits the
// view's option record and returns 1 on OK; the views ask again while the
// record does not validate.
#pragma once

struct EqualityTestOptions;
struct HypothesisTestOptions;
struct BDSOptions;

struct HypothesisDialogAccess {
    // "STAT_ByGroupTest" (byClassification) or "STAT_BETWEENTEST".
    int (*RunEqualityTestDialog)(EqualityTestOptions& record, bool byClassification) = nullptr;
    // "STAT_TestStatistics".
    int (*RunHypothesisTestDialog)(HypothesisTestOptions& record) = nullptr;
    // "STAT_BDSSpec".
    int (*RunBdsDialog)(BDSOptions& record) = nullptr;
};
void RegisterHypothesisDialogAccess(const HypothesisDialogAccess& access);
const HypothesisDialogAccess& GetHypothesisDialogAccess();
