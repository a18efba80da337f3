// The font chooser inside the table options' Font/Color page and the graph
// font dialogs.
#include "ui/kit/font_base_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#ifdef OSTREL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "platform/windows1252.h"
#include "ui/kit/color_chooser.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"

namespace {

// Fills the owner dialog's boxes from a font and two colours, notes which group the user changed,
// and reads the result back. Fill comes first: it sets the lists, the selections and the check
// states. The owner then forwards each change to OnControlChanged, which completes typed texts and
// keeps the two colours in members. Font, SizePoints and the blank tests read the live controls
// instead, and Font lays what it finds over the original font, so boxes left blank keep the old
// values. The colour table's order doubles as the item order of the colour boxes.
const char* const kStyles[] = {"Regular", "Bold", "Italic", "Bold Italic"};
// Must stay in ascending order: Fill puts an unlisted height before the first larger size.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};
// Longest size text the size box takes.
constexpr size_t kSizeTextLimit = 32;

// The colour boxes' items: Auto, the sixteen basic colours, a "Custom"
// item for a colour outside them when one is shown, and "Other...", which
// opens the colour chooser over the whole range of colours.
struct NamedColour {
    const char* name;
    // Laid out as 0x00BBGGRR, red in the low byte, so Maroon is 0x000080 and Navy 0x800000.
    uint32_t colour;
};
// The index here is the item number in a colour box. Auto has to stay first, because the font
// dialog skips index 0 to leave it out.
const NamedColour kColours[] = {
    {"Auto", kAutoColour},      {"Black", 0x000000},      {"Maroon", 0x000080},     {"Green", 0x008000},
    {"Olive", 0x008080},        {"Navy", 0x800000},       {"Purple", 0x800080},     {"Teal", 0x808000},
    {"Silver", 0xC0C0C0},       {"Grey", 0x808080},       {"Red", 0x0000FF},        {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},       {"Blue", 0xFF0000},       {"Fuchsia", 0xFF00FF},    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
};

// The casts keep bytes above 127 from reaching the case mapping as negative values.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return platform::CharUpperByte(static_cast<unsigned char>(x)) <
               platform::CharUpperByte(static_cast<unsigned char>(y));
    });
}

