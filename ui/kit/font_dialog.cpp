// The "FontDlg" chooser: faces, styles and sizes as combo boxes, the size
// read as a decimal number of points and checked against the limits.
#include "ui/kit/font_dialog.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"

namespace {

const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

void AddTemplate() {
    DialogTemplate t;
    t.name = "FontDlg";
    t.caption = "Font";
    t.clientWidth = 420;
    t.clientHeight = 260;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kStatic, "&Font:", 10, 10, 160, 14);
    add(kFontFaceCombo, ControlKind::kComboBox, "", 10, 26, 160, 120);
    add(0xFFFF, ControlKind::kStatic, "Font st&yle:", 180, 10, 110, 14);
    add(kFontStyleCombo, ControlKind::kComboBox, "", 180, 26, 110, 120);
    add(0xFFFF, ControlKind::kStatic, "&Size:", 300, 10, 60, 14);
    add(kFontSizeCombo, ControlKind::kComboBox, "", 300, 26, 60, 120);
    add(0xFFFF, ControlKind::kGroupBox, "Effects", 10, 150, 160, 60);
    add(kFontStrikeOutCheck, ControlKind::kCheckBox, "Stri&keout", 20, 166, 140, 16);
    add(kFontUnderlineCheck, ControlKind::kCheckBox, "&Underline", 20, 186, 140, 16);
    add(kFontSampleText, ControlKind::kStatic, "AaBbYyZz", 180, 160, 180, 40);
    add(kFontSizeErrorText, ControlKind::kStatic, "", 10, 220, 250, 14);
    add(1, ControlKind::kDefaultButton, "OK", 370, 26, 45, 23);
    add(2, ControlKind::kButton, "Cancel", 370, 56, 45, 23);
    RegisterDialogTemplate(t);
}

class FontDlg : public TDialog {
public:
    FontDlg(TBaseWindow* owner, FontDialogRecord* record) : TDialog(owner, "FontDlg"), record_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        std::vector<std::string> faces = {"Arial", "Courier New", "Sans", "Serif", "Times New Roman"};
        bool known = false;
        for (const std::string& face : faces) known = known || face == record_->faceName;
        if (!known) faces.insert(faces.begin(), record_->faceName);
        SetControlItems(kFontFaceCombo, faces);
        SetControlItems(kFontStyleCombo, std::vector<std::string>(std::begin(kStyles), std::end(kStyles)));
        std::vector<std::string> sizes;
        for (int size : kSizes)
            if (size >= record_->minPoints && size <= record_->maxPoints) sizes.push_back(std::to_string(size));
        SetControlItems(kFontSizeCombo, sizes);
        ShowControl(kFontSizeErrorText, kShowHide);
        return result;
    }

    bool DoDataExchange(bool save) override {
        if (!save) {
            SetControlText(kFontFaceCombo, record_->faceName);
            const int style = (record_->weight >= 700 ? 2 : 0) + (record_->italic ? 1 : 0);
            SetControlText(kFontStyleCombo, kStyles[style]);
            const int tenths = record_->pointTenths;
            SetControlText(kFontSizeCombo, tenths % 10 ? std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)
                                                       : std::to_string(tenths / 10));
            SetControlValue(kFontUnderlineCheck, record_->underline ? 1 : 0);
            SetControlValue(kFontStrikeOutCheck, record_->strikeOut ? 1 : 0);
            return true;
        }
        const std::string& sizeText = ControlText(kFontSizeCombo);
        char* end = nullptr;
        const double points = std::strtod(sizeText.c_str(), &end);
        const bool number = end != sizeText.c_str() && *end == '\0' && std::isfinite(points);
        if (!number || points < record_->minPoints || points > record_->maxPoints) {
            SetControlText(kFontSizeErrorText, "Size must be between " + std::to_string(record_->minPoints) + " and " +
                                                   std::to_string(record_->maxPoints) + " points.");
            ShowControl(kFontSizeErrorText, kShowShow);
            return false;
        }
        record_->pointTenths = static_cast<int>(std::lround(points * 10));
        if (!ControlText(kFontFaceCombo).empty()) record_->faceName = ControlText(kFontFaceCombo);
        const std::string& style = ControlText(kFontStyleCombo);
        record_->weight = style.find("Bold") != std::string::npos ? 700 : 400;
        record_->italic = style.find("Italic") != std::string::npos ? 1 : 0;
        record_->underline = Control(kFontUnderlineCheck).value ? 1 : 0;
        record_->strikeOut = Control(kFontStrikeOutCheck).value ? 1 : 0;
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kFontSizeCombo) ShowControl(kFontSizeErrorText, kShowHide);
    }

private:
    FontDialogRecord* record_;
};

}  // namespace

void RegisterFontDialogTemplate() { AddTemplate(); }

int RunFontDialog(TBaseWindow* owner, FontDialogRecord& record) {
    return RunDialogOnCopy(record, [&](FontDialogRecord* edited) { return new FontDlg(owner, edited); });
}
