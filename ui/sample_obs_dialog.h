// The observation dialog "SampleSingleObs": one date or observation number.
#pragma once

constexpr int kSampleObsEdit = 202;

// Registers the dialog's template and the estimation library's hook.
void RegisterSampleObsDialogWithTheKit();
