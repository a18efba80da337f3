// What the continuous view paints itself: label bands with their show/hide
// boxes, names and comments, borders, a fixed spool's page frame, the
// selection frame, and the edit band on the owner window.
#include <algorithm>
#include <cmath>

#include "core/objects/object_label.h"
#include "ui/kit/base_window.h"
#include "ui/kit/device_metrics.h"
#include "ui/spool/spool_geometry.h"
#include "ui/spool/spool_view.h"

namespace {

// Cuts the fraction off, so 3.9 becomes 3 and -3.9 becomes -3. Values beyond the int range are
// clamped first, because casting them would be undefined.
int Whole(double value) { return value >= 2147483647.0 ? 2147483647 : value <= -2147483647.0 ? -2147483647 : static_cast<int>(value); }

}  // namespace

// Draws one member's band and border, not its contents. Paint has already set the label font on
// the canvas, and positions are client coordinates taken from MemberTop.
void SpoolSubWin::PaintMember(Canvas& canvas, int index, const UiFont& font, bool activeView) {
    SpoolViewObject* spool = spool_;
    WinInfo* record = spool->GetRecord(index);
    const unsigned flags = spool->GetFlags();
    const int L = spool->GetLineHeight();
    const int title = spool->GetTitleHeight(record);
    const int comment = spool->GetCommentHeight(index);
    const int indent = spool->GetShownVertIndentPixels(index);
    const int memberTop = MemberTop(index);
    const int bandTop = memberTop - indent - comment - title;
    const bool labels = spool->LabelsOn();
    const bool borders = (flags & kSpoolBorders) != 0;
    const bool frames = activeView && (labels || borders);
    const bool shown = spool->IsMemberShown(record, index);
    (void)font;
    // A fixed spool has no bands, and a band scrolled wholly above the view is skipped.
    if (labels && !(flags & kSpoolFixed) && bandTop + title + comment > 0) {
        const int e = LabelBoxSide(L);
        if (frames) {
            const int left = LabelBoxLeft(L);
            const int top = bandTop + 1 + title / 10;
            canvas.FrameRect(MakeRect(left, top, e, e), kSpoolFramePen, 1);
            const int middle = top + e / 2;
            canvas.Line(left + 2, middle, left + e - 2, middle, kSpoolBlack, 1);
            // The horizontal stroke alone reads as a minus for a shown member; a hidden one gets
            // this second stroke, which makes it a plus.
            if (!shown) canvas.Line(left + e / 2, top + 2, left + e / 2, top + e - 2, kSpoolBlack, 1);
        }
        const UiRect clip = MakeRect(0, 0, clientWidth_, clientHeight_);
        if (flags & kSpoolNames) {
            // With borders on, the name moves down by the zoom in whole pixels, so by 1 at zoom
            // 1.5, to keep clear of the border line.
            const int y = bandTop + (borders ? Whole(spool->GetZoom()) : 0);
            canvas.Text(LabelNameX(L, frames), y, spool->GetMemberTitle(index).c_str(), kSpoolBlack, clip);
        }
        if (flags & kSpoolComments) {
            viewObject* member = spool->GetMember(index);
            ObjectLabel* label = member->GetLabel(0);
            // A member without a label has no comment lines. Each line takes one label line height
            // below the title, so with L at 14 the third line starts 28 pixels down.
            const int lines = label ? label->remarks.Count() : 0;
            for (int k = 0; k < lines; ++k)
                canvas.Text(LabelCommentX(L), bandTop + title + k * L, label->remarks.Get(k).c_str(), kSpoolBlack, clip);
        }
    }
    const double height = spool->GetMemberHeight(index, -1);
    // Only the root view in a window pane draws borders, and a member of zero height gets none.
    if (borders && IsRootView() && IsWindowPane() && !spool->IsFixed() && frames && height != 0) {
        const UiRect r = MemberRect(index);
        // The left and bottom lines lie one pixel outside the member's rectangle, so its pane does
        // not cover them.
        const int left = r.left - 1, top = r.top, right = r.right, bottom = r.bottom + 1;
        canvas.Line(left, top, left, bottom, kSpoolFramePen, 1);
        canvas.Line(left, top, right, top, kSpoolFramePen, 1);
        canvas.Line(right, top, right, bottom, kSpoolFramePen, 1);
        const bool last = index == spool->GetMemberCount() - 1;
        const bool bottomInside = bottom >= 0 && bottom < clientHeight_;
        // The line under the last member is left out when the spool shows neither labels nor
        // margins.
        if (bottomInside && !(last && !labels && !(flags & kSpoolMargins)))
            canvas.Line(left, bottom, right + 1, bottom, kSpoolFramePen, 1);
    }
}

