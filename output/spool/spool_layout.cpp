// The spool's geometry: width modes and the scales of its members, their
// measures, labels, indents, spacing and margins, the layout pass that
// stacks them, and the zoom. All sizes are pixels of the screen, computed
// in doubles and clamped before they become integers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/objects/object_label.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/output_front_end_access.h"
#include "output/spool/spool_object.h"
#include "output/table/table.h"
#include "output/table/table_measure_access.h"

namespace {

// Computes where the members of a spool stand and how large they are. Native sizes are measured
// once into each member's record, multiplied by the scale of the member's width mode and the zooms
// up the chain, and cached as shown sizes; LayOut then stacks the members from the top margin
// down. A native size below 0 and a shown or total size of 0 mean not measured yet. Settings
// therefore pair InvalidateSizes, which clears totals up to the root, with ResetLayout, which
// clears shown sizes down the tree. MeasureHeight has to add the same whole pixels as LayOut, or
// the scroll range and the members drift apart.
constexpr double kLargestWidth = 32767;

int Truncate(double value) {
    // NaN is the one value unequal to itself; it and the out-of-range values are caught here
    // because converting them to int is undefined. The cast cuts towards zero, so 4.8 gives 4 and
    // -4.8 gives -4.
    if (!(value == value)) return 0;
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The type of a member as the width settings see it: texts go with tables.
bool OfType(int memberType, int type) {
    if (type == 0) return true;
    if (type == 5) return memberType == 5 || memberType == 6;
    return memberType == type;
}

}  // namespace

// One fixed spool anywhere above makes this one fixed too, which takes away its titles, comments
// and spacing.
bool SpoolViewObject::IsFixed() const {
    for (const SpoolViewObject* spool = this; spool; spool = spool->parent_)
        if (spool->flags_ & kSpoolFixed) return true;
    return false;
}

// The result picks which scale of the record counts. 0 means that the member has no width mode,
// and the scale functions then answer 1.
int SpoolViewObject::GetWidthMode(int index) const {
    const viewObject* member = GetMember(index);
    if (!member) return 0;
    switch (member->GetTypeCode()) {
        case 4: return graphMode_;
        case 5: case 6: return tableMode_;
        case 18: return kWidthVariable;
        default: return 0;
    }
}

double SpoolViewObject::GetZoom() const { return ownRecord_ ? ownRecord_->variableScale : 1.0; }

// Product of the zooms from this spool up to the root: a nested spool at 0.8 in a root at 0.5 is
// shown at 0.4. A spool without a record counts as 1.
double SpoolViewObject::GetEffectiveZoom() const {
    double zoom = 1;
    for (const SpoolViewObject* spool = this; spool; spool = spool->parent_)
        if (spool->ownRecord_) zoom *= spool->ownRecord_->variableScale;
    return zoom;
}

void SpoolViewObject::MeasureLabelFont() {
    baseLineHeight_ = TableFontLineHeight(labelFont_);
    characterWidth_ = TableTextWidth(labelFont_, "0123456789", 10) / 10;
    LogFont zoomed = labelFont_;
    zoomed.height = Truncate(labelFont_.height * GetZoom());
    // A font height that the zoom cuts to 0 is not measured: height 12 at zoom 0.05 gives 0.6, cut
    // to 0, and title and comment lines then take no line height.
    lineHeight_ = zoomed.height > 0 ? TableFontLineHeight(zoomed) : 0;
}

void SpoolViewObject::SetFont(const LogFont& font) {
    labelFont_ = font;
    MeasureLabelFont();
    InvalidateSizes();
    ResetLayout();
    MarkModified();
}

// --- measuring members ------------------------------------------------------------------------

void SpoolViewObject::MeasureNative(int index, double* width, double* height) {
    viewObject* member = GetMember(index);
    *width = *height = 0;
    if (!member) return;
    if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
        *width = nested->MeasureWidth(0, 1);
        *height = nested->MeasureHeight(flags_ & kSpoolTableTitles, 1);
        return;
    }
    // Tables and texts are measured in the default table font, not in the spool's label font.
    const LogFont font = TableDefaultFont();
    const double line = TableFontLineHeight(font);
    if (auto* table = dynamic_cast<Table*>(member)) {
        // Column widths are tenths of the average character width; row
        // heights tenths of a line.
        *width = static_cast<double>(table->GetWidthSum(-1, 0)) * TableAverageCharWidth() / 10.0;
        // Only rows whose style is not hidden count, at a tenth of a line per unit: heights 10, 10
        // and 15 make 3.5 lines.
        double rows = 0;
        for (int r = 0; r < table->GetRowCount(); ++r)
            if (!Table::IsRowStyleHidden(table->GetRowStyle(r), 0)) rows += table->GetRowHeight(r) / 10.0;
        *height = rows * line;
        // The title line counts only if this spool shows table titles and the table has a title.
        if ((flags_ & kSpoolTableTitles) && !table->GetTitle().IsEmpty()) *height += line;
        return;
    }
    if (auto* text = dynamic_cast<TextObject*>(member)) {
        const std::vector<std::string> lines = [&] {
            std::vector<std::string> out;
            const char* p = text->Text();
            std::string current;
            for (; p && *p; ++p) {
                if (*p == '\r') continue;
                if (*p == '\n') {
                    out.push_back(current);
                    current.clear();
                } else {
                    current.push_back(*p);
                }
            }
            // Only an unfinished last line is added here, so "a\nb" and "a\nb\n" both measure two
            // lines, while an empty line in the middle still counts.
            if (!current.empty()) out.push_back(current);
            return out;
        }();
        size_t longest = 0;
        for (const std::string& l : lines) longest = std::max(longest, l.size());
        *width = static_cast<double>(longest) * TableAverageCharWidth();
        *height = static_cast<double>(lines.size()) * line;
        return;
    }
    // The access answers in inches; the factors are pixels per tenth of an inch, hence the 10.
    // With no measuring function registered the graph falls through to its print size.
    if (member->GetTypeCode() == kTypeGraph && GetOutputFrontEndAccess().MeasureGraph) {
        double w = 0, h = 0;
        GetOutputFrontEndAccess().MeasureGraph(member, &w, &h);
        *width = w * HorizontalFactor() * 10;
        *height = h * VerticalFactor() * 10;
        return;
    }
    *width = member->GetPrintWidth();
    *height = member->GetPrintHeight();
}

