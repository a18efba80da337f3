// The dialogs behind the Axis/Scale page's buttons: units and number format of axis labels, how custom observation labels start, and editing them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/graph/element_display_lists.h"
#include "ui/kit/dialog.h"

class Graph;
struct GraphAxisAttributes;

// Controls of the three dialogs.
inline constexpr int kFormatPrefixEdit = 1070;
inline constexpr int kFormatSuffixEdit = 1071;
inline constexpr int kFormatCommaCheck = 1072;
inline constexpr int kFormatUnitsCombo = 1073;
inline constexpr int kFormatThousandsCheck = 1074;
inline constexpr int kFormatTrimCheck = 1075;
inline constexpr int kFormatDecimalsCombo = 1077;
inline constexpr int kInitDatesRadio = 527;
inline constexpr int kInitEmptyRadio = 528;
inline constexpr int kLabelsList = 493;
inline constexpr int kLabelsGroup = 494;
// The in-place editor of the selected row's label.
inline constexpr int kLabelsEdit = 496;
inline constexpr int kLabelsRemoveButton = 529;

// The label format of one axis as the format dialog edits it.
struct AxisLabelFormat {
    int thousandsSeparator = 1;
    int commaDecimal = 0;
    int trimLeadingZeros = 1;
    int units = 0;     // 0 native ... 5 trillions
    int decimals = 0;  // 0 automatic, n + 1 for n places
    std::string prefix, suffix;  // one character each, or empty

    static AxisLabelFormat FromAxis(const GraphAxisAttributes& axis);
    void ToAxis(GraphAxisAttributes& axis) const;
};

class GrAxisLabelFormatDlg : public TDialog {
public:
    GrAxisLabelFormatDlg(TBaseWindow* owner, AxisLabelFormat& format);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    AxisLabelFormat& format_;
};

// "Axis label initialize": the custom labels start from the default labels
// (dates or observation numbers) or as empty texts.
class GrAxisInitDlg : public TDialog {
public:
    GrAxisInitDlg(TBaseWindow* owner, Graph* graph);
    int OnInitDialog() override;
    void OnOK() override;
    void OnControlChanged(const DialogControl& control) override;

private:
    Graph* graph_;
};

// Edits copies of the graph's custom labels and observation group labels;
// OK writes them back.
class GrAxisLabelDlg : public TDialog {
public:
    GrAxisLabelDlg(TBaseWindow* owner, Graph* graph, int axis);
    int OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;

    const std::vector<std::string>& WorkingLabels() const { return labels_; }

private:
    void FillRows();
    Graph* graph_;
    int axis_;
    std::vector<std::string> labels_;
    std::vector<GrAxisListCtrl::Group> groups_;
    std::unique_ptr<GrAxisListCtrl> list_;
};

