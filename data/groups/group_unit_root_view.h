// The view code of the group's panel unit-root view (UROOT), made with its
// options like the cross tabulation.
#pragma once

constexpr int kGroupViewUnitRoot = 11;
