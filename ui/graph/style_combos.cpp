// Drawing of the owner-drawn style lists onto item pictures, and the colour list's chooser.
#include "ui/graph/style_combos.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graph/device/graph_bar.h"
#include "graph/device/graph_line.h"
#include "ui/kit/color_chooser.h"
#include "ui/kit/dialog.h"

using platform::Rgb;

namespace {

// Paints style choices as small pictures, one image per list item, and lets the colour list change
// the value it shows. Redraw just marks the pictures stale; the next PictureCount or Picture call
// renders them, attaching one shared GraphDevice to each image in turn and calling the virtual
// DrawItem. Item count and selection are read from the dialog control at that moment, so a changed
// selection shows up after a Redraw and not before. LColorCombo::Press works in the other
// direction: it writes the chosen colour through its pointer or to the owner, then asks for a new
// picture.
constexpr uint32_t kSelectedItemColor = 0xE0E0E0;
constexpr uint32_t kFrameSampleFill = 0xC0F0F6;  // RGB(246, 240, 192)
// Sample lines run to here and are clipped by the item's right edge.
constexpr int32_t kSampleLineEnd = 500;

int32_t Middle(const Rect& rect) { return (rect.top + rect.bottom) / 2; }

// A solid pen of `points` on the item device.
int PenWidthFor(GraphDevice* device, double points) {
    // There are 72 points to the inch, so at 96 dots per inch 1.25 points is 1.67 and rounds to 2
    // pixels. A width that rounds to 0, such as 0.25 points, is raised to 1 so that the line still
    // shows.
    return std::max(1, static_cast<int>(std::lround(points * device->GetLogPixelsY() / 72.0)));
}

// The sides (left, bottom, right, top) that frame codes 0 to 16 draw.
struct FrameSides {
    bool left, bottom, right, top;
};
// The row number is the frame code: row 6 is left and bottom, row 12 all but the top. Rows 0 and
// 16 keep the numbering whole; FrameCombo::DrawItem returns before it would read them.
constexpr FrameSides kFrameSides[17] = {
    {false, false, false, false}, {true, true, true, true},   {true, false, false, false},
    {false, true, false, false},  {false, false, true, false}, {false, false, false, true},
    {true, true, false, false},   {false, true, true, false},  {false, false, true, true},
    {true, false, false, true},   {true, false, true, false},  {false, true, false, true},
    {true, true, true, false},    {false, true, true, true},   {true, false, true, true},
    {true, true, false, true},    {false, false, false, false},
};

// The symbol is drawn at both points of a two-point line. With `from` equal to `to` the points
// coincide, which is how item 13 gets a single mark in front of its label.
void DrawSymbolSample(GraphDevice* device, uint32_t colour, int symbol, int32_t from, int32_t to, int32_t y) {
    GraphLine line;
    line.ConstructOnDevice(device, colour, 0.75, 0, symbol, 2, 0);
    line.MoveTo(from, y);
    line.AddPoint(from, y, "");
    line.AddPoint(to, y, "");
}

}  // namespace

// Null for a code outside 0 to 12; LWidthCombo::DrawItem takes that as the sign to leave the item
// as plain background.
const char* WidthLabel(int code) {
    static const char* const labels[13] = {"1/4 pt", "3/8 pt", "1/2 pt", "3/4 pt", "1.0 pt", "1.5 pt", "2.0 pt",
                                           "2.5 pt", "3.0 pt", "4.0 pt", "5.0 pt", "6.0 pt", "7.0 pt"};
    return code >= 0 && code < 13 ? labels[code] : nullptr;
}

// --- the base ---------------------------------------------------------------------------

LAttrCombo::LAttrCombo(StyleComboOwner* owner_, int controlId_, const uint32_t* colorSource_)
    : colorSource(colorSource_), device(std::make_unique<GraphDevice>()), owner(owner_), controlId(controlId_) {}

// Members are destroyed in reverse order, so the pictures go before the device. Detaching first
// makes sure the device holds no image by then.
LAttrCombo::~LAttrCombo() {
    if (device) device->DetachDC();
}

// A control missing from the dialog counts as an empty list, so rendering produces no pictures
// instead of failing.
int LAttrCombo::ItemCount() const {
    const TDialog& dialog = owner->OwnerDialog();
    return dialog.HasControl(controlId) ? static_cast<int>(dialog.Control(controlId).items.size()) : 0;
}

