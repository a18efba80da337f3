// The Axis/Scale page of the "Graph Options" sheet: one axis at a time, its scaling or date labels, ticks, labels and angle, and the axis each series is drawn against.
#pragma once

#include <cstdint>
#include <string>

#include "ui/graph/graph_options_sheet.h"

class vsample;

// Controls of the page.
inline constexpr int kScaleEditAxisCombo = 444;
inline constexpr int kScaleSeriesList = 635;
inline constexpr int kScaleLeftRadio = 430;
inline constexpr int kScaleRightRadio = 440;
inline constexpr int kScaleBottomRadio = 441;
inline constexpr int kScaleTopRadio = 442;
inline constexpr int kScaleMethodCombo = 470;      // scaling method, or date format
inline constexpr int kScaleEndpointsCombo = 471;   // endpoints, or label interval
inline constexpr int kScaleSubFormatCombo = 478;
inline constexpr int kScaleTicksCombo = 472;
inline constexpr int kScaleTickPlaceCombo = 417;
inline constexpr int kScaleAngleCombo = 492;
inline constexpr int kScaleInvertCheck = 482;
inline constexpr int kScaleZeroLineCheck = 422;    // zero line, or minor ticks
inline constexpr int kScaleTextLabelsCheck = 489;
inline constexpr int kScaleIntervalLabelsCheck = 490;
inline constexpr int kScaleMaxEdit = 386;          // Max, or Steps
inline constexpr int kScaleMinEdit = 387;          // Min, or Align
inline constexpr int kScaleMaxLabel = 388;
inline constexpr int kScaleMinLabel = 389;
inline constexpr int kScaleSpecLabel = 477;
inline constexpr int kScaleCustomSpecEdit = 416;
inline constexpr int kScaleNoOverlapRadio = 377;
inline constexpr int kScaleOverlapRadio = 380;
inline constexpr int kScaleBothAxesCheck = 378;
inline constexpr int kScaleBothAxesLabel = 379;
inline constexpr int kScaleMethodGroup = 475;
inline constexpr int kScaleEndpointsGroup = 476;
inline constexpr int kScaleDateGroup = 467;
inline constexpr int kScaleValueGroup = 540;
inline constexpr int kScaleFormatButton = 469;
inline constexpr int kScaleAxisLabelsButton = 526;
inline constexpr int kScaleTicksCaption = 473;
inline constexpr int kScaleLabelsCaption = 474;
inline constexpr int kScaleVerticalCaption = 495;

class GrOptScalePage : public GrOptSerSelectPage {
public:
    GrOptScalePage(GraphPropertySheet* sheet, const char* templateName, TBaseWindow* owner, Graph* graph,
                   const GraphSnapshot* snapshot, int axis);
    int GetRowCount() override;
    int OnInitDialog() override;
    void LoadControls() override;
    // Reading the page back validates it: Apply, OK and leaving the page
    // refuse an invalid custom date specification.
    bool DoDataExchange(bool save) override;

    // The texts and boxes without handlers of their own into the attributes.
    void StoreControls();
    // StoreControls and the checks of the custom date specification and the
    // custom labels; false refuses.
    bool ValidateAndStore();
    // The graph's own sample (its first layer's range; a multiple graph's
    // first member's), null for none.
    const vsample* GetGraphSample() const;
    // Some series on the left axis and some on the right, or some on the
    // bottom and some on the top.
    bool HasDualScales();
    // The label intervals offered on the observation axis.
    int IntervalCount();

    int axis = 0;
    bool global = false;
    bool dateMode = false;
    bool datesFilled = false;
    int observationAxis = 2;
    bool boxPlotLike = false;

protected:
    void OnPageControl(const DialogControl& control) override;
    bool OnCommand(int id) override;

private:
    // Recomputes the scales of the graph (of a multiple graph's first member)
    // for every element (-1) or the one whose axis changed.
    void RecomputeScales(int element);
    Graph* SampleGraph() const;
    int SampleFrequency() const;
    void RunLabelFormatDialog();
    void RunCustomLabelDialogs();
};

// Set when the date format, its sub-format or the custom specification is
// touched while the page is open; Apply then asks about custom labels.
bool& DateLabelsChanged();