double SpoolViewObject::GetNaturalWidth(int index) {
    WinInfo* record = GetRecord(index);
    if (!record) return 0;
    // One measurement fills both width and height, so asking for either spares the other's. A
    // measured 0 is kept, as only a negative value means unmeasured.
    if (record->nativeWidth < 0) MeasureNative(index, &record->nativeWidth, &record->nativeHeight);
    return record->nativeWidth;
}

double SpoolViewObject::GetNaturalHeight(int index) {
    WinInfo* record = GetRecord(index);
    if (!record) return 0;
    if (record->nativeHeight < 0) MeasureNative(index, &record->nativeWidth, &record->nativeHeight);
    return record->nativeHeight;
}

double SpoolViewObject::GetMemberRawScale(int index) const {
    const WinInfo* record = GetRecord(index);
    const int mode = GetWidthMode(index);
    return record && mode ? record->GetScale(mode) : 1;
}

// Mode 0 asks for the member's own mode. A member that has none stays at scale 1 and does not
// follow the zoom; the others get their record's scale times the zoom of the whole chain.
double SpoolViewObject::GetMemberScale(int index, int mode) {
    const WinInfo* record = GetRecord(index);
    if (!record) return 1;
    if (mode == 0) mode = GetWidthMode(index);
    if (mode == 0) return 1;
    return record->GetScale(mode) * GetEffectiveZoom();
}

double SpoolViewObject::ScaleForMode(int index, int mode) const {
    const WinInfo* record = GetRecord(index);
    return record && mode ? record->GetScale(mode) : 1;
}

// A negative scale asks for the size as now shown. Only that size, or a scale equal to it, goes
// through the record's cache; a size at another scale is computed afresh and not stored, so trial
// measurements do not disturb the layout.
double SpoolViewObject::GetMemberHeight(int index, double scale) {
    WinInfo* record = GetRecord(index);
    if (!record) return 0;
    const double native = GetNaturalHeight(index);
    const bool shown = IsMemberShown(record, index);
    const double effective = GetMemberScale(index, 0);
    if (scale < 0 || scale == effective) {
        if (!shown) return 0;
        if (record->shownHeight <= 0) {
            auto* nested = dynamic_cast<SpoolViewObject*>(GetMember(index));
            // Nested spools are measured again at the scale rather than multiplied, since their
            // labels and spacing are cut to whole pixels one by one. Other members are simply cut:
            // 133 at 0.75 is 99.75, so 99.
            record->shownHeight = nested ? nested->MeasureHeight(flags_ & kSpoolTableTitles, effective)
                                         : std::trunc(native * effective);
        }
        return record->shownHeight;
    }
    if (!shown) return 0;
    auto* nested = dynamic_cast<SpoolViewObject*>(GetMember(index));
    return nested ? nested->MeasureHeight(flags_ & kSpoolTableTitles, scale) : std::trunc(native * scale);
}

