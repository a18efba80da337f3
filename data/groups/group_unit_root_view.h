// The view code of the group's panel unit-root view (UROOT), made with its
// options like the cross tabulation.
#pragma once

constexpr int kGroupViewUnitRoot = 11;
// UROOT typed as a command: a code of the procedure range, so that the
// command road hands the typed options to RunProc, which makes view 11.
constexpr int kGroupCommandUnitRoot = 224;
