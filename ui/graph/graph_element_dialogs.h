// The dialogs of objects placed on graphs: text labels, lines and shading, and the alignment of multiple graphs; the edit operation that a double click runs; adding lines interactively; style copies to like objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/graph/style_combos.h"
#include "ui/kit/dialog.h"

class DrawObj;
class Graph;
class GraphObject;
class GrTextObject;

// Control ids of "GR_Text".
inline constexpr int kTextLabelEdit = 500;
inline constexpr int kTextLeftRadio = 501;
inline constexpr int kTextRightRadio = 502;
inline constexpr int kTextCenterRadio = 503;
inline constexpr int kTextTopRadio = 504;
inline constexpr int kTextBottomRadio = 505;
inline constexpr int kTextLeftRotatedRadio = 506;
inline constexpr int kTextRightRotatedRadio = 507;
inline constexpr int kTextUserRadio = 508;
inline constexpr int kTextXEdit = 428;
inline constexpr int kTextYEdit = 429;
inline constexpr int kTextBoxCheck = 509;
inline constexpr int kTextFillColorCombo = 510;
inline constexpr int kTextFrameColorCombo = 511;
// Control ids of "GR_LineAndShade".
inline constexpr int kShadeLineRadio = 487;
inline constexpr int kShadeAreaRadio = 486;
inline constexpr int kShadeColorCombo = 634;
inline constexpr int kShadePatternCombo = 632;
inline constexpr int kShadeWidthCombo = 635;
inline constexpr int kShadeOrientationList = 441;
inline constexpr int kShadeStartEdit = 420;
inline constexpr int kShadeEndEdit = 421;
inline constexpr int kShadeStartLabel = 483;
inline constexpr int kShadeEndLabel = 485;
inline constexpr int kShadeApplyAllCheck = 488;
// Control ids of "GR_MultAlign".
inline constexpr int kAlignColumnsEdit = 425;
inline constexpr int kAlignBlockEdit = 428;
inline constexpr int kAlignAutomaticRadio = 431;
inline constexpr int kAlignManualRadio = 432;
inline constexpr int kAlignHorizontalEdit = 427;
inline constexpr int kAlignVerticalEdit = 426;
inline constexpr int kAlignHorizontalLabel = 430;
inline constexpr int kAlignVerticalLabel = 429;

// The one scratch record through which the element dialogs exchange their
// values: filled by the code that opens a dialog and read back after OK.
// Only one of these dialogs is open at a time.
struct GraphDialogTransfer {
    // Text label dialog.
    std::string positionX, positionY;  // inches, two decimals
    int justifyLeft = 0, justifyRight = 0, justifyCenter = 0;
    int textInBox = 0;
    int positionTop = 0, positionBottom = 0, positionLeftRotated = 0, positionRightRotated = 0, positionUser = 0;
    uint32_t frameColor = 0;
    uint32_t fillColor = 0xFFFFFF;
    std::string labelText;  // at most 1023 characters
    // Lines and shading dialog.
    std::string startText, endText;  // 24 characters each
    int isLine = 1;
    int positionIsObs = 0;
    int orientation = 0;  // 0 left, 1 right (horizontal), 2 bottom, 3 top (vertical)
    uint32_t shadeColor = 0xE0E0E0;
    uint32_t lineColor = 0;
    int linePattern = 0;
    int lineWidth = 1;
    int applyToAll = 0;
    // Alignment dialog.
    std::string columns, blockSize, horizontalSpacing, verticalSpacing;
    int manualSpacing = 0;
};
GraphDialogTransfer& GraphDialogTransferRecord();

// The base of the element dialogs: the object edited, and the "&Font" button.
class BaseGrDialog : public TDialog, public StyleComboOwner {
public:
    BaseGrDialog(TBaseWindow* owner, const char* templateName, GraphObject* object)
        : TDialog(owner, templateName), object_(object) {}
    bool OnCommand(int id) override;
    TDialog& OwnerDialog() override { return *this; }
    GraphObject* Object() const { return object_; }

protected:
    GraphObject* object_;
};

// The edit operation of a graph object (the double click): the options
// sheet at the page the object asks for, or the object's own dialog; 1
// when it changed something.
int EditGraphObject(GraphObject* object, TBaseWindow* owner);
// The text label dialog over a text object (removed when its text ends empty).
int EditTextObject(GrTextObject* text, TBaseWindow* owner);
// The lines and shading dialog over a line or shade object; error 841 from
// its positions is shown and the dialog opens again.
int EditLineShade(DrawObj* line, TBaseWindow* owner);
// Adds a line or shade to the graph through the dialog (to every leaf when
// the graph has no sample); 1 when one was added.
int AddLineShadeInteractive(Graph* graph, TBaseWindow* owner);
// The alignment dialog of a multiple graph; 1 after OK.
int AlignInteractive(Graph* graph, TBaseWindow* owner);
// The line and shade objects of the graph (of each member of a multiple
// graph) take the source's style where they match it (placed at
// observations like it, or on its axis; of its kind), or without a source
// the graph's defaults for new objects.
void ApplyLineShadeDefaults(Graph* graph, const DrawObj* source);

// The labels of the lines and shading dialog for a kind, orientation and
// the observation axis (-1 none): the apply-to-all box, the start and end
// position labels.
struct LineShadeLabels {
    std::string applyAll, start, end;
    bool positionIsObs = false;
};
LineShadeLabels LineShadeLabelsFor(int isLine, int orientation, int obsOrientation, int flagNibble, bool boxPlot);