double SpoolViewObject::GetMemberWidth(int index, double scale) {
    WinInfo* record = GetRecord(index);
    if (!record) return 0;
    const double native = GetNaturalWidth(index);
    if (!IsMemberShown(record, index)) return 0;
    const double effective = GetMemberScale(index, 0);
    auto* nested = dynamic_cast<SpoolViewObject*>(GetMember(index));
    if (scale < 0 || scale == effective) {
        if (record->shownWidth <= 0)
            record->SetCachedWidth(nested ? nested->MeasureWidth(0, effective) : std::trunc(native * effective));
        return record->shownWidth;
    }
    // Widths at other scales are capped at the largest 32-bit integer and left out of the cache.
    return std::min(nested ? nested->MeasureWidth(0, scale) : std::trunc(native * scale),
                    static_cast<double>(std::numeric_limits<int32_t>::max()));
}

// --- labels, indents, spacing and margins ----------------------------------------------------------

int SpoolViewObject::CommentLineCount(int index) const {
    viewObject* member = GetMember(index);
    ObjectLabel* label = member ? member->GetLabel(0) : nullptr;
    return label ? label->remarks.Count() : 0;
}

int SpoolViewObject::GetTitleHeight(const WinInfo* record) const {
    return (flags_ & kSpoolNames) && !IsFixed() && record ? lineHeight_ : 0;
}

// With a line height of 15, zoom 1 and borders on, three comment lines take 2 + 45 = 47 pixels. A
// member without comments still gets one blank line, 17 pixels, unless names are shown, when it
// takes none.
int SpoolViewObject::GetCommentHeight(int index) {
    if (IsFixed() || members_.empty() || !(flags_ & kSpoolComments)) return 0;
    const int a = lineHeight_;
    const double f = (flags_ & kSpoolBorders) && a > 0 ? 2 * GetZoom() : 0;
    const int n = CommentLineCount(index);
    if (n > 0) return Truncate(f) + a * n;
    return (flags_ & kSpoolNames) ? 0 : a + Truncate(f);
}

// The setting is in tenths of an inch: 2 tenths at 9.6 pixels each and zoom 0.5 give 9.6, cut to
// 9.
int SpoolViewObject::GetSpacingPixels() const {
    return IsFixed() ? 0 : Truncate(GetZoom() * verticalSpacing_ * VerticalFactor());
}

// Each member brings half of the gap above it and half of the gap below. The first one has no
// upper half unless unfixed labels are shown. The half may be a fraction, 4.5 for a spacing of 9,
// which the layout and height passes cut to 4.
double SpoolViewObject::GetHalfSpacing(int index, bool first) {
    const WinInfo* record = GetRecord(index);
    if (!record) return 0;
    if (!IsMemberShown(record, index) && !LabelsOn()) return 0;
    if (first && !(LabelsOn() && !IsFixed())) return 0;
    return GetSpacingPixels() / 2.0;
}

int SpoolViewObject::GetMemberVertIndentPixels(int index) const {
    const WinInfo* record = GetRecord(index);
    if (!record) return 0;
    // Room for the border line above every member but the first of a root
    // spool that draws borders.
    const int border = !parent_ && (flags_ & kSpoolBorders) && index > 0 ? 1 : 0;
    // The border pixel is added before the cut, so it is not scaled by the zoom.
    return Truncate(GetZoom() * record->verticalIndent * VerticalFactor() + border);
}

int SpoolViewObject::GetShownVertIndentPixels(int index) {
    const WinInfo* record = GetRecord(index);
    return record && IsMemberShown(record, index) ? GetMemberVertIndentPixels(index) : 0;
}

bool SpoolViewObject::MarginsApply() const {
    // A nested spool has margins only while its parent is in edit mode; inside its parent's page
    // it is set without them.
    return (flags_ & kSpoolMargins) && (!parent_ || parent_->editMode_);
}

// In tenths of an inch, margin and indent together, so that the callers cut the sum to pixels once
// instead of each part.
int SpoolViewObject::GetMemberIndentX(int index, bool withoutMargin) const {
    const WinInfo* record = GetRecord(index);
    const int margin = MarginsApply() && !withoutMargin ? leftMargin_ : 0;
    return margin + (record ? record->horizontalIndent : 0);
}

int SpoolViewObject::GetMemberIndentPixels(int index) const {
    return Truncate(GetMemberIndentX(index, false) * GetZoom() * HorizontalFactor());
}