// The -1 for a missing control matches no item index, so nothing is drawn as selected.
int LAttrCombo::Selection() const {
    const TDialog& dialog = owner->OwnerDialog();
    return dialog.HasControl(controlId) ? dialog.Control(controlId).value : -1;
}

void LAttrCombo::InsertItems(int count, int height) {
    TDialog& dialog = owner->OwnerDialog();
    itemHeight = height;
    if (dialog.HasControl(controlId)) {
        const int width = dialog.Control(controlId).rect.Width();
        // A control that has no width yet leaves the earlier picture width, 120 at first, in
        // force.
        if (width > 0) itemWidth = width;
        dialog.SetControlItems(controlId, std::vector<std::string>(static_cast<size_t>(std::max(0, count))));
    }
    Redraw();
}

void LAttrCombo::RenderIfStale() const {
    if (!stale_) return;
    // The flag is cleared before rendering, so a picture query made while drawing does not start a
    // second rendering, and a Redraw made meanwhile still counts for the next look. The cast lets
    // const accessors fill what is only a cache.
    stale_ = false;
    const_cast<LAttrCombo*>(this)->RenderPictures();
}

int LAttrCombo::PictureCount() const {
    RenderIfStale();
    return static_cast<int>(pictures.size());
}

platform::DeviceContext* LAttrCombo::Picture(int item) const {
    // PictureCount runs before the vector is indexed, and it brings the pictures up to date. A
    // negative item returns null without rendering anything.
    return item >= 0 && item < PictureCount() ? pictures[static_cast<size_t>(item)].get() : nullptr;
}

void LAttrCombo::Redraw() { stale_ = true; }

void LAttrCombo::RenderPictures() {
    const int count = ItemCount();
    const int selected = Selection();
    pictures.resize(static_cast<size_t>(count));
    for (int item = 0; item < count; ++item) {
        std::unique_ptr<platform::DeviceContext>& picture = pictures[static_cast<size_t>(item)];
        // Each rendering replaces the image, so a pointer obtained from Picture is borrowed and
        // becomes invalid once the list has been rendered again.
        picture = NewItemPicture(itemWidth, itemHeight);
        device->AttachDC(picture.get());
        DrawItem(device.get(), item, Rect{0, 0, itemWidth, itemHeight}, item == selected);
        device->DetachDC();
        picture->Flush();
    }
}

void LAttrCombo::DrawItem(GraphDevice* itemDevice, int item, const Rect& rect, int selected) {
    if (item < 0) return;
    DrawBackground(itemDevice, rect, selected);
}

void LAttrCombo::DrawBackground(GraphDevice* itemDevice, const Rect& rect, int selected) {
    // Blank wins over selected: a blank list shows the button face even on its selected item.
    const uint32_t colour = blank ? kButtonFaceColor : selected ? kSelectedItemColor : 0xFFFFFF;
    // The fill leaves the top pixel row alone and runs past the bottom. For an item 16 high it
    // covers rows 1 to 18, and the image cuts off what lies outside.
    itemDevice->FillRect(Rect{rect.left, rect.top + 1, rect.right, rect.bottom + 3}, colour);
}

void LAttrCombo::DrawLabel(GraphDevice* itemDevice, int32_t x, int32_t y, const char* text) {
    DrawItemText(itemDevice, x, y, text, 0);
}

void DrawItemText(GraphDevice* itemDevice, int32_t x, int32_t y, const char* text, uint32_t colour) {
    platform::FontSpec spec;
    spec.height = -11;
    GraphDeviceFont font;
    font.Create(spec, colour, itemDevice);
    font.Select(itemDevice);
    itemDevice->SetTextColor(colour);
    const int previous = itemDevice->SetBkMode(platform::kBkTransparent);
    itemDevice->TextOut(x, y, text);
    // A previous mode of 0 is taken as nothing to restore. The text colour is not put back, so
    // later text on this device must set its own.
    if (previous) itemDevice->SetBkMode(previous);
}

std::unique_ptr<platform::DeviceContext> NewItemPicture(int width, int height) {
    return platform::DeviceContext::CreateImage(width, height, kStylePictureDpi);
}

