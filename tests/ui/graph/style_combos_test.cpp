// The owner-drawn style lists: pixel probes of their item pictures at 96 dpi (blank items, patterns, the 13 widths, frame codes, shades, hatches, symbols, the colour item) and the colour chooser's OK and Cancel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graph_sheet_fixture.h"
#include "ui/kit/color_chooser.h"
#include "ui/graph/style_combos.h"
#include "ui/kit/dialog_template.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kSelected = 0xE0E0E0;
constexpr uint32_t kFrameFill = 0xC0F0F6;  // RGB(246, 240, 192)

// A dialog with one combo (id 10, 120 pixels wide) that the lists draw for.
class ComboOwner : public StyleComboOwner {
public:
    ComboOwner() {
        RegisterDialogTemplate("TEST_STYLE_COMBO", "Styles", 200, 100,
                               {MakeControl(10, ControlKind::kComboBox, "", MakeRect(10, 10, 120, 16))});
        dialog = std::make_unique<TDialog>(nullptr, "TEST_STYLE_COMBO");
        dialog->LoadTemplate();
    }
    TDialog& OwnerDialog() override { return *dialog; }
    uint32_t GetOwnerColor(int) override { return colour; }
    void SetOwnerColor(int, uint32_t c) override { colour = c; }
    void MarkEdited() override { ++edits; }

    std::unique_ptr<TDialog> dialog;
    uint32_t colour = 0x0000FF;
    int edits = 0;
};

enum class Kind { kPattern, kWidth, kFrame, kSymbol, kShade, kFineShade, kHatch };

std::unique_ptr<LAttrCombo> MakeCombo(Kind kind, ComboOwner* owner, const uint32_t* colour) {
    switch (kind) {
    case Kind::kPattern: return std::make_unique<LPatCombo>(owner, 10, nullptr);
    case Kind::kWidth: return std::make_unique<LWidthCombo>(owner, 10, nullptr);
    case Kind::kFrame: return std::make_unique<FrameCombo>(owner, 10);
    case Kind::kSymbol: return std::make_unique<LSymbolCombo>(owner, 10, colour);
    case Kind::kShade: return std::make_unique<LGrayShadeCombo>(owner, 10, nullptr);
    case Kind::kFineShade: {
        auto combo = std::make_unique<LGrayShadeCombo>(owner, 10, nullptr);
        combo->fineShades = 1;
        return combo;
    }
    case Kind::kHatch: return std::make_unique<LHatchCombo>(owner, 10, nullptr);
    }
    return nullptr;
}

TEST(StyleComboTest, ItemPicturesAtNinetySixDpi) {
    const uint32_t red = 0x0000FF;
    struct Case {
        Kind kind;
        int items, height;
        int item, selected, blank;
        int x, y;
        uint32_t want;
        const char* what;
    } cases[] = {
        {Kind::kPattern, 12, 16, 0, -1, 0, 60, 8, kBlack, "a solid line at the middle"},
        {Kind::kPattern, 12, 16, 0, -1, 0, 60, 4, kWhite, "white above it"},
        {Kind::kPattern, 12, 16, 0, 0, 0, 60, 4, kSelected, "the selected item on light grey"},
        {Kind::kPattern, 12, 16, 3, -1, 1, 60, 8, kButtonFaceColor, "a blank item has no line"},
        {Kind::kPattern, 12, 16, 3, 3, 1, 60, 8, kButtonFaceColor, "blank whatever is selected"},
        {Kind::kPattern, 12, 16, 11, -1, 0, 100, 8, kWhite, "None draws no line"},
        {Kind::kWidth, 13, 18, 12, -1, 0, 100, 9, kBlack, "7 points: the line's middle"},
        {Kind::kWidth, 13, 18, 12, -1, 0, 100, 5, kBlack, "7 points: 9 pixels wide"},
        {Kind::kWidth, 13, 18, 0, -1, 0, 100, 9, kBlack, "1/4 point: one pixel"},
        {Kind::kWidth, 13, 18, 0, -1, 0, 100, 7, kWhite, "1/4 point: nothing beside it"},
        {Kind::kFrame, 17, 18, 0, -1, 0, 95, 9, kWhite, "code 0 has no fill"},
        {Kind::kFrame, 17, 18, 16, -1, 0, 95, 9, kFrameFill, "code 16 has the fill"},
        {Kind::kFrame, 17, 18, 16, -1, 0, 20, 9, kFrameFill, "code 16 has no sides"},
        {Kind::kFrame, 17, 18, 1, -1, 0, 20, 9, kBlack, "code 1 closes the box: left"},
        {Kind::kFrame, 17, 18, 1, -1, 0, 99, 9, kBlack, "code 1: right"},
        {Kind::kFrame, 17, 18, 2, -1, 0, 99, 9, kFrameFill, "code 2 is the left side alone"},
        {Kind::kSymbol, 14, 16, 1, -1, 0, 8, 8, red, "the sample symbol in the element's colour"},
        {Kind::kSymbol, 14, 16, 1, -1, 0, 48, 8, kBlack, "and in black"},
        {Kind::kSymbol, 14, 16, 1, -1, 1, 8, 8, kButtonFaceColor, "a blank symbol item"},
        {Kind::kShade, 17, 16, 4, -1, 0, 60, 8, 0xBFBFBF, "255 - 16 x 4"},
        {Kind::kShade, 17, 16, 16, -1, 0, 60, 8, kBlack, "clamped at 0"},
        {Kind::kFineShade, 17, 16, 4, -1, 0, 60, 8, 0xDFDFDF, "255 - 8 x 4"},
        {Kind::kHatch, 7, 16, 0, -1, 0, 60, 8, 0xDFDFDF, "no hatch: grey 223"},
    };
    for (const Case& c : cases) {
        ComboOwner owner;
        std::unique_ptr<LAttrCombo> combo = MakeCombo(c.kind, &owner, &red);
        combo->SetBlank(c.blank);
        combo->InsertItems(c.items, c.height);
        owner.dialog->SetControlValue(10, c.selected);
        combo->Redraw();
        ASSERT_EQ(combo->PictureCount(), c.items) << c.what;
        EXPECT_EQ(combo->Picture(c.item)->PixelAt(c.x, c.y), c.want) << c.what;
    }
}