int SpoolViewObject::GetLeftMarginPixels() const {
    return MarginsApply() ? Truncate(leftMargin_ * GetZoom() * HorizontalFactor()) : 0;
}

int SpoolViewObject::GetTopMarginPixels() const {
    return MarginsApply() ? Truncate(topMargin_ * GetZoom() * VerticalFactor()) : 0;
}

int SpoolViewObject::GetSelectionFrameWidth() const { return !parent_ && (flags_ & kSpoolBorders) ? 4 : 5; }

bool SpoolViewObject::IsMemberShown(const WinInfo* record, int index) const {
    if (!record || !record->shown) return false;
    auto* nested = dynamic_cast<const SpoolViewObject*>(GetMember(index));
    // A nested spool whose members are all hidden disappears with them, unless labels are on. An
    // empty one stays shown. The test recurses, because CountShownMembers asks the same of deeper
    // spools.
    if (nested && nested->GetMemberCount() > 0 && !nested->LabelsOn() && nested->CountShownMembers() == 0) return false;
    return true;
}

int SpoolViewObject::CountShownMembers() const {
    int count = 0;
    for (int i = 0; i < GetMemberCount(); ++i)
        if (IsMemberShown(records_[i], i)) ++count;
    return count;
}

// --- settings -----------------------------------------------------------------------------------

int SpoolViewObject::SetVerticalSpacing(int tenths) {
    // Tenths of an inch, so 0 to 5 inches; a bad value sets the error and changes nothing.
    if (tenths < 0 || tenths > 50) {
        SetError(kErrorSpoolInvalidSpacing);
        return 0;
    }
    verticalSpacing_ = tenths;
    InvalidateSizes();
    ResetLayout();
    MarkModified();
    return 1;
}

int SpoolViewObject::SetMargins(int left, int top) {
    // -99 leaves that margin as it is. Both values are checked before either is applied, so one
    // bad value leaves the other margin unchanged as well.
    if ((left != -99 && (left < 0 || left > 50)) || (top != -99 && (top < 0 || top > 50))) {
        SetError(kErrorSpoolInvalidMargin);
        return 0;
    }
    const double dx = left == -99 ? 0 : (left - leftMargin_) * GetZoom() * HorizontalFactor();
    const double dy = top == -99 ? 0 : (top - topMargin_) * GetZoom() * VerticalFactor();
    // Members are moved by the difference instead of laid out anew, so this has to come before the
    // new margins are stored. From 5 to 10 tenths at 9.6 pixels and zoom 1 moves them 48 pixels.
    ShiftMembers(0, Truncate(dx), Truncate(dy));
    if (left != -99) leftMargin_ = left;
    if (top != -99) topMargin_ = top;
    InvalidateSizes();
    MarkModified();
    return 1;
}

int SpoolViewObject::SetMemberHorizIndent(int index, int tenths) {
    WinInfo* record = GetRecord(index);
    if (!record) return 0;
    if (tenths < 0 || tenths > 50) {
        SetError(kErrorSpoolInvalidIndent);
        return 0;
    }
    record->SetHorizontalIndent(tenths);
    InvalidateSizes();
    RefreshPane();
    return 1;
}

int SpoolViewObject::SetMemberVertIndent(int index, int tenths) {
    WinInfo* record = GetRecord(index);
    if (!record) return 0;
    if (tenths < 0 || tenths > 50) {
        SetError(kErrorSpoolInvalidIndent);
        return 0;
    }
    const int change = tenths - record->verticalIndent;
    record->verticalIndent = tenths;
    // The members below move by the change alone. A hidden member's indent takes no room, so
    // nothing moves for it.
    if (IsMemberShown(record, index)) ShiftMembers(index + 1, 0, Truncate(change * GetZoom() * VerticalFactor()));
    InvalidateSizes();
    RefreshPane();
    return 1;
}

void SpoolViewObject::SetWidthLimit(int type, double tenths, bool recurse) {
    if (!IsWidthLimitInRange(tenths)) return;
    InvalidateSizes();
    double& limit = type == 4 ? graphWidthLimit_ : tableWidthLimit_;
    const double old = limit;
    limit = tenths;
    for (int i = 0; i < GetMemberCount(); ++i) {
        viewObject* member = members_[i];
        if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
            if (recurse) {
                const double own = type == 4 ? nested->graphWidthLimit_ : nested->tableWidthLimit_;
                // Nested limits keep their proportion to this one: going from 60 to 30 turns a
                // nested 40 into 20. An old limit of 0 offers no proportion, so the new value is
                // passed on as it is.
                nested->SetWidthLimit(type, old > 0 ? own * tenths / old : tenths, true);
            }
            continue;
        }
        // The second test matters for type 0, which OfType lets match everything: as type 0 sets
        // the table limit, graphs have to be left out.
        if (!OfType(member->GetTypeCode(), type) || (type == 4) != (member->GetTypeCode() == kTypeGraph)) continue;
        const double native = GetNaturalWidth(i);
        // The scale at which the native width equals the limit: 60 tenths at 9.6 pixels are 576,
        // which for a native width of 1152 gives 0.5.
        if (native > 0) records_[i]->SetLimitScale(tenths * HorizontalFactor() / native);
        records_[i]->shownWidth = records_[i]->shownHeight = 0;
    }
}

