// The font chooser of the kit, template "FontDlg": a face, a style, a size
// in points (typed with a decimal, such as 10.5), underline and
// strike-out, within the sizes the caller allows, and the text colour when
// the caller has one: the named colours, the caller's own when it is none
// of them, and "Other...", which opens the colour chooser.
#pragma once

#include <cstdint>
#include <string>

class TBaseWindow;

// Control ids of "FontDlg".
constexpr int kFontFaceCombo = 1136;
constexpr int kFontStyleCombo = 1137;
constexpr int kFontSizeCombo = 1138;
constexpr int kFontStrikeOutCheck = 1040;
constexpr int kFontUnderlineCheck = 1041;
constexpr int kFontSampleText = 1092;
constexpr int kFontSizeErrorText = 1093;
constexpr int kFontColourCombo = 1139;

// A record's colour for a chooser that shows no colour list.
inline constexpr uint32_t kNoFontColour = 0xFFFFFFFFu;

struct FontDialogRecord {
    std::string faceName = "Sans";
    // The size in tenths of a point.
    int pointTenths = 80;
    int weight = 400;
    int italic = 0;
    int underline = 0;
    int strikeOut = 0;
    int minPoints = 2;
    int maxPoints = 72;
    // The text colour (0x00BBGGRR) that the colour list shows and OK
    // writes back; kNoFontColour hides the list.
    uint32_t colour = kNoFontColour;
};

// Shows the chooser over the record; 1 on OK (the record holds the
// choice), 0 otherwise. A size that is not a number within the limits keeps
// the dialog open with its error line shown.
int RunFontDialog(TBaseWindow* owner, FontDialogRecord& record);
