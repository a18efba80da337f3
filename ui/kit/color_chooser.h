// The colour chooser of the kit, template "CHOOSECOLOR": 48 basic colours, 16 custom colours kept for the whole program, and the red, green and blue of the choice.
#pragma once

#include <array>
#include <cstdint>

class TBaseWindow;

// Control ids of "CHOOSECOLOR".
constexpr int kChooseColorBasicList = 720;
constexpr int kChooseColorCustomList = 721;
constexpr int kChooseColorRedEdit = 706;
constexpr int kChooseColorGreenEdit = 707;
constexpr int kChooseColorBlueEdit = 708;
constexpr int kChooseColorAddCustom = 712;
constexpr int kChooseColorErrorText = 713;

inline constexpr int kBasicColorCount = 48;
inline constexpr int kCustomColorCount = 16;

// The basic colours (0x00BBGGRR): six rows of eight, the last row greys.
const std::array<uint32_t, kBasicColorCount>& BasicColors();
// The custom colours, shared by every use of the chooser for as long as the
// program runs (white until set).
std::array<uint32_t, kCustomColorCount>& CustomColorTable();

// Shows the chooser with *colour as its first choice; 1 after OK with the
// choice in *colour, 0 after Cancel with *colour unchanged. "Add to Custom
// Colors" stores the current choice in the selected custom entry (the first
// when none is selected). A red, green or blue that is not a whole number
// from 0 to 255 keeps the chooser open with its error line shown.
int RunColorChooser(TBaseWindow* owner, uint32_t* colour);