// Like the width limit, but it always goes down into nested spools, changing their fixed widths in
// proportion.
void SpoolViewObject::SetFixedGraphWidth(double tenths) {
    if (!IsWidthLimitInRange(tenths)) return;
    const double old = fixedGraphWidth_;
    fixedGraphWidth_ = tenths;
    for (int i = 0; i < GetMemberCount(); ++i) {
        viewObject* member = members_[i];
        if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
            nested->SetFixedGraphWidth(old > 0 ? nested->fixedGraphWidth_ * tenths / old : tenths);
            continue;
        }
        if (member->GetTypeCode() != kTypeGraph) continue;
        const double native = GetNaturalWidth(i);
        if (native > 0) records_[i]->fixedScale = tenths * HorizontalFactor() / native;
        records_[i]->shownWidth = records_[i]->shownHeight = 0;
    }
    InvalidateSizes();
}

void SpoolViewObject::SetDisplayMode(int type, int mode) {
    if (type == 4) graphMode_ = mode;
    else if (type == 5 || type == 6) tableMode_ = mode;
    for (viewObject* member : members_)
        if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) nested->SetDisplayMode(type, mode);
    InvalidateSizes();
    ResetLayout();
}

// Looks through the whole tree before anything is changed. A fixed mode stands in the way only
// where its spool really holds a member of that kind, so a fixed graph mode does not matter to a
// spool of tables.
bool SpoolViewObject::CanSetWidth(int type) const {
    bool tables = false, graphs = false;
    for (viewObject* member : members_) {
        const int code = member->GetTypeCode();
        if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
            if (!nested->CanSetWidth(type)) return false;
            continue;
        }
        tables = tables || code == 5 || code == 6;
        graphs = graphs || code == 4;
    }
    if (tableMode_ == kWidthFixed && tables && (type == 0 || type == 5 || type == 6)) return false;
    if (graphMode_ == kWidthFixed && graphs && (type == 0 || type == 4)) return false;
    return true;
}

int SpoolViewObject::SetWidthAll(int type, double inches, bool check) {
    if (check && !CanSetWidth(type)) {
        SetError(kErrorSpoolFixedWidthMode);
        return 0;
    }
    // The first error ends the loop, and one already pending keeps it from starting. Members set
    // before the error keep their new width.
    for (int i = 0; i < GetMemberCount() && !ErrorPending(); ++i) {
        viewObject* member = members_[i];
        // Nested spools are entered whatever the type, to reach matching members inside. Types are
        // compared exactly here, so type 5 leaves members of type 6 alone.
        if (dynamic_cast<SpoolViewObject*>(member) || type == 0 || member->GetTypeCode() == type)
            SetMemberWidth(i, type, inches, check);
    }
    ResetLayout();
    return ErrorPending() ? 0 : 1;
}

int SpoolViewObject::SetMemberWidth(int index, int type, double inches, bool check) {
    WinInfo* record = GetRecord(index);
    if (!record) return 0;
    // -1 asks for the native size; other widths have to be 1 to 30 inches.
    if (inches != -1 && (inches < 1 || inches > 30)) {
        SetError(kErrorSpoolInvalidWidth);
        return 0;
    }
    viewObject* member = members_[index];
    if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
        if (!nested->SetWidthAll(type, inches, check)) return 0;
        // The members inside now carry the width, and a zoom left on the nested spool would scale
        // them a second time.
        record->variableScale = 1;
    } else {
        const int mode = GetWidthMode(index);
        if (mode == kWidthFixed) {
            SetError(kErrorSpoolFixedWidthMode);
            return 0;
        }
        const double limit = member->GetTypeCode() == kTypeGraph ? graphWidthLimit_ : tableWidthLimit_;
        // The limit is in tenths of an inch, the width in inches.
        if (mode == kWidthVariableLimit && inches * 10 > limit) {
            SetError(kErrorSpoolWidthAboveLimit);
            return 0;
        }
        const double native = GetNaturalWidth(index);
        double scale = 1;
        // The extra hundredth keeps the later cut to whole pixels from falling short. With a
        // native width of 960 pixels, 10 inches at 9.6 a tenth, 5 inches give 0.501 and 480.96,
        // cut to the wanted 480; an exact 0.5 could land on 479 through rounding.
        if (inches != -1 && native > 0) scale = (inches + 0.01) / (native / (HorizontalFactor() * 10));
        SetMemberScale(index, scale, mode);
    }
    record->shownHeight = record->shownWidth = 0;
    InvalidateSizes();
    return 1;
}

