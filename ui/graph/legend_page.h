// The Legend page of the "Graph Options" sheet: whether and where the legend is drawn, its box, colours, columns and font, and each series' legend text.
#pragma once

#include "ui/graph/graph_options_sheet.h"

inline constexpr int kLegendShowCheck = 390;
inline constexpr int kLegendList = 464;
inline constexpr int kLegendTextEdit = 465;
inline constexpr int kLegendFillColorCombo = 688;
inline constexpr int kLegendFrameColorCombo = 689;
inline constexpr int kLegendPlacementCombo = 690;
inline constexpr int kLegendBoxCheck = 696;
inline constexpr int kLegendColumnsCombo = 697;
inline constexpr int kLegendColumnsLabel = 698;
inline constexpr int kLegendXEdit = 428;
inline constexpr int kLegendYEdit = 429;
inline constexpr int kLegendXLabel = 518;
inline constexpr int kLegendYLabel = 519;

class GrOptLegend : public GrOptSerSelectPage {
public:
    GrOptLegend(GraphPropertySheet* sheet, const char* templateName, TBaseWindow* owner, Graph* graph,
                const GraphSnapshot* snapshot);
    int GetRowCount() override;
    int OnInitDialog() override;
    void LoadControls() override;

protected:
    void OnPageControl(const DialogControl& control) override;

private:
    // The template whose entry editor is out of use (global defaults, a
    // multiple graph without a shared legend).
    bool entryEditorOff_ = false;
};