void SpoolSubWin::Paint(Canvas& canvas) {
    invalidated_.clear();
    // During editing the edited member's pane shows in place of the bands, and an empty spool has
    // nothing to draw.
    if (spool_->GetEditMode() || spool_->GetMemberCount() == 0) return;
    const LogFont& labelFont = spool_->GetLabelFont();
    FontDescription description;
    description.faceName = labelFont.faceName;
    description.height = labelFont.height;
    description.weight = labelFont.weight;
    description.italic = labelFont.italic;
    UiFont font = ScreenMetrics().MakeFont(description);
    // The font is made at its plain size and its pixel height scaled afterwards, so 14 pixels
    // become 21 at zoom 1.5.
    font.pixelHeight = Whole(font.pixelHeight * spool_->GetZoom());
    canvas.SetFont(font);
    const bool activeView = ShowsActiveSpool();
    const double zoom = spool_->GetZoom() > 0 ? spool_->GetZoom() : 1;
    const int count = spool_->GetMemberCount();
    for (int i = FirstVisibleCandidate(scrollY_); i < count; ++i) {
        WinInfo* record = spool_->GetRecord(i);
        // Bands follow each other downwards, so the first one below the view ends the loop.
        if (BandTop(i) > clientHeight_) break;
        // The band's height at zoom 1, for the offset of nested content.
        const bool shown = spool_->IsMemberShown(record, i);
        const double half = i > 0 && shown ? std::trunc(spool_->GetHalfSpacing(i, false)) : 0;
        // Painting also refreshes this field, for the members it reaches. Half spacing 4, title
        // 14, no comment and indent 3 make 21 pixels, stored as 14 at zoom 1.5. The first member
        // and hidden ones add no half spacing.
        record->labelHeight = Whole((half + spool_->GetTitleHeight(record) + spool_->GetCommentHeight(i) +
                                     spool_->GetShownVertIndentPixels(i)) / zoom);
        PaintMember(canvas, i, font, activeView);
    }
    const bool frames = activeView && (spool_->LabelsOn() || (spool_->GetFlags() & kSpoolBorders));
    if (spool_->IsFixed() && frames) {
        const int left = spool_->GetLeftMarginPixels(), top = spool_->GetTopMarginPixels();
        const int width = spool_->MeasureWidth(0, spool_->GetEffectiveZoom());
        const int height = spool_->LayOut();
        // The margins are taken off on both sides: a width of 600 with a left margin of 40 gives a
        // frame from 40 to 560, before the scroll offset is subtracted.
        canvas.FrameRect(UiRect{left - scrollX_, top - scrollY_, width - left - scrollX_, height - top - scrollY_},
                         kSpoolFramePen, 1);
    }
    const int current = spool_->GetCurrentMember();
    // The selection frame comes last so that it lies over bands and borders. A current member of
    // zero height gets no frame.
    if (activeView && current >= 0 && spool_->GetMemberHeight(current, -1) > 0) {
        const bool onEdges = IsRootView() && !spool_->GetParent() && (spool_->GetFlags() & kSpoolBorders);
        const UiRect outline = SelectionFrameOutline(MemberRect(current), spool_->GetSelectionFrameWidth(), onEdges);
        canvas.FrameRect(outline, kSpoolBlack, 1);
        for (const UiRect& bar : SelectionFrameBars(outline)) canvas.FillRect(bar, kSpoolSelection);
    }
}

std::string SpoolSubWin::EditBandText() {
    SpoolViewObject* spool = spool_;
    viewObject* member = spool->GetMember(spool->GetCurrentMember());
    // Walks down through nested spools that are themselves in edit mode, so the text names the
    // innermost member being edited. It stops at a nested spool that is not editing or has no
    // current member.
    while (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
        if (!nested->GetEditMode() || nested->GetCurrentMember() < 0) break;
        member = nested->GetMember(nested->GetCurrentMember());
    }
    if (!member) return "";
    std::string text = std::string("Editing: ") + member->GetNameChars();
    vstring& display = member->GetDisplayNameField();
    if (!display.IsEmpty()) text += std::string("     Display Name: ") + display.c_str();
    return text;
}

// The band lies directly under the button bar and is as high as it: with a bar height of 26 it
// runs from 26 to 52. Outside edit mode nothing is drawn.
void SpoolSubWin::PaintEditBand(Canvas& canvas, int windowWidth, bool zoomBox) {
    if (!spool_->GetEditMode()) return;
    const int b = Owner() ? Owner()->BarHeight() : 0;
    const int g = zoomBox ? 53 : 0;
    const int right = windowWidth - 4;
    SpoolViewObject* edit = spool_->GetEditSpool();
    // Editing a member (not showing a nested spool's members).
    const bool editingMember = !edit->GetEditedChild();
    const int k = editingMember ? 0 : 1;
    const DeviceMetrics& metrics = ScreenMetrics();
    const UiFont font = metrics.MakeFont(FontDescription{});
    canvas.SetFont(font);
    // The measuring font must be the one set on the canvas, or the shortened text may not fit. A
    // window 600 wide with the zoom box leaves 596 - 53 = 543 pixels.
    const std::string text = ShortenEditBandText(EditBandText(), k, [&](const std::string& candidate) {
        return metrics.TextWidth(font, candidate.c_str(), static_cast<int>(candidate.size())) <= right - g;
    });
    const int width = metrics.TextWidth(font, text.c_str(), static_cast<int>(text.size()));
    // Centred in the space right of the zoom box: a text 143 wide starts at 53 + (543 - 143) / 2 =
    // 253.
    canvas.Text(g + (right - g - width) / 2, b + 4, text, kSpoolBlack, UiRect{g, b, right, 2 * b});
    const int tree = treeWidth_;
    // The separator is drawn in two parts to leave a gap at the tree's edge: with a tree width of
    // 200 they end at 197 and resume at 199. The max keeps the first part from running left of 0
    // when there is no tree.
    canvas.Line(0, 2 * b, std::max(0, tree - 3), 2 * b, kSpoolSeparatorPen, 1);
    canvas.Line(tree - 1, 2 * b, windowWidth, 2 * b, kSpoolSeparatorPen, 1);
    const int f = editingMember ? 53 : 4;
    canvas.FrameRect(UiRect{f - 1, b + 2, windowWidth - 3, 2 * b - 3}, kSpoolSeparatorPen, 1);
}