void SpoolViewObject::SetMemberScale(int index, double scale, int mode) {
    (void)mode;
    WinInfo* record = GetRecord(index);
    if (record) record->SetScale(scale, GetWidthMode(index));
}

void SpoolViewObject::ResetVariableScales(int type) {
    for (int i = 0; i < GetMemberCount(); ++i) {
        // Nested spools pass the reset on to their members but keep their own variableScale, which
        // is their zoom.
        if (auto* nested = dynamic_cast<SpoolViewObject*>(members_[i])) nested->ResetVariableScales(type);
        else if (OfType(members_[i]->GetTypeCode(), type)) records_[i]->variableScale = 1;
    }
    InvalidateSizes();
    ResetLayout();
}

// --- showing and selecting --------------------------------------------------------------------------

void SpoolViewObject::ShowMembers(bool shown, int type) {
    for (int i = 0; i < GetMemberCount(); ++i) {
        auto* nested = dynamic_cast<SpoolViewObject*>(members_[i]);
        if (nested) {
            nested->ShowMembers(shown, type);
            // A nested spool's own flag changes only when everything is shown or hidden; for a
            // single type just its members change.
            if (type == 0) records_[i]->shown = shown ? 1 : 0;
        } else if (type == 0 || members_[i]->GetTypeCode() == type) {
            // By kind exactly: tables and texts share their width settings
            // but are hidden and shown apart.
            records_[i]->shown = shown ? 1 : 0;
        }
    }
    InvalidateSizes();
    ResetLayout();
    MarkModified();
}

void SpoolViewObject::ShowMember(int index, bool shown) {
    WinInfo* record = GetRecord(index);
    if (!record) return;
    GetNaturalHeight(index);
    // The selection is dropped while the member is still in its old state.
    if (currentMember_ == index) SelectMember(-1, false, false);
    record->shown = shown ? 1 : 0;
    record->shownHeight = record->shownWidth = 0;
    InvalidateSizes();
    ResetLayout();
}

void SpoolViewObject::SelectMember(int index, bool adjust, bool redraw) {
    // Without this return, selecting the same member again would shift the others for the frame a
    // second time.
    if (adjust && index == currentMember_) return;
    const int old = currentMember_;
    currentMember_ = index >= 0 && index < GetMemberCount() ? index : -1;
    for (int i = 0; i < GetMemberCount(); ++i) records_[i]->current = i == currentMember_ ? 1 : 0;
    if (SpoolPane* pane = GetRootSpool()->pane_) pane->SelectInTree(currentMember_);
    // Without labels and with little spacing the selection frame needs room.
    if (adjust && !LabelsOn() && GetSpacingPixels() < GetSelectionFrameWidth()) {
        const int frame = GetSelectionFrameWidth();
        // Takes back the old member's room before the new one gets its own. The frame stands above
        // and below: with a width of 5, selecting member 2 moves it by 5 and those after it by 10.
        // Member 0 stays put, and only its followers move, by 5.
        if (old >= 0) {
            if (old > 0) ShiftMembers(old, 0, -frame);
            ShiftMembers(old + 1, 0, -frame);
        }
        if (currentMember_ >= 0) {
            if (currentMember_ > 0) ShiftMembers(currentMember_, 0, frame);
            ShiftMembers(currentMember_ + 1, 0, frame);
        }
    }
    if (redraw) RefreshPane();
}

// Moves positions already laid out without marking them stale; an index past the end moves
// nothing.
void SpoolViewObject::ShiftMembers(int from, double dx, double dy) {
    for (int i = std::max(from, 0); i < GetMemberCount(); ++i) {
        records_[i]->x += dx;
        records_[i]->y += dy;
    }
}

void SpoolViewObject::ResetSelection() {
    currentMember_ = -1;
    for (WinInfo* record : records_) record->current = 0;
    cachedWidth_ = cachedHeight_ = 0;
}

