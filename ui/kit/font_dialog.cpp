// The "FontDlg" chooser: faces, styles and sizes as combo boxes, the size
// read as a decimal number of points and checked against the limits (the
// template is templates/font_dialog.dlg).
#include "ui/kit/font_dialog.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/kit/color_chooser.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/font_base_dialog.h"

namespace {

// Edits a font record through combo and check boxes. OnInitDialog fills the lists to suit the
// record, DoDataExchange moves the values in both directions and refuses a bad size, and
// OnControlChanged follows the colour list. The chosen colour waits in colour_ until saving, while
// the other values are read from the controls at that time. RunFontDialog hands the dialog the
// record pointer that RunDialogOnCopy supplies.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kFontColourLabel = 1094;

class FontDlg : public TDialog {
public:
    FontDlg(TBaseWindow* owner, FontDialogRecord* record) : TDialog(owner, "FontDlg"), record_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        std::vector<std::string> faces = {"Arial", "Courier New", "Sans", "Serif", "Times New Roman"};
        bool known = false;
        for (const std::string& face : faces) known = known || face == record_->faceName;
        // A face outside the fixed list goes in front, so that the record's own font can be picked
        // again. The comparison is exact, case included.
        if (!known) faces.insert(faces.begin(), record_->faceName);
        SetControlItems(kFontFaceCombo, faces);
        SetControlItems(kFontStyleCombo, std::vector<std::string>(std::begin(kStyles), std::end(kStyles)));
        std::vector<std::string> sizes;
        // Limits of 8 and 12 leave 8, 9, 10, 11 and 12. The limits also apply to typed sizes, when
        // saving.
        for (int size : kSizes)
            if (size >= record_->minPoints && size <= record_->maxPoints) sizes.push_back(std::to_string(size));
        SetControlItems(kFontSizeCombo, sizes);
        ShowControl(kFontSizeErrorText, kShowHide);
        const bool colours = record_->colour != kNoFontColour;
        ShowControl(kFontColourLabel, colours ? kShowShow : kShowHide);
        ShowControl(kFontColourCombo, colours ? kShowShow : kShowHide);
        if (colours) FillColours();
        return result;
    }

    // With save false the record goes to the controls; with save true the controls go to the
    // record. The size is checked before the first write, so a refused size leaves the record as
    // it was.
    bool DoDataExchange(bool save) override {
        if (!save) {
            SetControlText(kFontFaceCombo, record_->faceName);
            // Bold counts 2 and italic 1, matching this file's kStyles: an italic font of normal
            // weight gives 1, "Italic".
            const int style = (record_->weight >= 700 ? 2 : 0) + (record_->italic ? 1 : 0);
            SetControlText(kFontStyleCombo, kStyles[style]);
            const int tenths = record_->pointTenths;
            // 105 tenths show as "10.5", 80 as "8".
            SetControlText(kFontSizeCombo, tenths % 10 ? std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)
                                                       : std::to_string(tenths / 10));
            SetControlValue(kFontUnderlineCheck, record_->underline ? 1 : 0);
            SetControlValue(kFontStrikeOutCheck, record_->strikeOut ? 1 : 0);
            return true;
        }
        const std::string& sizeText = ControlText(kFontSizeCombo);
        char* end = nullptr;
        const double points = std::strtod(sizeText.c_str(), &end);
        // An empty text and trailing characters such as "12pt" fail here. strtod also accepts
        // "nan", which would pass both limit comparisons, hence the finite test.
        const bool number = end != sizeText.c_str() && *end == '\0' && std::isfinite(points);
        if (!number || points < record_->minPoints || points > record_->maxPoints) {
            SetControlText(kFontSizeErrorText, "Size must be between " + std::to_string(record_->minPoints) + " and " +
                                                   std::to_string(record_->maxPoints) + " points.");
            ShowControl(kFontSizeErrorText, kShowShow);
            return false;
        }
        // Rounds to the nearest tenth: 10.25 is stored as 103.
        record_->pointTenths = static_cast<int>(std::lround(points * 10));
        if (!ControlText(kFontFaceCombo).empty()) record_->faceName = ControlText(kFontFaceCombo);
        const std::string& style = ControlText(kFontStyleCombo);
        // An empty style box means regular here; the record's old weight is not kept.
        record_->weight = style.find("Bold") != std::string::npos ? 700 : 400;
        record_->italic = style.find("Italic") != std::string::npos ? 1 : 0;
        record_->underline = Control(kFontUnderlineCheck).value ? 1 : 0;
        record_->strikeOut = Control(kFontStrikeOutCheck).value ? 1 : 0;
        // The marker for "no colour list" must survive saving, so it is not overwritten.
        if (record_->colour != kNoFontColour) record_->colour = colour_;
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Editing the size clears the message; the next failed save shows it again.
        if (control.id == kFontSizeCombo) ShowControl(kFontSizeErrorText, kShowHide);
        if (control.id != kFontColourCombo || record_->colour == kNoFontColour || control.value < 0 ||
            control.value >= static_cast<int>(control.items.size()))
            return;
        if (control.items[static_cast<size_t>(control.value)] == kOtherColourItem) {
            // The chooser starts from the colour chosen so far; Cancel keeps it.
            uint32_t chosen = colour_;
            if (RunColorChooser(Owner(), &chosen)) colour_ = chosen;
            FillColours();
        } else if (control.value + 1 < NamedColourCount()) {
            // The list leaves out Auto, so item 0 is named colour 1, Black. A Custom item is
            // number 16, fails the test above and keeps the current colour.
            colour_ = NamedColourValue(control.value + 1);
        }
    }

private:
    // The named colours but Auto, the colour itself when it is none of
    // them, and "Other..."; the colour's item selected.
    void FillColours() {
        std::vector<std::string> items;
        int chosen = -1;
        for (int i = 1; i < NamedColourCount(); ++i) {
            if (NamedColourValue(i) == colour_) chosen = i - 1;
            items.emplace_back(NamedColourName(i));
        }
        // No named colour matched, Auto not being tried, so the colour gets its own item just
        // before "Other...".
        if (chosen < 0) {
            chosen = static_cast<int>(items.size());
            items.push_back(CustomColourText(colour_));
        }
        items.emplace_back(kOtherColourItem);
        SetControlItems(kFontColourCombo, items);
        SetControlValue(kFontColourCombo, chosen);
        SetControlText(kFontColourCombo, items[static_cast<size_t>(chosen)]);
    }

    FontDialogRecord* record_;
    // Reads record_, which therefore has to be declared before it: members are initialised in
    // declaration order.
    uint32_t colour_ = record_->colour;
};

}  // namespace

int RunFontDialog(TBaseWindow* owner, FontDialogRecord& record) {
    return RunDialogOnCopy(record, [&](FontDialogRecord* edited) { return new FontDlg(owner, edited); });
}