// --- the lists ----------------------------------------------------------------------------

void LPatCombo::DrawItem(GraphDevice* d, int item, const Rect& rect, int selected) {
    if (item < 0) return;
    DrawBackground(d, rect, selected);
    if (blank) return;
    // Item 11 is tested before the range check below it, because it is a word and not a pattern.
    // Higher codes get the background alone.
    if (item == 11) {
        DrawLabel(d, rect.left + 2, rect.top + 1, "None");
        return;
    }
    if (item > 10) return;
    GraphLine line;
    line.ConstructOnDevice(d, 0, 0.75, item, 0x80, 0, 0);
    line.MoveTo(rect.left + 2, Middle(rect));
    line.LineTo(kSampleLineEnd, Middle(rect));
}

void LWidthCombo::DrawItem(GraphDevice* d, int item, const Rect& rect, int selected) {
    if (item < 0) return;
    DrawBackground(d, rect, selected);
    const char* label = WidthLabel(item);
    if (!label) return;
    DrawLabel(d, rect.left + 1, rect.top + 2, label);
    // The start is measured from one fixed label, not the item's own, so that the samples line up
    // in a column whatever their labels say.
    const int32_t start = rect.left + d->TextWidth("1/4 pt ") + 1;
    GraphLine line;
    line.ConstructOnDevice(d, 0, GetLineWidthPoints(item), 0, 0x80, 0, 0);
    line.MoveTo(start, Middle(rect));
    line.LineTo(kSampleLineEnd, Middle(rect));
}

void FrameCombo::DrawItem(GraphDevice* d, int item, const Rect& rect, int selected) {
    if (item < 0) return;
    DrawBackground(d, rect, selected);
    if (item > 16) return;
    const int32_t w = rect.Width(), h = rect.Height();
    // The margin grows with the item height but never falls below 1: a height of 16 gives 5 - 4 =
    // 1, a height of 30 gives 6. At the sides a sixth of the width is left free, 20 pixels of 120.
    const int32_t inset = std::max(1, h / 3 - 4);
    const Rect frame{rect.left + w / 6, rect.top + inset, rect.right - w / 6, rect.bottom - inset};
    if (item == 0) {
        DrawLabel(d, rect.left + 2, rect.top + inset, "Labeled Axes");
        return;
    }
    d->FillRect(frame, kFrameSampleFill);
    if (item == 16) {
        DrawLabel(d, frame.left + frame.Width() / 4, rect.top + inset, "none");
        return;
    }
    GraphPen pen(platform::kPenSolid, PenWidthFor(d, 1.25), 0, d);
    pen.Select(d);
    const FrameSides& sides = kFrameSides[item];
    // The right and bottom edges of a rectangle lie outside it, hence the -1. The lines below end
    // one further on, as a GDI line leaves out its end point and the corners would stay open.
    const int32_t l = frame.left, t = frame.top, r = frame.right - 1, b = frame.bottom - 1;
    if (sides.left) { d->MoveTo(l, t); d->LineTo(l, b + 1); }
    if (sides.bottom) { d->MoveTo(l, b); d->LineTo(r + 1, b); }
    if (sides.right) { d->MoveTo(r, t); d->LineTo(r, b + 1); }
    if (sides.top) { d->MoveTo(l, t); d->LineTo(r + 1, t); }
}

void LSymbolCombo::DrawItem(GraphDevice* d, int item, const Rect& rect, int selected) {
    if (item < 0) return;
    DrawBackground(d, rect, selected);
    if (blank || item > 13) return;
    const int32_t y = Middle(rect);
    if (item == 12) {
        DrawLabel(d, rect.left + 2, rect.top + 1, "Obs. Label");
        return;
    }
    if (item == 13) {
        DrawSymbolSample(d, 0, 1, rect.left + 8, rect.left + 8, y);
        DrawLabel(d, rect.left + 16, rect.top + 1, "Obs. Label");
        return;
    }
    // The colour is read through the pointer while drawing, so a change at the source needs a
    // Redraw to appear. The symbol is shown twice, first in this colour and then in black.
    const uint32_t colour = colorSource ? *colorSource : owner->BoxPlotSampleColor();
    DrawSymbolSample(d, colour, item, rect.left + 8, rect.left + 32, y);
    DrawSymbolSample(d, 0, item, rect.left + 48, rect.left + 72, y);
}

