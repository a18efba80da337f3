// The Object, Exporting and Samples pages of the "Graph Options" sheet: defaults of new text and line/shade objects, the program's export defaults, and how sample breaks, missing values and panel data are graphed.
#pragma once

#include "ui/graph/export_defaults.h"
#include "ui/graph/graph_options_sheet.h"

// Controls of the object page.
inline constexpr int kObjectShadeColorCombo = 637;
inline constexpr int kObjectLineColorCombo = 634;
inline constexpr int kObjectFrameColorCombo = 511;
inline constexpr int kObjectFillColorCombo = 510;
inline constexpr int kObjectPatternCombo = 632;
inline constexpr int kObjectWidthCombo = 635;
inline constexpr int kObjectLinesToExistingCheck = 488;
inline constexpr int kObjectTextToExistingCheck = 489;
// Controls of the export page.
inline constexpr int kExportTypeList = 3709;
inline constexpr int kExportUnitsList = 3706;
inline constexpr int kExportBoundingBoxCheck = 3701;
inline constexpr int kExportKernCheck = 582;
inline constexpr int kExportSingleBlockCheck = 583;
inline constexpr int kExportColorCheck = 578;
inline constexpr int kExportOptionsOnCopyCheck = 584;
// Controls of the samples page.
inline constexpr int kSampleDropRadio = 590;
inline constexpr int kSamplePadRadio = 591;
inline constexpr int kSampleSegmentRadio = 594;
inline constexpr int kSampleConnectCheck = 473;
inline constexpr int kSamplePanelList = 597;
inline constexpr int kSampleBoundsCombo = 598;
inline constexpr int kSampleBoundsLabel = 599;

class GrObjectPage : public GrOptPage {
public:
    GrObjectPage(GraphPropertySheet* sheet, const char* templateName, TBaseWindow* owner, Graph* graph,
                 const GraphSnapshot* snapshot);
    int OnInitDialog() override;
    void LoadControls() override;
    bool OnSetActive() override;

    bool global = false;

protected:
    void OnPageControl(const DialogControl& control) override;
};

// A plain page over the sheet's export record, with an undo of its own.
class GrMetafilePage : public TPropertyPage {
public:
    GrMetafilePage(GraphPropertySheet* sheet, TBaseWindow* owner);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void FillUnits();
    ExportDefaults& record_;
    ExportDefaults opened_;
};

class GrSamplePage : public GrOptPage {
public:
    GrSamplePage(GraphPropertySheet* sheet, TBaseWindow* owner, Graph* graph, const GraphSnapshot* snapshot);
    int OnInitDialog() override;
    void LoadControls() override;

protected:
    void OnPageControl(const DialogControl& control) override;
};