// A change in one spool alters the size of every spool around it, so the totals are cleared up to
// the root, along with each spool's native size in its parent's record. The records of this
// spool's own members are not touched.
void SpoolViewObject::InvalidateSizes() {
    for (SpoolViewObject* spool = this; spool; spool = spool->parent_) {
        if (spool->ownRecord_) {
            spool->ownRecord_->shownHeight = spool->ownRecord_->shownWidth = 0;
            spool->ownRecord_->nativeHeight = spool->ownRecord_->nativeWidth = -1;
        }
        spool->cachedHeight_ = spool->cachedWidth_ = 0;
    }
}

// Works downwards and keeps native sizes and old positions. The cleared laidOut makes
// GetMemberPanePosition run LayOut again.
void SpoolViewObject::ResetLayout() {
    for (int i = 0; i < GetMemberCount(); ++i) {
        records_[i]->laidOut = 0;
        records_[i]->shownHeight = records_[i]->shownWidth = 0;
        if (auto* nested = dynamic_cast<SpoolViewObject*>(members_[i])) nested->ResetLayout();
    }
    cachedHeight_ = cachedWidth_ = 0;
}

void SpoolViewObject::SetDisplayNamesFlag(bool on) {
    if (on) flags_ |= kSpoolDisplayNames;
    else flags_ &= ~static_cast<unsigned>(kSpoolDisplayNames);
    for (viewObject* member : members_)
        if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) nested->SetDisplayNamesFlag(on);
    RefreshPane();
}

// --- layout ---------------------------------------------------------------------------------------

int SpoolViewObject::LayOut(int* lastX) {
    // While a member is being edited the records keep their values, and the height returned is 0.
    if (editMode_ || members_.empty()) return 0;
    double y = GetTopMarginPixels();
    bool first = true;
    cachedWidth_ = MeasureWidth(0, GetEffectiveZoom());
    const bool labels = LabelsOn();
    int last = GetMemberCount() - 1;
    // Without labels hidden members leave no trace, so the last shown member closes the stack and
    // gets no spacing below it.
    if (!labels) {
        last = -1;
        for (int i = GetMemberCount() - 1; i >= 0; --i)
            if (IsMemberShown(records_[i], i)) {
                last = i;
                break;
            }
    }
    const int frame = labels && !IsFixed() ? 1 : 0;
    const double zoom = GetZoom();
    int x = 0;
    for (int i = 0; i < GetMemberCount(); ++i) {
        WinInfo* record = records_[i];
        // Both calls matter for the caches they fill in the record; the width is not used here.
        const double h = GetMemberHeight(i, -1);
        GetMemberWidth(i, -1);
        const bool shown = IsMemberShown(record, i);
        const double half = shown || labels ? std::trunc(GetHalfSpacing(i, first)) : 0;
        if (shown && h != 0) first = false;
        // The position is the top of the slot, before spacing and labels. Without labels, margins
        // or borders, at spacing 9 and heights of 100 and 50, the members get y 0 and 104, the
        // second is drawn from 108, and the total is 158.
        record->y = y;
        record->x = Truncate(GetMemberIndentX(i, false) * zoom * HorizontalFactor());
        record->laidOut = 1;
        x = Truncate(record->x);
        y += GetTitleHeight(record) + GetCommentHeight(i) + half + GetShownVertIndentPixels(i);
        y += (shown ? 1 : 0) * (h + 2 * frame);
        if ((shown || labels) && i < last) y += std::trunc(GetSpacingPixels() / 2.0);
    }
    // The margin again at the bottom; GetTopMarginPixels gives 0 where margins do not apply.
    if (flags_ & kSpoolMargins) y += GetTopMarginPixels();
    if (lastX) *lastX = x;
    return Truncate(y);
}