void LGrayShadeCombo::DrawItem(GraphDevice* d, int item, const Rect& rect, int selected) {
    if (item < 0) return;
    DrawBackground(d, rect, selected);
    // Code 15 gives 255 - 240 = 15 and code 16 would give -1, which is held at 0. With fineShades
    // the same floor is reached at code 32.
    const int grey = std::max(0, 255 - (fineShades ? 8 : 16) * item);
    d->FillRect(Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom}, Rgb(grey, grey, grey));
}

void LHatchCombo::DrawItem(GraphDevice* d, int item, const Rect& rect, int selected) {
    if (item < 0) return;
    DrawBackground(d, rect, selected);
    GraphPen none(platform::kPenNull, 0, 0, d);
    none.Select(d);
    GraphBar bar(d, Rgb(223, 223, 223), 0, item, 1);
    // A null pen leaves the right and bottom edges, so the box reaches one further.
    bar.FillRect(rect.left + 1, rect.top + 1, rect.right, rect.bottom + 1);
}

// --- the colour list --------------------------------------------------------------------

LColorCombo::LColorCombo(StyleComboOwner* owner_, int ownerKind_, int controlId_, const uint32_t* colorSource_,
                         uint32_t* colorRef_, StyleComboOwner* notifyPage_)
    : LAttrCombo(owner_, controlId_, colorSource_), colorRef(colorRef_), ownerKind(ownerKind_),
      notifyPage(notifyPage_) {}

// A bound pointer takes precedence over the owner's colour; ownerKind matters only while colorRef
// is null.
uint32_t LColorCombo::GetColor() const { return colorRef ? *colorRef : owner->GetOwnerColor(ownerKind); }

// Stores the value and nothing more. Marking the edit and drawing again are left to the caller, as
// Press does.
void LColorCombo::SetColor(uint32_t colour) {
    if (colorRef) *colorRef = colour;
    else owner->SetOwnerColor(ownerKind, colour);
}

void LColorCombo::Redraw() {
    // The control holds the one item that picking presses.
    TDialog& dialog = owner->OwnerDialog();
    // The item is inserted only into an empty control, so repeated calls neither reset the control
    // nor measure its width again.
    if (dialog.HasControl(controlId) && dialog.Control(controlId).items.empty()) {
        const int width = dialog.Control(controlId).rect.Width();
        if (width > 0) itemWidth = width;
        dialog.SetControlItems(controlId, {std::string()});
    }
    LAttrCombo::Redraw();
}

void LColorCombo::RenderPictures() {
    // There is one picture whatever the control holds, and it is drawn as unselected, so the grey
    // of a selected item never surrounds the colour.
    pictures.resize(1);
    pictures[0] = NewItemPicture(itemWidth, itemHeight);
    device->AttachDC(pictures[0].get());
    DrawItem(device.get(), 0, Rect{0, 0, itemWidth, itemHeight}, 0);
    device->DetachDC();
    pictures[0]->Flush();
}

void LColorCombo::DrawItem(GraphDevice* d, int, const Rect& rect, int selected) {
    DrawBackground(d, rect, selected);
    GraphPen outline(platform::kPenSolid, 1, Rgb(180, 180, 180), d);
    outline.Select(d);
    GraphBrush fill;
    fill.CreateSolid(GetColor());
    fill.Select(d);
    d->Rectangle(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom);
    // The brush is a local object, so it is taken out of the device before it goes out of scope.
    d->SelectNullBrush();
}

int LColorCombo::Press() {
    uint32_t colour = GetColor();
    CustomColorTable()[7] = colour;
    // The chooser works on a local copy, so Cancel leaves the stored colour alone, though the
    // custom colour set above stays. OK counts as an edit even when the same colour is picked.
    if (!RunColorChooser(owner->OwnerDialog().Owner(), &colour)) return 0;
    // The edit is reported before the colour is stored, so a MarkEdited override still reads the
    // old colour. InvalidateOwner and Redraw come after SetColor and work with the new one.
    if (colorRef) {
        if (notifyPage) notifyPage->MarkEdited();
    } else {
        owner->MarkEdited();
    }
    SetColor(colour);
    owner->InvalidateOwner();
    Redraw();
    return 1;
}
