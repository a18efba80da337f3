// The owner-drawn style lists of the graph option pages and element dialogs: line patterns, colours, widths, frame styles, symbols, grey shades and hatches as pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graph/device/graph_device.h"

class TDialog;

// Item pictures are drawn at this resolution (the screen's, as the kit's
// fixed metrics have it).
inline constexpr int kStylePictureDpi = 96;
// The system's button-face colour, behind blank items.
inline constexpr uint32_t kButtonFaceColor = 0xF0F0F0;

// What a style list needs of the page or dialog that owns it. Owner kinds of
// the colour list: 0 the fill page's current fill colour, 1 the lines page's
// current line colour, 2 the colour of the box-plot element selected on the
// box plot page.
class StyleComboOwner {
public:
    virtual ~StyleComboOwner() = default;
    virtual TDialog& OwnerDialog() = 0;
    virtual uint32_t GetOwnerColor(int /*ownerKind*/) { return 0; }
    virtual void SetOwnerColor(int /*ownerKind*/, uint32_t /*colour*/) {}
    // The owner was edited through one of its lists (a page records the edit).
    virtual void MarkEdited() {}
    // The colour of symbol samples that have no colour source.
    virtual uint32_t BoxPlotSampleColor() { return 0; }
    // The owner's whole window is to be drawn again.
    virtual void InvalidateOwner() {}
};

// One owner-drawn combo box over the dialog control `controlId`. The owner
// inserts one empty item per code it offers (the item index is the code) and
// reads and sets the selection through the control; the list draws each item
// onto an image of its own, which it keeps: Picture(n) is what item n shows
// now (the selected item on light grey). Redraw renders them all again.
class LAttrCombo {
public:
    LAttrCombo(StyleComboOwner* owner, int controlId, const uint32_t* colorSource);
    virtual ~LAttrCombo();
    LAttrCombo(const LAttrCombo&) = delete;
    LAttrCombo& operator=(const LAttrCombo&) = delete;

    // Fills the control with `count` empty items at `itemHeight` pixels.
    void InsertItems(int count, int itemHeight);
    void SetBlank(int flag) { blank = flag; }
    int IsBlank() const { return blank; }
    int ControlId() const { return controlId; }
    // Draws item `item` (nothing below 0) into `rect` of the device.
    virtual void DrawItem(GraphDevice* itemDevice, int item, const Rect& rect, int selected);
    // Marks the pictures out of date: they are rendered again from the
    // control's items and selection when they are next looked at, as an
    // owner-drawn list draws its items when they are painted.
    virtual void Redraw();
    int PictureCount() const;
    // What item `item` shows; -1 is the closed field with nothing selected,
    // which shows nothing unless the combo draws one there.
    virtual platform::DeviceContext* Picture(int item) const;
    int ItemWidth() const { return itemWidth; }
    int ItemHeight() const { return itemHeight; }

protected:
    // The background every item starts from: white, light grey when
    // selected, the button face when blank.
    void DrawBackground(GraphDevice* itemDevice, const Rect& rect, int selected);
    // Renders every item's picture from the control's items and selection.
    virtual void RenderPictures();
    void DrawLabel(GraphDevice* itemDevice, int32_t x, int32_t y, const char* text);
    int ItemCount() const;
    int Selection() const;

    const uint32_t* colorSource;
    std::unique_ptr<GraphDevice> device;  // owned; attached to each item's image in turn
    StyleComboOwner* owner;
    int controlId;
    int blank = 0;
    int itemWidth = 120;
    int itemHeight = 16;
    std::vector<std::unique_ptr<platform::DeviceContext>> pictures;

private:
    void RenderIfStale() const;
    mutable bool stale_ = true;
};

// Codes 0-10 line patterns, 11 "None".
class LPatCombo : public LAttrCombo {
public:
    using LAttrCombo::LAttrCombo;
    void DrawItem(GraphDevice* itemDevice, int item, const Rect& rect, int selected) override;
};

// Codes 0-12: the width's label and a solid line of that width.
class LWidthCombo : public LAttrCombo {
public:
    using LAttrCombo::LAttrCombo;
    void DrawItem(GraphDevice* itemDevice, int item, const Rect& rect, int selected) override;
};

// Codes 0-16 of the frame axes: which sides of the frame are drawn.
class FrameCombo : public LAttrCombo {
public:
    FrameCombo(StyleComboOwner* owner, int controlId) : LAttrCombo(owner, controlId, nullptr) {}
    void DrawItem(GraphDevice* itemDevice, int item, const Rect& rect, int selected) override;
};

// Codes 0-13 of the symbols; 12 and 13 the observation labels.
class LSymbolCombo : public LAttrCombo {
public:
    using LAttrCombo::LAttrCombo;
    void DrawItem(GraphDevice* itemDevice, int item, const Rect& rect, int selected) override;
};

// Grey level 255 - 16 x code (255 - 8 x code with fineShades), at least 0.
class LGrayShadeCombo : public LAttrCombo {
public:
    using LAttrCombo::LAttrCombo;
    void DrawItem(GraphDevice* itemDevice, int item, const Rect& rect, int selected) override;
    int fineShades = 0;
};

// Codes 0-6 of the hatches over grey 223.
class LHatchCombo : public LAttrCombo {
public:
    using LAttrCombo::LAttrCombo;
    void DrawItem(GraphDevice* itemDevice, int item, const Rect& rect, int selected) override;
};

// One item showing the current colour. Pressing it (Press, which the owner
// calls when the user picks the item) opens the colour chooser with the
// current colour, the eighth custom colour first set to it; Cancel changes
// nothing; OK tells notifyPage (with colorRef) or the owner of the edit, then
// stores the colour and has the owner drawn again.
class LColorCombo : public LAttrCombo {
public:
    LColorCombo(StyleComboOwner* owner, int ownerKind, int controlId, const uint32_t* colorSource, uint32_t* colorRef,
                StyleComboOwner* notifyPage);
    void DrawItem(GraphDevice* itemDevice, int item, const Rect& rect, int selected) override;
    void Redraw() override;
    void RenderPictures() override;
    // The one item is the colour, shown by the closed field too: picking
    // presses the item and leaves nothing selected.
    platform::DeviceContext* Picture(int item) const override {
        return LAttrCombo::Picture(item < 0 ? 0 : item);
    }
    uint32_t GetColor() const;
    void SetColor(uint32_t colour);
    // Re-binds the combo to another colour value (null: the owner's by kind).
    void Bind(uint32_t* reference) { colorRef = reference; }
    // 1 when a colour was chosen.
    int Press();

    uint32_t* colorRef;
    int ownerKind;
    StyleComboOwner* notifyPage;
};

// Text of the item pictures: the lists' small sans font, transparent
// background, top-left corner at (x, y).
void DrawItemText(GraphDevice* device, int32_t x, int32_t y, const char* text, uint32_t colour);
// A new image of the item pictures' resolution, white.
std::unique_ptr<platform::DeviceContext> NewItemPicture(int width, int height);

// The labels of LWidthCombo's codes 0-12.
const char* WidthLabel(int code);
