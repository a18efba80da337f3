// CFontBaseDlg, the font chooser that lives inside another dialog (the table
// options' Font/Color page, the graph font dialogs): a face list of the
// display's font families, styles, sizes in points, three-state strike-out
// and underline, text and fill colour boxes and a sample. The owner
// dialog's template carries the controls (the ids below) and the owner
// forwards the user's changes; the chooser keeps the font and what the
// user changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/table/table_entries.h"

class TDialog;
struct DialogControl;

// Control ids of the chooser in its owner's template.
constexpr int kFontBaseFaceCombo = 1300;
constexpr int kFontBaseStyleCombo = 1301;
constexpr int kFontBaseSizeCombo = 1302;
constexpr int kFontBaseStrikeOutCheck = 1303;
constexpr int kFontBaseUnderlineCheck = 1304;
constexpr int kFontBaseTextColourCombo = 1305;
constexpr int kFontBaseFillColourCombo = 1306;
// The sample list shows "AaBbCc" in the current font.
constexpr int kFontBaseSample = 1307;

// A colour box's value for "Auto" (the table default).
constexpr uint32_t kAutoColour = 0xFFFFFFFFu;
// The named colours of the colour boxes and lists, Auto first.
int NamedColourCount();
const char* NamedColourName(int index);
uint32_t NamedColourValue(int index);
// The last item of a colour box, which opens the colour chooser.
inline constexpr const char* kOtherColourItem = "Other...";
// The item of a colour outside the named ones: "Custom (r, g, b)".
std::string CustomColourText(uint32_t colour);

// Every font family the display offers, each once, sorted without regard
// to case: fontconfig's families when it is there, else a fixed list.
std::vector<std::string> FontFamilyNames();

class CFontBaseDlg {
public:
    // name is the caller's label of the font (shown nowhere here). The
    // owner is not owned and must outlive the chooser. Colours are
    // 0x00BBGGRR or kAutoColour.
    CFontBaseDlg(const LogFont& font, const std::string& name, TDialog* owner, uint32_t textColour,
                 uint32_t fillColour);
    ~CFontBaseDlg();
    CFontBaseDlg(const CFontBaseDlg&) = delete;
    CFontBaseDlg& operator=(const CFontBaseDlg&) = delete;

    // Fills the owner's controls from the font; a blank face, size or style
    // (the selection's cells differ) shows as an empty box.
    void Fill(bool faceBlank, bool sizeBlank, bool styleBlank, int strikeOut, int underline);
    // The user changed a control of the owner: true when it was one of the
    // chooser's (typed face and style texts select the first entry that
    // begins with them, ignoring case).
    bool OnControlChanged(const DialogControl& control);

    // The font as chosen: face, size in points, weight 700 for a style with
    // "Bold" (else 400), italic for one with "Italic".
    LogFont Font() const;
    const std::string& Name() const { return name_; }
    bool FaceBlank() const;
    bool StyleBlank() const;
    // The size in points, 0 when the box is blank or no number.
    int SizePoints() const;
    // 0 off, 1 on, 2 left as the cells had it.
    int StrikeOut() const;
    int Underline() const;
    uint32_t TextColour() const { return textColour_; }
    uint32_t FillColour() const { return fillColour_; }
    bool FontChanged() const { return fontChanged_; }
    bool EffectsChanged() const { return effectsChanged_; }
    bool TextColourChanged() const { return textChanged_; }
    bool FillColourChanged() const { return fillChanged_; }

private:
    void SelectByPrefix(int id);
    void FillColourBox(int id, uint32_t colour);
    bool ChooseOtherColour(int id, uint32_t* colour, bool* changed);
    uint32_t ColourOfItem(int item) const;
    int ItemOfColour(uint32_t colour) const;

    LogFont font_;
    std::string name_;
    TDialog* owner_;
    uint32_t textColour_;
    uint32_t fillColour_;
    bool fontChanged_ = false;
    bool effectsChanged_ = false;
    bool textChanged_ = false;
    bool fillChanged_ = false;
    std::vector<std::string> faces_;
};