// An empty prefix matches any text, so SelectByPrefix returns before calling this with one.
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (platform::CharUpperByte(static_cast<unsigned char>(text[i])) !=
            platform::CharUpperByte(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

// Duplicates are dropped by exact spelling; the sort afterwards ignores case, so two names that
// differ in case both stay and end up side by side.
std::vector<std::string> FontFamilyNames() {
    std::vector<std::string> names;
#ifdef OSTREL_HAVE_FONTCONFIG
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        // A null configuration means fontconfig's current one, and the empty pattern matches every
        // font; the object set limits the answer to family names.
        FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
        std::set<std::string> seen;
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* family = nullptr;
            // A font may carry its family under several names; each counts.
            for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
                if (family && seen.insert(reinterpret_cast<const char*>(family)).second)
                    names.emplace_back(reinterpret_cast<const char*>(family));
        }
        // The family strings belong to the font set, so they had to be copied into names before
        // this point.
        if (fonts) FcFontSetDestroy(fonts);
        if (objects) FcObjectSetDestroy(objects);
        if (pattern) FcPatternDestroy(pattern);
    }
#endif
    // Reached without fontconfig, when it fails to start, and when it lists no family, so the face
    // box has entries in each case.
    if (names.empty()) names = {"Arial", "Courier New", "Sans", "Serif", "Times New Roman"};
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

CFontBaseDlg::CFontBaseDlg(const LogFont& font, const std::string& name, TDialog* owner, uint32_t textColour,
                           uint32_t fillColour)
    : font_(font), name_(name), owner_(owner), textColour_(textColour), fillColour_(fillColour) {}

// The lists are the owner's controls; the chooser holds only its copy of
// the face names, which goes with it.
CFontBaseDlg::~CFontBaseDlg() = default;

// The blank flags suppress both the selection and the text of their box. The changed flags are not
// set here, since filling is no choice of the user.
void CFontBaseDlg::Fill(bool faceBlank, bool sizeBlank, bool styleBlank, int strikeOut, int underline) {
    faces_ = FontFamilyNames();
    owner_->SetControlItems(kFontBaseFaceCombo, faces_);
    owner_->SetControlItems(kFontBaseStyleCombo, std::vector<std::string>(std::begin(kStyles), std::end(kStyles)));
    std::vector<std::string> sizes;
    bool listed = false;
    for (int size : kSizes) {
        // A height of 13 is inserted before 14. A height of 60 passes the whole loop and is
        // appended after 48.
        if (!listed && !sizeBlank && font_.height > 0 && font_.height < size) {
            sizes.push_back(std::to_string(font_.height));
            listed = true;
        }
        // Marks a listed height as present; without this a height of 12 would be added a second
        // time, before 14.
        if (size == font_.height) listed = true;
        sizes.push_back(std::to_string(size));
    }
    if (!listed && !sizeBlank && font_.height > 0) sizes.push_back(std::to_string(font_.height));
    owner_->SetControlItems(kFontBaseSizeCombo, sizes);
    owner_->SetControlTextLimit(kFontBaseSizeCombo, static_cast<int>(kSizeTextLimit));
    const auto face = std::find(faces_.begin(), faces_.end(), std::string(font_.faceName));
    if (!faceBlank && face == faces_.end()) {
        // A face the display does not list still shows as the cells have it.
        owner_->SetControlText(kFontBaseFaceCombo, font_.faceName);
    } else if (!faceBlank) {
        owner_->SetControlValue(kFontBaseFaceCombo, static_cast<int>(face - faces_.begin()));
        owner_->SetControlText(kFontBaseFaceCombo, *face);
    }
    if (!styleBlank) {
        // Bold counts 1 and italic 2, which fits the order of kStyles in this file: bold italic
        // gives 3. The font dialog's list has another order and its own sum.
        const int style = (font_.weight >= 700 ? 1 : 0) + (font_.italic ? 2 : 0);
        owner_->SetControlValue(kFontBaseStyleCombo, style);
        owner_->SetControlText(kFontBaseStyleCombo, kStyles[style]);
    }
    if (!sizeBlank) owner_->SetControlText(kFontBaseSizeCombo, std::to_string(font_.height));
    // Passed on as given, 2 being the third state for cells that differ.
    owner_->SetControlValue(kFontBaseStrikeOutCheck, strikeOut);
    owner_->SetControlValue(kFontBaseUnderlineCheck, underline);
    FillColourBox(kFontBaseTextColourCombo, textColour_);
    FillColourBox(kFontBaseFillColourCombo, fillColour_);
}

// The items of a colour box, with the Custom item when the colour is none
// of the named ones; the colour's item selected.
void CFontBaseDlg::FillColourBox(int id, uint32_t colour) {
    std::vector<std::string> items;
    for (const NamedColour& c : kColours) items.emplace_back(c.name);
    const int named = ItemOfColour(colour);
    const bool custom = named < 0;
    if (custom) items.push_back(CustomColourText(colour));
    items.emplace_back(kOtherColourItem);
    owner_->SetControlItems(id, items);
    // With 17 named colours the Custom item is number 17 and "Other..." follows as 18; without
    // Custom, "Other..." itself is 17.
    const int item = custom ? static_cast<int>(std::size(kColours)) : named;
    owner_->SetControlValue(id, item);
    owner_->SetControlText(id, item >= 0 ? items[static_cast<size_t>(item)] : "");
}

// "Other..." in a colour box: the chooser starts from the box's colour;
// OK takes its choice, Cancel leaves the box as it was.
bool CFontBaseDlg::ChooseOtherColour(int id, uint32_t* colour, bool* changed) {
    // Auto is a marker and no real colour, so the chooser starts from black for it.
    uint32_t chosen = *colour == kAutoColour ? 0 : *colour;
    if (RunColorChooser(owner_->Owner(), &chosen)) {
        *colour = chosen;
        *changed = true;
    }
    // Needed after Cancel too: the box stands on "Other..." at this moment, and refilling moves
    // the selection back to the colour's own item and adds or drops Custom.
    FillColourBox(id, *colour);
    return true;
}

// The first match in list order wins: "b" gives Bold, while "bold i" is too long for Bold and
// reaches Bold Italic. Without a match the typed text stays as it is.
void CFontBaseDlg::SelectByPrefix(int id) {
    const DialogControl& control = owner_->Control(id);
    // A copy, because setting the control's text below replaces what was typed.
    const std::string typed = control.text;
    if (typed.empty()) return;
    for (size_t i = 0; i < control.items.size(); ++i) {
        if (StartsWithIgnoringCase(control.items[i], typed)) {
            owner_->SetControlValue(id, static_cast<int>(i));
            owner_->SetControlText(id, control.items[i]);
            return;
        }
    }
}

bool CFontBaseDlg::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
    case kFontBaseFaceCombo:
    case kFontBaseStyleCombo:
        // An entry picked from the list already equals its item's text, so the prefix search is
        // left to typed text.
        if (control.value < 0 || control.text != control.items[static_cast<size_t>(control.value)]) SelectByPrefix(control.id);
        fontChanged_ = true;
        return true;
    // Sizes are not completed from the list, so any typed number can stand; SizePoints reads it
    // later.
    case kFontBaseSizeCombo: fontChanged_ = true; return true;
    case kFontBaseStrikeOutCheck:
    case kFontBaseUnderlineCheck: effectsChanged_ = true; return true;
    case kFontBaseTextColourCombo:
    case kFontBaseFillColourCombo: {
        const bool text = control.id == kFontBaseTextColourCombo;
        uint32_t& colour = text ? textColour_ : fillColour_;
        bool& changed = text ? textChanged_ : fillChanged_;
        // With no item selected the change still counts as handled, but colour and flag stay
        // untouched.
        if (control.value < 0 || control.value >= static_cast<int>(control.items.size())) return true;
        // Has to come before the index test below, since the position of "Other..." depends on
        // whether a Custom item is present.
        if (control.items[static_cast<size_t>(control.value)] == kOtherColourItem)
            return ChooseOtherColour(control.id, &colour, &changed);
        // The Custom item stands for the colour already chosen.
        if (control.value < static_cast<int>(std::size(kColours))) colour = ColourOfItem(control.value);
        changed = true;
        return true;
    }
    default: return false;
    }
}