TEST(StyleComboTest, WidthLabelsStopAtCodeTwelve) {
    const char* want[] = {"1/4 pt", "3/8 pt", "1/2 pt", "3/4 pt", "1.0 pt", "1.5 pt", "2.0 pt",
                          "2.5 pt", "3.0 pt", "4.0 pt", "5.0 pt", "6.0 pt", "7.0 pt"};
    for (int code = 0; code < 13; ++code) EXPECT_STREQ(WidthLabel(code), want[code]) << code;
    EXPECT_EQ(WidthLabel(13), nullptr);
    EXPECT_EQ(WidthLabel(-1), nullptr);
}

TEST(StyleComboTest, HatchesAreDarkOverGrey) {
    // Each hatch code puts RGB(16, 16, 16) on some pixels of its item, none on code 0.
    for (int code = 0; code < 7; ++code) {
        ComboOwner owner;
        LHatchCombo combo(&owner, 10, nullptr);
        combo.InsertItems(7, 16);
        int dark = 0;
        for (int y = 2; y < 15; ++y)
            for (int x = 2; x < 110; ++x) dark += combo.Picture(code)->PixelAt(x, y) == 0x101010;
        if (code == 0) EXPECT_EQ(dark, 0);
        else EXPECT_GT(dark, 20) << code;
    }
}

class ColorComboTest : public sheettest::SheetTest {};

TEST_F(ColorComboTest, OkStoresTheColourAndCancelChangesNothing) {
    struct Case {
        bool bound;  // through colorRef (the page told) or through the owner
        int button;
        uint32_t want;
        int edits;
    } cases[] = {
        {true, kIdOk, 0x00FF00, 1},
        {false, kIdOk, 0x00FF00, 1},
        {true, kIdCancel, 0x0000FF, 0},
        {false, kIdCancel, 0x0000FF, 0},
    };
    for (const Case& c : cases) {
        ComboOwner owner;
        ComboOwner page;
        uint32_t value = 0x0000FF;
        LColorCombo combo(&owner, 1, 10, nullptr, c.bound ? &value : nullptr, &page);
        combo.Redraw();
        EXPECT_EQ(combo.Picture(0)->PixelAt(60, 8), 0x0000FFu) << "the current colour";
        EXPECT_EQ(combo.Picture(0)->PixelAt(1, 8), 0xB4B4B4u) << "its grey outline";
        CustomColorTable()[7] = 0x123456;
        AnswerColor(0x00FF00, c.button);
        EXPECT_EQ(combo.Press(), c.button == kIdOk ? 1 : 0);
        EXPECT_EQ(combo.GetColor(), c.want);
        EXPECT_EQ(c.bound ? value : owner.colour, c.want);
        EXPECT_EQ((c.bound ? page : owner).edits, c.edits);
        EXPECT_EQ(CustomColorTable()[7], 0x0000FFu) << "the eighth custom colour took the current colour";
        EXPECT_EQ(combo.Picture(0)->PixelAt(60, 8), c.want);
        // The chooser opened on the current colour.
        EXPECT_EQ(driver.Transcript().back().TextOf(706), "255");
        EXPECT_EQ(driver.Transcript().back().TextOf(707), "0");
    }
}

}  // namespace
