// The Type and Frame pages of the "Graph Options" sheet: the basic graph type with its variants, stacking and sample breaks; colours, frame border, grid lines, indents and the frame size.
#pragma once

#include <cstdint>
#include <string>

#include "ui/graph/graph_options_sheet.h"

// Controls of the type page.
inline constexpr int kTypeList = 375;
inline constexpr int kTypeMixedCombo = 466;
inline constexpr int kTypeMixedGroup = 467;
inline constexpr int kTypeXYCombo = 494;
inline constexpr int kTypeXYGroup = 493;
inline constexpr int kTypeStackCheck = 455;
inline constexpr int kTypeStackGroup = 481;
inline constexpr int kTypeSampleGroup = 595;
inline constexpr int kTypeSampleCombo = 472;
inline constexpr int kTypeConnectCheck = 473;

// Controls of the frame page.
inline constexpr int kFrameAxesCombo = 399;
inline constexpr int kFrameAxesLabel = 520;
inline constexpr int kFrameBorderWidthCombo = 635;
inline constexpr int kFrameFillColorCombo = 507;
inline constexpr int kFrameBackgroundCombo = 506;
inline constexpr int kFrameBorderColorCombo = 508;
inline constexpr int kFrameGridColorCombo = 509;
inline constexpr int kFrameGridPatternCombo = 516;
inline constexpr int kFrameGridWidthCombo = 517;
inline constexpr int kFrameFillShadingCombo = 530;
inline constexpr int kFrameBackgroundShadingCombo = 531;
inline constexpr int kFrameGrayscaleCheck = 392;
inline constexpr int kFrameScreenOnlyCheck = 466;
inline constexpr int kFrameAutoAspectRadio = 447;
inline constexpr int kFrameInchesRadio = 451;
inline constexpr int kFrameHeightLabel = 521;
inline constexpr int kFrameHeightEdit = 453;
inline constexpr int kFrameWidthLabel = 522;
inline constexpr int kFrameWidthEdit = 454;
inline constexpr int kFrameRatioEdit = 446;
inline constexpr int kFrameRatioLabel = 449;
inline constexpr int kFrameRatioUnitLabel = 450;
inline constexpr int kFrameAutoReduceCheck = 459;
inline constexpr int kFrameGridLeftCheck = 513;
inline constexpr int kFrameGridRightCheck = 512;
inline constexpr int kFrameGridBottomCheck = 514;
inline constexpr int kFrameGridTopCheck = 525;
inline constexpr int kFrameIndentHCombo = 510;
inline constexpr int kFrameIndentVCombo = 511;
inline constexpr int kFrameIndentHLabel = 523;
inline constexpr int kFrameIndentVLabel = 524;

// The full type table: entry n's text and type word; 18 stands for a
// special kind ("Special").
inline constexpr int kTypeEntryCount = 14;
inline constexpr int kSpecialTypeIndex = 18;
const char* TypeEntryText(int index);
// The entry a type stands for: 18 for a special kind, 5 for the mixed bit,
// else the entry whose word (or one of its alternatives) matches; -1 none.
int TypeListIndex(uint32_t type, uint32_t flags);
// The type word of an entry for a graph of `seriesCount` series: "Area
// Band" needs two series, "XY Area" of exactly two series is the XY bar;
// an index above 13 gives the line type.
uint32_t TypeWordForIndex(int index, int seriesCount);

class GrOptTypePage : public GrOptPage {
public:
    GrOptTypePage(GraphPropertySheet* sheet, TBaseWindow* owner, Graph* graph, const GraphSnapshot* snapshot);
    int OnInitDialog() override;
    void LoadControls() override;

    // Stacking is offered for several series of line, bar, area, dot and
    // plain XY types.
    bool CanStack();
    // Whether the sample-break controls show, and which of them are enabled.
    bool SampleBreakChoices(bool* comboEnabled, bool* connectEnabled);

    uint32_t typeWord = 0;
    uint32_t flagWord = 0;

protected:
    void OnPageControl(const DialogControl& control) override;

private:
    bool IsSpecial() const;
    // The entry the working type stands for.
    int CurrentEntry() const;
    void ApplyMixedChoice();
    void ApplyXYChoice();
    void ApplyStackChoice();
    void StoreType();
    std::string SelectedEntryText() const;
};

class GrOptFramePage : public GrOptPage {
public:
    GrOptFramePage(GraphPropertySheet* sheet, TBaseWindow* owner, Graph* graph, const GraphSnapshot* snapshot);
    int OnInitDialog() override;
    void LoadControls() override;
    // The background colour of a multiple graph always reaches every member.
    bool OnApply() override;

protected:
    void OnPageControl(const DialogControl& control) override;

private:
    bool SizeLocked() const;
    void HeightChanged(const std::string& text);
    void WidthChanged(const std::string& text);
    void RatioChanged(const std::string& text);
};

