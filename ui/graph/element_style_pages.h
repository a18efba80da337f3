// The Line/Symbol, Fill Area and BoxPlot pages of the "Graph Options" sheet: the line, symbol and colour of each series, fills and bar options, and the parts of box plots.
#pragma once

#include <memory>

#include "ui/graph/graph_options_sheet.h"

class BoxPlotDisplayList;

// Controls of the line and fill pages (the same ids on each).
inline constexpr int kStyleList = 631;
inline constexpr int kStylePatternCombo = 632;   // fill page: grey shade
inline constexpr int kStyleSymbolCombo = 633;    // fill page: hatch
inline constexpr int kStyleColorCombo = 634;
inline constexpr int kStyleWidthCombo = 635;
inline constexpr int kLinesSymbolSizeCombo = 638;
inline constexpr int kLinesUseCombo = 639;
inline constexpr int kLinesAutoRadio = 393;
inline constexpr int kLinesObsLabelGroup = 474;
inline constexpr int kFillStyleCombo = 397;
inline constexpr int kFillLabelAboveRadio = 401;
inline constexpr int kFillLabelInRadio = 402;
inline constexpr int kFillNoLabelsRadio = 403;
inline constexpr int kFillOutlineBarsCheck = 404;
inline constexpr int kFillOutlineAreasCheck = 405;
inline constexpr int kFillOutlineBandsCheck = 398;
inline constexpr int kFillSpaceCheck = 413;
inline constexpr int kFillPieLabelsCheck = 417;
// Controls of the box plot page.
inline constexpr int kBoxElementList = 1037;
inline constexpr int kBoxPictureList = 1038;
inline constexpr int kBoxFixedRadio = 1039;
inline constexpr int kBoxByCountRadio = 1030;
inline constexpr int kBoxBySqrtRadio = 1040;
inline constexpr int kBoxNoConfidenceRadio = 1026;
inline constexpr int kBoxShadeRadio = 1027;
inline constexpr int kBoxNotchRadio = 1028;

class GrOptLines : public GrOptSerSelectPage {
public:
    GrOptLines(GraphPropertySheet* sheet, const char* templateName, TBaseWindow* owner, Graph* graph,
               const GraphSnapshot* snapshot);
    int GetRowCount() override;
    int OnInitDialog() override;
    void LoadControls() override;
    uint32_t GetOwnerColor(int kind) override;
    void SetOwnerColor(int kind, uint32_t colour) override;

    bool global = false;

protected:
    void OnPageControl(const DialogControl& control) override;
    bool OnCommand(int id) override;

private:
    void ShowUse();
    uint32_t symbolColor_ = 0;
};

class GrOptBars : public GrOptSerSelectPage {
public:
    GrOptBars(GraphPropertySheet* sheet, TBaseWindow* owner, Graph* graph, const GraphSnapshot* snapshot);
    int GetRowCount() override;
    int OnInitDialog() override;
    void LoadControls() override;
    uint32_t GetOwnerColor(int kind) override;
    void SetOwnerColor(int kind, uint32_t colour) override;

protected:
    void OnPageControl(const DialogControl& control) override;
};

class GrOptBoxPlot : public GrOptPage {
public:
    GrOptBoxPlot(GraphPropertySheet* sheet, TBaseWindow* owner, Graph* graph, const GraphSnapshot* snapshot);
    ~GrOptBoxPlot() override;
    int OnInitDialog() override;
    void LoadControls() override;
    int GetSelectedElement() const { return element_; }
    void SelectElement(int n);
    void EnableForElement(int n);
    // Near and far outliers exist: a sample picture's set, or a box plot
    // whose creation options keep outliers.
    bool OutliersAvailable() const;

    uint32_t GetOwnerColor(int kind) override;
    void SetOwnerColor(int kind, uint32_t colour) override;
    uint32_t BoxPlotSampleColor() override { return GetOwnerColor(2); }
    void InvalidateOwner() override;
    BoxPlotDisplayList* Picture() const { return picture_.get(); }
    // The box plot's picture, then the pictures of the page's combos.
    platform::DeviceContext* ItemPicture(int controlId, int item) const override;

protected:
    void OnPageControl(const DialogControl& control) override;

private:
    int element_ = 0;
    std::unique_ptr<BoxPlotDisplayList> picture_;
};

