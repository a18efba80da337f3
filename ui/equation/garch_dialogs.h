// The dialog of MAKEGARCH that names the conditional-variance series and,
// for the component model, the permanent-component series.
#pragma once

// Control ids of the dialog.
constexpr int kPermanentComponentLabel = 1341;
constexpr int kConditionalVarianceEdit = 1342;
constexpr int kPermanentComponentEdit = 1343;

// Registers the dialog's runner.
void RegisterGarchDialogsWithTheKit();
