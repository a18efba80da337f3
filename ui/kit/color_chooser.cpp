// The kit's colour chooser: basic and custom colour lists, red, green and blue edits, and the program-wide custom colours.
#include "ui/kit/color_chooser.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"

namespace {

// Runs a colour choice on a private copy and hands it back on OK. The three channel edits hold the
// current choice: picking a list entry writes its channels into them, and both OK and the add
// button read them back through ReadChoice. Colours travel as one packed number with red in the
// low byte. The basic table is computed once and stays constant, while the custom table is one
// shared array that the dialog edits in place, so entries added before a Cancel remain.
constexpr uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Lists the channels as red, green, blue: 0x0080FF becomes "255 128 0". The longest result, "255
// 255 255", fits the buffer.
std::string ColorText(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%u %u %u", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

std::vector<std::string> ItemsOf(const uint32_t* colours, int count) {
    std::vector<std::string> items;
    for (int k = 0; k < count; ++k) items.push_back(ColorText(colours[k]));
    return items;
}

// A whole number 0 to 255 with nothing else but blanks around it.
bool ReadChannel(const std::string& text, int* value) {
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    char* end = nullptr;
    // A number too large for long comes back as the largest long, which the range test below
    // refuses.
    const long number = std::strtol(begin, &end, 10);
    // Nothing was converted. Without this test an empty text would pass as 0.
    if (end == begin) return false;
    while (*end == ' ') ++end;
    if (*end != '\0' || number < 0 || number > 255) return false;
    *value = static_cast<int>(number);
    return true;
}

class ColorChooserDialog : public TDialog {
public:
    // The colour is borrowed: it is read at the start and written on OK, so it must outlive the
    // dialog.
    ColorChooserDialog(TBaseWindow* owner, uint32_t* colour) : TDialog(owner, "CHOOSECOLOR"), colour_(colour) {}

    int OnInitDialog() override {
        SetControlItems(kChooseColorBasicList, ItemsOf(BasicColors().data(), kBasicColorCount));
        SetControlItems(kChooseColorCustomList, ItemsOf(CustomColorTable().data(), kCustomColorCount));
        ShowControl(kChooseColorErrorText, kShowHide);
        // The base call comes last; it runs DoDataExchange(false), which puts the starting colour
        // into the edits, and then places the dialog.
        return TDialog::OnInitDialog();
    }

    // A false result on saving makes TDialog::OnOK leave the dialog open.
    bool DoDataExchange(bool save) override {
        if (!save) {
            ShowChannels(*colour_);
            return true;
        }
        uint32_t chosen;
        if (!ReadChoice(&chosen)) {
            ShowControl(kChooseColorErrorText, kShowNormal);
            return false;
        }
        *colour_ = chosen;
        return true;
    }

    // TDialog calls this for user changes only, so the texts set by ShowChannels do not lead back
    // here.
    void OnControlChanged(const DialogControl& control) override {
        // A list without a selection has value -1, which must not become an index.
        if (control.value < 0) return;
        if (control.id == kChooseColorBasicList) ShowChannels(BasicColors()[static_cast<size_t>(control.value)]);
        if (control.id == kChooseColorCustomList)
            ShowChannels(CustomColorTable()[static_cast<size_t>(control.value)]);
    }

    bool OnCommand(int id) override {
        if (id != kChooseColorAddCustom) return TDialog::OnCommand(id);
        uint32_t chosen;
        if (!ReadChoice(&chosen)) {
            ShowControl(kChooseColorErrorText, kShowNormal);
            return true;
        }
        const int selected = Control(kChooseColorCustomList).value;
        CustomColorTable()[static_cast<size_t>(selected >= 0 ? selected : 0)] = chosen;
        // Refilling shows the new entry's text; SetControlItems also clears the selection.
        SetControlItems(kChooseColorCustomList, ItemsOf(CustomColorTable().data(), kCustomColorCount));
        return true;
    }

private:
    void ShowChannels(uint32_t colour) {
        SetControlText(kChooseColorRedEdit, std::to_string(colour & 0xFF));
        SetControlText(kChooseColorGreenEdit, std::to_string((colour >> 8) & 0xFF));
        SetControlText(kChooseColorBlueEdit, std::to_string((colour >> 16) & 0xFF));
    }

    bool ReadChoice(uint32_t* colour) const {
        int red, green, blue;
        if (!ReadChannel(ControlText(kChooseColorRedEdit), &red) ||
            !ReadChannel(ControlText(kChooseColorGreenEdit), &green) ||
            !ReadChannel(ControlText(kChooseColorBlueEdit), &blue))
            return false;
        *colour = Rgb(red, green, blue);
        return true;
    }

    uint32_t* colour_;
};

}  // namespace

const std::array<uint32_t, kBasicColorCount>& BasicColors() {
    // Eight hues (red, orange, yellow, green, cyan, blue, violet, magenta)
    // in five strengths from light to dark, then eight greys.
    static const std::array<uint32_t, kBasicColorCount> colours = [] {
        std::array<uint32_t, kBasicColorCount> table{};
        static const int hues[8][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 192, 0},
                                       {0, 255, 255}, {0, 0, 255},   {128, 0, 255}, {255, 0, 255}};
        static const double strengths[5] = {0.25, 0.5, 1.0, 0.75, 0.5};
        for (int row = 0; row < 5; ++row) {
            for (int hue = 0; hue < 8; ++hue) {
                int channel[3];
                for (int c = 0; c < 3; ++c) {
                    // With row 0, a channel of 0 becomes 0 + 255 * 0.75 = 191 and one of 255 stays
                    // 255. With row 3, a channel of 255 becomes 255 * 0.75 = 191. Fractions are
                    // cut off.
                    const double v = hues[hue][c];
                    // Light rows mix towards white, dark rows scale towards black.
                    channel[c] = row < 2 ? static_cast<int>(v + (255 - v) * (1 - strengths[row]))
                                         : static_cast<int>(v * strengths[row]);
                }
                table[static_cast<size_t>(row * 8 + hue)] = Rgb(channel[0], channel[1], channel[2]);
            }
        }
        for (int k = 0; k < 8; ++k) {
            // Even steps from white to black: k = 1 gives 255 - 36 = 219 and k = 7 gives 0.
            // Multiplying before dividing keeps the steps from collapsing.
            const int grey = 255 - k * 255 / 7;
            table[static_cast<size_t>(40 + k)] = Rgb(grey, grey, grey);
        }
        return table;
    }();
    return colours;
}

std::array<uint32_t, kCustomColorCount>& CustomColorTable() {
    static std::array<uint32_t, kCustomColorCount> table = [] {
        std::array<uint32_t, kCustomColorCount> white{};
        white.fill(0xFFFFFF);
        return white;
    }();
    return table;
}

int RunColorChooser(TBaseWindow* owner, uint32_t* colour) {
    uint32_t chosen = *colour;
    // RunModalDialog deletes the dialog. Results other than kIdOk count as a cancel, including the
    // -1 for a template that is not found.
    if (RunModalDialog(new ColorChooserDialog(owner, &chosen), 0) != kIdOk) return 0;
    *colour = chosen;
    return 1;
}