int SpoolViewObject::MeasureHeight(int flags, double scale) {
    (void)flags;
    const double own = GetEffectiveZoom();
    // The total is cached for the spool's own zoom only; a call with another scale neither reads
    // nor replaces it.
    if (scale == own && cachedHeight_ > 0) return Truncate(cachedHeight_);
    double result = MarginsApply() ? 2.0 * GetTopMarginPixels() : 0;
    const bool labels = LabelsOn();
    int n = GetMemberCount() - 1;
    if (!labels) {
        n = -1;
        for (int i = GetMemberCount() - 1; i >= 0; --i)
            if (IsMemberShown(records_[i], i)) {
                n = i;
                break;
            }
    }
    bool first = true;
    for (int i = 0; i < GetMemberCount(); ++i) {
        // At the spool's own zoom this product equals the member's effective scale, so the height
        // comes from the record, the same value LayOut adds.
        const double b = GetMemberHeight(i, scale * ScaleForMode(i, GetWidthMode(i)));
        const bool shown = IsMemberShown(records_[i], i);
        double s = 0;
        if (shown || labels) {
            // Whole pixels, as the layout pass adds them: half of an odd
            // spacing is cut, or the range runs past the last member.
            s = GetMemberVertIndentPixels(i) + (i < n ? GetSpacingPixels() : 0) / 2 +
                std::trunc(GetHalfSpacing(i, first));
            first = false;
        }
        // The 2 is the frame pixel above and below each member that LayOut adds.
        if (labels && !IsFixed() && shown) s += GetCommentHeight(i) + GetTitleHeight(records_[i]) + 2;
        result += s + std::trunc(b);
    }
    if (scale == own) cachedHeight_ = result;
    return Truncate(result);
}

int SpoolViewObject::MeasureWidth(int flags, double scale) {
    (void)flags;
    const double own = GetEffectiveZoom();
    if (scale == own && cachedWidth_ > 0) return Truncate(cachedWidth_);
    double widest = 0;
    for (int i = 0; i < GetMemberCount(); ++i) {
        const double w = GetMemberWidth(i, scale * ScaleForMode(i, GetWidthMode(i)));
        const double c = w + std::trunc(GetZoom() * GetMemberIndentX(i, false) * HorizontalFactor());
        if (auto* nested = dynamic_cast<SpoolViewObject*>(members_[i])) {
            // The ratio of the width at this scale to the nested spool's width at scale 1; an
            // empty width gives 1 instead of a division by zero.
            const double ownWidth = nested->MeasureWidth(0, 1);
            nested->widthRatio_ = ownWidth > 0 ? w / ownWidth : 1;
        }
        widest = std::max(widest, c);
    }
    // The indent already holds the left margin, so adding it again leaves equal room at the right:
    // 48 + 500 + 48 = 596. The cap applies to the sum.
    widest = std::min(widest + GetLeftMarginPixels(), kLargestWidth);
    if (scale == own) cachedWidth_ = widest;
    return Truncate(widest);
}

int SpoolViewObject::GetPrintWidth() const {
    int widest = 0;
    for (viewObject* member : members_) widest = std::max(widest, member->GetPrintWidth());
    return widest;
}

int SpoolViewObject::GetPrintHeight() const {
    // Summed in a wider type, since many tall members could overflow an int before the cap is
    // applied.
    long long sum = 0;
    for (viewObject* member : members_) sum += member->GetPrintHeight();
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

void SpoolViewObject::SetZoom(double x) {
    // Written this way round so that NaN is refused along with zero and negative zooms.
    if (!(x > 0)) return;
    // Only a root spool takes the new zoom; a nested one keeps its own and is merely measured
    // again.
    if (!parent_ && ownRecord_ && ownRecord_->variableScale != x) ownRecord_->variableScale = x;
    MeasureLabelFont();
    ResetLayout();
    InvalidateSizes();
    if (ownRecord_) {
        // The display ratios of a root spool: its size at the zoom over its
        // size at zoom 1, margins, indents and labels included (so measured
        // at zoom 1 for the moment).
        double widthAtOne = 0, heightAtOne = 0;
        if (!parent_ && x != 1) {
            // The font has to be measured again after each change of the scale, because label
            // heights come from lineHeight_, and the caches cleared, or sizes from the other zoom
            // would be returned.
            ownRecord_->variableScale = 1;
            MeasureLabelFont();
            ResetLayout();
            InvalidateSizes();
            widthAtOne = MeasureWidth(0, 1);
            heightAtOne = MeasureHeight(0, 1);
            // The members' cached sizes were at zoom 1: they go again.
            ownRecord_->variableScale = x;
            MeasureLabelFont();
            ResetLayout();
            InvalidateSizes();
        }
        const double zoom = GetEffectiveZoom();
        ownRecord_->shownHeight = MeasureHeight(0, zoom);
        ownRecord_->SetCachedWidth(MeasureWidth(0, zoom));
        if (!parent_) {
            // Not simply the zoom, as every part is cut to whole pixels: 601 wide at zoom 1 and
            // 300 at 0.5 give 0.499. Zoom 1 and an empty spool give 1.
            widthRatio_ = x == 1 || widthAtOne <= 0 ? 1 : ownRecord_->shownWidth / widthAtOne;
            heightRatio_ = x == 1 || heightAtOne <= 0 ? 1 : ownRecord_->shownHeight / heightAtOne;
        }
    }
    RefreshPane();
}