int NamedColourCount() { return static_cast<int>(std::size(kColours)); }
// The index is not checked, here or in NamedColourValue: callers keep it from 0 to
// NamedColourCount() - 1.
const char* NamedColourName(int index) { return kColours[index].name; }
uint32_t NamedColourValue(int index) { return kColours[index].colour; }

std::string CustomColourText(uint32_t colour) {
    char text[48];
    // Red is taken from the low byte: 0x0080FF becomes "Custom (255, 128, 0)".
    std::snprintf(text, sizeof text, "Custom (%u, %u, %u)", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

uint32_t CFontBaseDlg::ColourOfItem(int item) const {
    return item >= 0 && item < static_cast<int>(std::size(kColours)) ? kColours[item].colour : kAutoColour;
}

// Auto is found like any other entry, as item 0; -1 tells FillColourBox to add a Custom item.
int CFontBaseDlg::ItemOfColour(uint32_t colour) const {
    for (size_t i = 0; i < std::size(kColours); ++i)
        if (kColours[i].colour == colour) return static_cast<int>(i);
    return -1;
}

bool CFontBaseDlg::FaceBlank() const { return owner_->ControlText(kFontBaseFaceCombo).empty(); }
bool CFontBaseDlg::StyleBlank() const { return owner_->ControlText(kFontBaseStyleCombo).empty(); }

int CFontBaseDlg::SizePoints() const {
    const std::string& text = owner_->ControlText(kFontBaseSizeCombo);
    // The text must begin with a digit, so "-3" and " 12" give 0. atoi then stops at the first
    // other character: "10.5" gives 10.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return 0;
    return std::atoi(text.c_str());
}

int CFontBaseDlg::StrikeOut() const { return owner_->Control(kFontBaseStrikeOutCheck).value; }
int CFontBaseDlg::Underline() const { return owner_->Control(kFontBaseUnderlineCheck).value; }

// Starts from the font passed to the constructor and replaces just the parts whose boxes hold
// something.
LogFont CFontBaseDlg::Font() const {
    LogFont font = font_;
    const std::string& face = owner_->ControlText(kFontBaseFaceCombo);
    if (!face.empty()) {
        std::strncpy(font.faceName, face.c_str(), sizeof font.faceName - 1);
        // strncpy writes no terminator when the name fills the space, so the last byte is set
        // here; longer names are cut.
        font.faceName[sizeof font.faceName - 1] = '\0';
    }
    const std::string& style = owner_->ControlText(kFontBaseStyleCombo);
    if (!style.empty()) {
        // "Bold Italic" satisfies both searches. A text with neither word gives weight 400,
        // upright.
        font.weight = style.find("Bold") != std::string::npos ? 700 : 400;
        font.italic = style.find("Italic") != std::string::npos ? 1 : 0;
    }
    const int points = SizePoints();
    if (points > 0) font.height = points;
    const int strike = StrikeOut(), underline = Underline();
    // 2 means the cells differ and the user left it so; the original font's flag is kept.
    if (strike != 2) font.strikeOut = static_cast<uint8_t>(strike);
    if (underline != 2) font.underline = static_cast<uint8_t>(underline);
    return font;
}
