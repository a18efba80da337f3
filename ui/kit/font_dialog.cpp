// The "FontDlg" chooser: faces, styles and sizes as combo boxes, the size
// read as a decimal number of points and checked against the limits (the
// template is templates/font_dialog.dlg).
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

int RunFontDialog(TBaseWindow* owner, FontDialogRecord& record) {
    return RunDialogOnCopy(record, [&](FontDialogRecord* edited) { return new FontDlg(owner, edited); });
}
