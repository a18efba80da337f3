// The spreadsheet views of a group: layout, cells, sorting and editing.
#include "output/views/group_spreadsheet.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/numbers/sorting.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/samples/vsample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "data/series/series_reference.h"
#include "output/views/series_spreadsheet.h"
#include "output/views/sheet_editing.h"
#include "output/views/table_dialog_records.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kAnswerYes = 6;
constexpr int kMaxSortedMembers = 20000;
// Up to 50 new series are pasted without a question; the 51st brings it up.
constexpr int kPasteQuestionFrom = 51;
constexpr int kCancelAll = 6663;

// Relies on the order of the modes: each mode from kModeDate upward counts as a date format.
bool IsDateFormat(const DisplayFormat& format) { return format.Mode() >= DisplayFormat::kModeDate; }

int AskYesNo(const std::string& question) {
    return AskWindowQuestion("MSG_QUESTION_YN", question.c_str(), kAnswerYes);
}

// Names longer than 32 characters are shown as their first 30 and "...".
std::string ShownName(const std::string& name) { return name.size() > 32 ? name.substr(0, 30) + "..." : name; }

// True when CheckObjectName returns 0 for the upper-cased text; null and empty text are refused
// before that. The cast to unsigned char matters because std::toupper is undefined for negative
// char values.
bool IsValidNewName(const char* text) {
    if (!text || !*text) return false;
    std::string upper;
    for (const char* p = text; *p; ++p) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
    return CheckObjectName(upper.c_str(), false) == 0;
}

// A typed text that reads as a date of the page's display.
bool ReadsAsDate(const char* text) {
    // A text that IsNumericText accepts is not taken for a date, so the two kinds cannot overlap
    // when a new series is chosen from what was typed.
    DisplayFormat format;
    format.InitDateDefault();
    return !IsNumericText(text) && !IsNA(ParseByDisplayFormat(text, format));
}

}  // namespace

// --- ListSpreadSheet ---------------------------------------------------------------

ListSpreadSheet::ListSpreadSheet(int columns, int rows, var_list* list, viewObject* page)
    : SpreadSheet(columns, rows, list, false, page), list_(list) {}

// --- layout -----------------------------------------------------------------------------

GroupSpreadSheet::GroupSpreadSheet(series_list* shown, viewObject* page)
    : ListSpreadSheet(2, 1, shown, page), group_(shown) {
    // While this constructor runs, C++ uses this class's own BuildIndex, not a derived one. A
    // derived sheet with its own index must therefore rebuild once more after construction, as
    // GroupDisplaySheet::SetSample does.
    Rebuild();
}

void GroupSpreadSheet::BuildIndex() { BuildObservationIndex(CurrentPageObservationCount()); }

// The order matters: BuildIndex fills index_ with observation numbers, SortIndex permutes it, and
// LayOut takes the sheet's size and label width from the result. switches_ is overwritten from the
// group's flag byte, so a switch set only on the view has to be set again afterwards. Returns 0
// without a group or when an error is pending before or after.
int GroupSpreadSheet::Rebuild() {
    if (ErrorPending() || !group_) return 0;
    switches_ = group_->GetFlagByte(0);
    SetTitle(vstring(group_->HasName() ? group_->GetNameChars() : ""));
    BuildIndex();
    SortIndex();
    LayOut();
    return ErrorPending() ? 0 : 1;
}

int GroupSpreadSheet::RefreshTest(int recordedRows, int recordedVisibleRows) {
    // Taken before Rebuild, because LayOut overwrites laidOutMembers_ with the new count. If 3
    // members were laid out and the group now holds 4, the comparison below sees 4 against 3 and
    // the method returns 1.
    const int members = laidOutMembers_;
    // The rebuild lays the sheet out again, resizing it to the group's
    // members and observations.
    Rebuild();
    SetStructureChanged(0);
    const bool sameShape = group_ && group_->Count() == members && GetRowCount() == recordedRows &&
                           CountVisibleRows(0) == recordedVisibleRows;
    return sameShape ? 0 : 1;
}

void GroupSpreadSheet::LayOut() {
    const int members = group_->Count();
    laidOutMembers_ = members;
    const int observations = static_cast<int>(index_.size());
    const vsample range = CurrentPageRange();
    const int frequencyWidth = SeriesSpreadSheet::LabelColumnWidth(range.frequency, 0);
    const int labelWidth = PageLabelColumnWidth(range.frequency, index_);
    // A member's own width counts only from 10 upward. A stored width of 9 or less gives the
    // frequency's width instead.
    auto memberWidth = [this, frequencyWidth](int i) {
        const int width = group_->GetElementFormat(i).width;
        return width > 9 ? width : frequencyWidth;
    };
    if (!Transposed()) {
        // One label column, the members and one spare column for typing a new member. Three
        // members over 10 observations give 5 columns by 11 rows, or 11 columns by 5 rows when
        // transposed.
        SpreadSheet::SetDimensions(members + 2, observations + 1, frequencyWidth);
        // The base class's SetColumnWidth is called by name here and below. This class's own
        // version would write each width back into the member's format and mark the group modified
        // just for laying it out.
        Table::SetColumnWidth(0, labelWidth);
        for (int i = 0; i < members; ++i) Table::SetColumnWidth(i + 1, memberWidth(i));
        Table::SetColumnWidth(members + 1, members > 0 ? memberWidth(members - 1) : frequencyWidth);
    } else {
        // A transposed column holds one observation of all the members, so the members' widths
        // cannot be kept apart; the first member's width serves for each observation column.
        const int width = members > 0 ? memberWidth(0) : frequencyWidth;
        SpreadSheet::SetDimensions(observations + 1, members + 2, width);
        Table::SetColumnWidth(0, frequencyWidth);
        for (int c = 1; c <= observations; ++c) Table::SetColumnWidth(c, width);
    }
    for (int r = 0; r < GetRowCount(); ++r) SetRowStyle(r, 0);
    // Printing leaves the spare column out.
    SetDisplayColumnCount(Transposed() ? GetColumnCount() : members + 1);
}

// Turns a table cell into a 0-based member number. The label line and the spare line both give -1,
// so callers that must tell them apart have to compare the column or row themselves.
int GroupSpreadSheet::MemberAt(int column, int row) const {
    const int along = Transposed() ? row : column;
    if (along < 1 || along > group_->Count()) return -1;
    return along - 1;
}

// The result is a position in index_, not an observation number. Once the sheet is sorted,
// reversed or limited to a sample the two differ, so the observation has to be read as
// index_[position].
int GroupSpreadSheet::PositionAt(int column, int row) const {
    const int across = Transposed() ? column : row;
    if (across < 1 || across > static_cast<int>(index_.size())) return -1;
    return across - 1;
}

// --- cells --------------------------------------------------------------------------------

series* GroupSpreadSheet::EditableMember(int member) {
    // Typing needs a series that can be written directly: a shifted member, one without a name and
    // one whose series takes no values all give null. The range check lets callers pass -1 from
    // MemberAt.
    if (member < 0 || member >= group_->Count() || group_->Entry(member).shift != 0) return nullptr;
    series* shown = group_->GetMemberSeries(member);
    if (!shown || !shown->HasName() || !SeriesTakesValues(*shown)) return nullptr;
    return shown;
}

cell* GroupSpreadSheet::HeadingCell(int member) {
    strRefCell& text = text_;
    text.InitRecord();
    const uint32_t editable = HasSwitch(kSheetEditMode) ? 0u : static_cast<uint32_t>(kCellFixed);
    // Tested before any format is read: in an empty group the spare column is member 0, and asking
    // for element format 0 below would find no member.
    if (member >= group_->Count()) {
        // The spare column's heading takes a new member's name.
        text.SetFlags(kCellJustifyRight);
        text.SetText(vstring());
        return &text;
    }
    // The members' common justification, or centred when they differ.
    int justification = group_->GetElementFormat(0).justification;
    // Once a difference sets the centred value it stays: left, right, right becomes centred at the
    // second member, and the third differs from centred and sets it again.
    for (int i = 1; i < group_->Count(); ++i)
        if (group_->GetElementFormat(i).justification != justification) justification = kCellJustifyCentre;
    // Automatic justification puts headings over the numbers, at the right.
    if (justification == kCellJustifyAuto) justification = kCellJustifyRight;
    text.SetFlags(editable | (static_cast<uint32_t>(justification) & kCellJustifyMask));
    text.SetText(group_->GetMemberName(member));
    return &text;
}

cell* GroupSpreadSheet::ValueCell(int member, int obs) {
    series* shown = group_->GetMemberSeries(member);
    const CellFormat& format = group_->GetElementFormat(member);
    const uint32_t editable =
        HasSwitch(kSheetEditMode) && EditableMember(member) ? 0u : static_cast<uint32_t>(kCellFixed);
    const int shift = group_->Entry(member).shift;
    const int code = ShownTransform();
    // The shift moves the observation that is read: with a shift of -1, observation 0 looks at -1,
    // which is out of range. A text member then shows an empty cell.
    const int at = obs + shift;
    const bool inRange = shown && at >= 0 && at < shown->Count();
    // A member's level that its value map labels shows the label.
    int mapped = 0;
    const vstring label = inRange && shown->GetValueMap() && code == kTransformLevel
                              ? GetObservationText(*shown, &mapped, obs, shift, kTransformValueMap, format.GetPart(0))
                              : vstring();
    // mapped stays 0 unless GetObservationText sets it, so a value without a label falls through
    // to the number cell below. Text series take this branch whatever the transformation.
    if ((shown && shown->IsTextValued()) || mapped) {
        strRefCell& text = text_;
        text.InitRecord();
        text.ApplyCellFormat(format, editable);
        text.SetText(mapped ? label : inRange ? vstring(shown->GetText(at)) : vstring());
        return &text;
    }
    valCell& number = numberView_;
    number.InitRecord();
    number.ApplyCellFormat(format, editable);
    // A member whose series cannot be had is shown as NA, so the grid keeps its shape.
    const double value = shown ? GetTransformedValue(*shown, obs, shift, code) : NA;
    // Each transformation has its own format part, picked by its code; levels use part 0.
    number.SetNumber(value, format.GetPart(code == kTransformLevel ? 0 : code).word);
    return &number;
}

// Text cells are returned in the one shared text_ record and figures in numberView_. A returned
// pointer therefore holds its content only until the next call that fills the same record; a
// caller comparing two cells must copy the first.
cell* GroupSpreadSheet::GetCell(int column, int row) {
    if (!group_ || column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    // Worked out directly and not with MemberAt, which gives -1 for the spare line. Here the spare
    // line must come out as member == Count(), the value HeadingCell and the empty-cell branch
    // test for.
    const int member = Transposed() ? row - 1 : column - 1;
    const int position = PositionAt(column, row);
    const bool headingLine = Transposed() ? column == 0 : row == 0;
    const bool labelLine = Transposed() ? row == 0 : column == 0;
    strRefCell& text = text_;
    // The label line is handled before the heading line because the corner cell lies on both; it
    // shows "obs". After this test the member number is at least 0.
    if (labelLine) {
        text.InitRecord();
        text.SetFlags(kCellFixed | kCellJustifyLeft);
        if (headingLine) text.SetText(vstring("obs"));
        else if (position >= 0) text.SetText(PageObservationLabel(index_[static_cast<size_t>(position)]));
        else text.SetText(vstring());
        return &text;
    }
    if (headingLine) return HeadingCell(member);
    if (member >= group_->Count() || position < 0) {
        // The spare column's cells are empty and take a new member's values.
        text.InitRecord();
        // The spare line accepts typing only in edit mode; otherwise its cells get the flags of
        // cells outside the sheet.
        text.SetFlags(member >= group_->Count() && HasSwitch(kSheetEditMode) ? kCellJustifyRight : kSheetOutsideFlags);
        text.SetText(vstring());
        return &text;
    }
    return ValueCell(member, index_[static_cast<size_t>(position)]);
}

// Returns 0 for a column without a member, 1 for text, 2 for numbers and 3 for dates.
// AddTypedMember reads its kind argument with the same codes.
int GroupSpreadSheet::GetColumnKind(int column) {
    const int member = column - 1;
    if (!group_ || member < 0 || member >= group_->Count()) return 0;
    series* shown = group_->GetMemberSeries(member);
    if (shown && shown->IsTextValued()) return 1;
    return IsDateFormat(group_->GetElementFormat(member).GetPart(0)) ? 3 : 2;
}

void GroupSpreadSheet::SetColumnWidth(int column, int width) {
    Table::SetColumnWidth(column, width);
    // Only a member's column keeps its width in the group. Transposed columns are observations,
    // and the label and spare columns belong to no member, so their widths last until the next
    // LayOut.
    if (!group_ || Transposed()) return;
    const int member = column - 1;
    if (member >= 0 && member < group_->Count()) {
        group_->GetElementFormat(member).width = static_cast<int16_t>(width);
        group_->MarkModified();
    }
}

// --- sorting -----------------------------------------------------------------------------

void GroupSpreadSheet::SortIndex() {
    // A key is a 1-based member number, negative for descending: -2 sorts by the second member
    // from high to low. A zero ends the list.
    int keys[3] = {0, 0, 0}, option = 0;
    group_->GetSortKeys(&keys[0], &keys[1], &keys[2], &option);
    // Reversed before the sort, so that the stable sort leaves tied rows in descending observation
    // order when this option is on.
    if (option & 1) std::reverse(index_.begin(), index_.end());
    // Keys count up to the first one that is zero or points beyond the group. In a group of 3, the
    // keys 2, 5, 1 sort by member 2 alone, and 5, 1, 2 do not sort at all.
    int used = 0;
    while (used < 3 && keys[used] != 0 && std::abs(keys[used]) <= group_->Count()) ++used;
    if (used == 0) return;
    const int code = ShownTransform();
    // Each key's values by observation, read once before the sort.
    struct Key {
        bool text = false;
        bool descending = false;
        std::vector<double> values;
        std::vector<std::string> texts;
    };
    // The arrays cover the whole page, even when index_ holds only a sample, because the
    // comparison looks values up by observation number and not by row.
    const int count = CurrentPageObservationCount();
    std::vector<Key> order(static_cast<size_t>(used));
    for (int k = 0; k < used; ++k) {
        const int member = std::abs(keys[k]) - 1;
        series* shown = group_->GetMemberSeries(member);
        const int shift = group_->Entry(member).shift;
        Key& key = order[static_cast<size_t>(k)];
        key.descending = keys[k] < 0;
        key.text = shown && shown->IsTextValued();
        if (key.text) {
            // Observations that the shift moves out of the series keep their empty text and so
            // sort last.
            key.texts.resize(static_cast<size_t>(count));
            for (int obs = 0; obs < count; ++obs) {
                const int at = obs + shift;
                if (at >= 0 && at < shown->Count()) key.texts[static_cast<size_t>(obs)] = shown->GetText(at).c_str();
            }
        } else {
            key.values.assign(static_cast<size_t>(count), NA);
            if (shown)
                for (int obs = 0; obs < count; ++obs)
                    key.values[static_cast<size_t>(obs)] = GetTransformedValue(*shown, obs, shift, code);
        }
    }
    // Missing values and empty texts sort last whatever the direction;
    // ties keep the observation order (the sort is stable).
    auto compare = [&order](int a, int b) {
        // Keys are tried in turn and the first that differs decides. With keys -1 and 2, rows (5,
        // 1) and (5, 3) tie on the first member, and the second, ascending, puts (5, 1) first.
        for (const Key& key : order) {
            int sign = 0;
            if (key.text) {
                const std::string& ta = key.texts[static_cast<size_t>(a)];
                const std::string& tb = key.texts[static_cast<size_t>(b)];
                if (ta.empty() || tb.empty()) {
                    // Returns before descending is looked at, which keeps empty texts at the end
                    // in both directions. If both are empty, the next key decides.
                    if (ta.empty() != tb.empty()) return tb.empty();
                    continue;
                }
                sign = CompareTextLocale(ta.c_str(), static_cast<int>(ta.size()), tb.c_str(), static_cast<int>(tb.size()));
            } else {
                const double x = key.values[static_cast<size_t>(a)], y = key.values[static_cast<size_t>(b)];
                if (IsNA(x) || IsNA(y)) {
                    // With x = 5 and y = NA this gives true, so the row with a value goes first,
                    // again whatever the direction. NA never reaches the plain comparison below.
                    if (IsNA(x) != IsNA(y)) return IsNA(y);
                    continue;
                }
                sign = x < y ? -1 : (x > y ? 1 : 0);
            }
            if (sign != 0) return key.descending ? sign > 0 : sign < 0;
        }
        // Rows equal on all keys must compare as false both ways, since std::stable_sort requires
        // a strict ordering.
        return false;
    };
    std::stable_sort(index_.begin(), index_.end(), compare);
}

// The keys are stored in the group and the sheet is sorted by the rebuild. SetSortOrder(-2, 1, 0,
// 0) orders by the second member descending, then by the first ascending, with ties in ascending
// observation order.
void GroupSpreadSheet::SetSortOrder(int key1, int key2, int key3, int observationDescending) {
    if (ErrorPending() || !group_) return;
    if (group_->Count() > kMaxSortedMembers) {
        SetError(kErrorSortTooManySeries);
        return;
    }
    group_->SetSortKeys(key1, key2, key3, observationDescending ? 1 : 0);
    Rebuild();
}

int GroupSpreadSheet::ShownTransform() const {
    // The group's format kind starts at the value-map code, which members
    // show as their levels.
    const int code = group_ ? static_cast<int>(group_->cellFormat.kind) : static_cast<int>(kTransformLevel);
    return code > kTransformLevel && code < kTransformValueMap ? code : kTransformLevel;
}

void GroupSpreadSheet::SetDisplayTransform(int code) {
    // A code out of range is ignored without an error. The value-map code itself is accepted,
    // although ShownTransform then reports levels.
    if (ErrorPending() || !group_ || code < kTransformLevel || code > kTransformValueMap) return;
    group_->cellFormat.kind = static_cast<int8_t>(code);
    // Sort keys over the old figures would reorder by values not shown.
    group_->SetSortKeys(0, 0, 0, 0);
    group_->MarkModified();
    Rebuild();
}

int GroupSpreadSheet::SortDialog() {
    if (ErrorPending() || !group_) return 0;
    if (group_->Count() > kMaxSortedMembers) {
        SetError(kErrorSortTooManySeries);
        return 0;
    }
    if (!HasDialog("GROUP_SORT")) return 0;
    GroupSortRecord record;
    for (int i = 0; i < group_->Count(); ++i) record.members.emplace_back(group_->GetMemberName(i).c_str());
    // The group keeps descending keys negative; the dialog's record keeps
    // ascending ones negative.
    int stored[3] = {0, 0, 0}, option = 0;
    group_->GetSortKeys(&stored[0], &stored[1], &stored[2], &option);
    // Both conventions are turned round here and turned back after OK: a stored key of -2 becomes
    // 2 in the record and -2 again in SetSortOrder. The observation option is inverted as well,
    // since the group stores descending and the record ascending.
    record.keys = GroupSortKeys{-stored[0], -stored[1], -stored[2], (option & 1) ? 0 : 1};
    if (RunDialog("GROUP_SORT", record) != kDialogOk) return 0;
    const GroupSortKeys& keys = record.keys;
    SetSortOrder(-keys.key1, -keys.key2, -keys.key3, keys.observationAscending ? 0 : 1);
    return ErrorPending() ? 0 : 1;
}

// --- insert and delete ----------------------------------------------------------------

int GroupSpreadSheet::InsertDeleteObs(const int selection[4], int deleting) {
    if (ErrorPending() || !group_) return 0;
    // The selection holds two opposite corners as column, row, column, row, in either order. After
    // the swap for a transposed sheet, left and right always run along the members and top and
    // bottom along the observations.
    int left = std::min(selection[0], selection[2]), right = std::max(selection[0], selection[2]);
    int top = std::min(selection[1], selection[3]), bottom = std::max(selection[1], selection[3]);
    if (Transposed()) {
        std::swap(left, top);
        std::swap(right, bottom);
    }
    int keys[3] = {0, 0, 0}, option = 0;
    group_->GetSortKeys(&keys[0], &keys[1], &keys[2], &option);
    // Under a sort key, neighbouring rows need not be neighbouring observations, so a block of
    // rows would not describe one run to shift. Testing the first key is enough, because SortIndex
    // stops at a zero. A merely reversed sheet is allowed and is passed on as reversed.
    if (keys[0] != 0) {
        SetError(kErrorSheetNotInObservationOrder);
        return 0;
    }
    const bool asked = !HasSwitch(kSheetEditMode);
    if (!ConfirmEditMode(deleting)) return 0;
    // The label column in the selection shifts the entire rows.
    int entireRow = left <= 0 ? 1 : 0;
    const int first = top < 1 ? 1 : top;
    if (first - 1 >= static_cast<int>(index_.size()) || (!entireRow && left - 1 >= group_->Count())) return 0;
    // Cuts the selection at the last observation: rows 3 to 20 over 10 observations give first 3,
    // last 10 and a count of 8.
    const int last = std::min(bottom, static_cast<int>(index_.size()));
    int start = index_[static_cast<size_t>(first - 1)];
    int count = last - first + 1;
    if (!AskInsertDelete(true, deleting, &start, &count, &entireRow)) return 0;
    // Worked out only after AskInsertDelete, which receives entireRow by pointer along with start
    // and count.
    const int firstMember = entireRow ? 0 : left - 1;
    // A selection reaching into the spare column is cut back to the last member.
    const int lastMember = entireRow ? group_->Count() - 1 : std::min(right - 1, group_->Count() - 1);
    if (firstMember > lastMember) return 0;
    // All members are checked before the first one is shifted, so an uneditable series leaves the
    // others untouched. A series that is in the group twice is collected once; otherwise its
    // observations would be shifted twice.
    std::vector<series*> affected;
    for (int i = firstMember; i <= lastMember; ++i) {
        series* shown = EditableMember(i);
        if (!shown) {
            SetError(kErrorInsertUneditableSeries);
            return 0;
        }
        if (std::find(affected.begin(), affected.end(), shown) == affected.end()) affected.push_back(shown);
    }
    const bool reversed = (option & 1) != 0;
    for (series* shown : affected) ShiftObservations(*shown, start, count, deleting != 0, reversed);
    // Edit mode stays off until the shift has gone through, so a cancelled dialog or a refused
    // series leaves the mode as it was.
    if (asked) SetSwitch(kSheetEditMode, true);
    Rebuild();
    return ErrorPending() ? 0 : 1;
}

// --- typing ---------------------------------------------------------------------------------

void GroupSpreadSheet::SetTextChars(int column, int row, const char* chars) {
    // A typed value decides the kind of a new series by its text.
    SetCellTextAs(column, row, chars, -1);
}

int GroupSpreadSheet::SetCellTextAs(int column, int row, const char* chars, int kind) {
    if (ErrorPending() || !group_ || column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount())
        return 0;
    std::string text(chars ? chars : "");
    std::replace(text.begin(), text.end(), '\t', ' ');
    const int member = MemberAt(column, row);
    const bool headingLine = Transposed() ? column == 0 : row == 0;
    const int spare = group_->Count();
    const int along = Transposed() ? row : column;
    // Must come before the member test below, because MemberAt gives -1 for the spare line as it
    // does for the labels.
    if (along == spare + 1) {
        // The spare column: a new member, then its value.
        const int position = PositionAt(column, row);
        // In the heading line the position is -1 and that is accepted: AddTypedMember uses the
        // position only when a value is typed.
        if (!headingLine && position < 0) return 0;
        const int added = AddTypedMember(text.c_str(), position, kind, headingLine);
        if (added <= 0) return 0;
        Rebuild();
        return 1;
    }
    if (member < 0) return 0;
    if (headingLine) {
        ReplaceMember(member, TrimmedBlanks(text.c_str()).c_str());
        Rebuild();
        return ErrorPending() ? 0 : 1;
    }
    const int position = PositionAt(column, row);
    series* shown = EditableMember(member);
    if (position < 0 || !shown) return 0;
    // With a value map a typed label stands for its value.
    const int code = ShownTransform();
    const int entered = shown->GetValueMap() && code == kTransformLevel ? kTransformValueMap : code;
    // The row is translated to its observation through index_. Unlike the branches above, this one
    // does not rebuild, so in a sorted sheet the edited row keeps its place until the next
    // rebuild.
    SetObservationText(*shown, text.c_str(), index_[static_cast<size_t>(position)], 0, entered,
                       group_->GetElementFormat(member));
    return ErrorPending() ? 0 : 1;
}

int GroupSpreadSheet::AddTypedMember(const char* text, int position, int kind, bool heading) {
    const std::string typed = TrimmedBlanks(text ? text : "");
    if (typed.empty()) return 0;
    if (heading) {
        // A name or expression that resolves is added as it stands.
        ListItemSettings settings;
        settings.duplicates = true;
        // Success is judged by the group having grown with no error pending, the same test
        // ReplaceMember and InsertSeries use.
        const int before = group_->Count();
        group_->AddItem(typed.c_str(), settings);
        if (!ErrorPending() && group_->Count() > before) return 1;
        // Returning here leaves an error from AddItem pending for the caller. It is cleared only
        // when the text can serve as the name of a new series.
        if (!IsValidNewName(typed.c_str())) return 0;
        ClearError();
        std::string corrected = typed;
        // A paste knows the kind of its column: nothing to ask.
        if (kind < 1 || kind > 3) {
            NewSeriesRecord asked;
            asked.text = corrected;
            asked.kind = kNewSeriesNumeric;
            if (HasDialog("TAB_GRP_NEWSER")) {
                if (RunDialog("TAB_GRP_NEWSER", asked) != kDialogOk) return 0;
                corrected = asked.text;
            }
            const int chosen = asked.kind;
            // Translates the dialog's choice into this method's codes: 1 text, 3 dates and 0 for a
            // plain numeric series. Without the dialog, the numeric default set above applies.
            kind = chosen == kNewSeriesAlpha ? 1 : (chosen == kNewSeriesDates ? 3 : 0);
        }
        series* made = kind == 1 ? static_cast<series*>(new seriesAlpha(1, corrected.c_str(), 1, 1))
                                 : new series(corrected.c_str(), 1, 1, kSeriesStored);
        if (ErrorPending()) return 0;
        if (kind == 3) made->cellFormat.part0.InitDateDefault();
        group_->AddSeries(made, 0, false, -1, true, nullptr);
        return ErrorPending() ? 0 : 1;
    }
    // A value: the kind follows from the text unless the caller chose one.
    if (kind < 0) kind = IsNumericText(typed.c_str()) ? 2 : (ReadsAsDate(typed.c_str()) ? 3 : 1);
    // A typed value brings no name with it, so the series is made under a generated one that
    // starts from ALPHA or SER.
    vstring name(kind == 1 ? "ALPHA" : "SER");
    MakeFreePageName(name);
    series* made = kind == 1 ? static_cast<series*>(new seriesAlpha(1, name.c_str(), 1, 1))
                             : new series(name.c_str(), 1, 1, kSeriesStored);
    if (ErrorPending()) return 0;
    if (kind == 3) made->cellFormat.part0.InitDateDefault();
    const int member = group_->AddSeries(made, 0, false, -1, true, nullptr);
    if (ErrorPending()) return 0;
    SetObservationText(*made, typed.c_str(), index_[static_cast<size_t>(position)], 0, kTransformLevel,
                       group_->GetElementFormat(member));
    return ErrorPending() ? 0 : 1;
}

void GroupSpreadSheet::ReplaceMember(int member, const char* text) {
    if (!*text) return;
    const std::string old = group_->GetMemberName(member).c_str();
    if (old == text) return;
    ListItemSettings settings;
    settings.duplicates = true;
    // The new item goes in at the old member's place before the old one is removed, so a text that
    // cannot be resolved leaves the group as it was.
    settings.position = member;
    const int before = group_->Count();
    group_->AddItem(text, settings);
    if (!ErrorPending() && group_->Count() > before) {
        // The old member has moved up by as many places as were added: if member 2 is replaced by
        // an item that brings 3 members, they take 2 to 4 and the old one is at 5.
        group_->RemoveMember(member + (group_->Count() - before));
        return;
    }
    if (!IsValidNewName(text)) return;
    ClearError();
    nobject* object = group_->GetMember(member);
    series* stored = group_->Entry(member).shift == 0 ? group_->GetMemberSeries(member) : nullptr;
    // A shifted member or one without a named series has no object to rename. Its text becomes the
    // formula of a new series instead.
    const bool expression = !stored || !stored->HasName();
    std::string question;
    if (expression) {
        question = "Create and insert a series " + ShownName(text) +
                   " that updates according to the includes the formula: " + ShownName(old);
    } else {
        question = "Rename " + ShownName(old) + " as " + ShownName(text) + "?";
    }
    if (AskYesNo(question) != kAnswerYes) return;
    if (expression) {
        // A formula series of the typed name in the member's place.
        series* made = new series(text, 1, 1, kSeriesStored);
        if (ErrorPending()) return;
        made->SetFormula(old.c_str());
        if (ErrorPending()) return;
        group_->AddSeries(made, 0, false, member, true, nullptr);
        // The new series took the old member's place, so the old one is now one further on. After
        // an error it is kept.
        if (!ErrorPending()) group_->RemoveMember(member + 1);
        return;
    }
    if (object->Rename(text, 1, 1) && !ErrorPending()) {
        // The name is read back from the object after the rename, so the member's text follows the
        // name the object now has.
        vstring upper(object->GetNameChars());
        group_->SetMemberText(member, upper.c_str());
        group_->MarkModified();
    }
}

// --- inserting series ------------------------------------------------------------------

int GroupSpreadSheet::InsertSeries(int column) {
    if (ErrorPending() || !group_ || !HasDialog("GROUP_INSERTSERIES")) return 0;
    InsertSeriesRecord inserted;
    if (RunDialog("GROUP_INSERTSERIES", inserted) != kDialogOk) return 0;
    const std::string text = inserted.text;
    // New members go in front of the chosen column's member: column 3 gives place 2. The label
    // column gives place 0 and a column past the members gives the end.
    const int first = std::clamp(column - 1, 0, group_->Count());
    int position = first;
    std::vector<std::string> words;
    {
        std::string word;
        // The blank added at the end flushes the last word; runs of blanks and tabs give no empty
        // words.
        for (char c : text + " ") {
            if (c == ' ' || c == '\t') {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else {
                word.push_back(c);
            }
        }
    }
    for (std::string word : words) {
        // Repeats until the word is added, a series is made for it or the user gives it up. A
        // corrected text goes back through AddItem, and an unusable new name leads round to the
        // dialog again.
        for (;;) {
            ListItemSettings settings;
            settings.duplicates = true;
            settings.position = position;
            const int before = group_->Count();
            group_->AddItem(word.c_str(), settings);
            if (!ErrorPending() && group_->Count() > before) {
                // Moving on by the number added keeps the members in the order of the words, also
                // when one word brings several.
                position += group_->Count() - before;
                break;
            }
            ClearError();
            NewSeriesRecord asked;
            asked.text = word;
            asked.kind = kNewSeriesKeepText;
            const int answer = RunDialog("TAB_GRP_INVLD_NAME", asked);
            if (answer == kCancelAll) {
                // The group's members as they were before the insert.
                for (int n = position - first; n > 0; --n) group_->RemoveMember(first);
                Rebuild();
                return 0;
            }
            // Any other answer than OK skips this word only and goes on with the next.
            if (answer != kDialogOk) break;
            word = asked.text;
            const int kind = asked.kind;
            if (kind == kNewSeriesKeepText) continue;
            if (!IsValidNewName(word.c_str())) continue;
            series* made = kind == kNewSeriesAlpha ? static_cast<series*>(new seriesAlpha(1, word.c_str(), 1, 1))
                                                   : new series(word.c_str(), 1, 1, kSeriesStored);
            if (ErrorPending()) return position - first;
            if (kind == kNewSeriesDates) made->cellFormat.part0.InitDateDefault();
            group_->AddSeries(made, 0, false, position, true, nullptr);
            if (ErrorPending()) return position - first;
            ++position;
            break;
        }
    }
    Rebuild();
    return position - first;
}

// --- pasting and moving ------------------------------------------------------------------

int GroupSpreadSheet::ConfirmPaste(int column, int row, int pastedColumns, int pastedRows) {
    if (!group_) return 0;
    // The last member place the paste touches. Pasting 60 columns at column 2 into a group of 3
    // reaches 61 and would create 58 series, so the question is asked; a paste within the members
    // gives zero or less and passes.
    const int reach = Transposed() ? row + pastedRows - 1 : column + pastedColumns - 1;
    const int created = reach - group_->Count();
    if (created < kPasteQuestionFrom) return 1;
    const std::string question = "The Paste operation you have requested will create " + std::to_string(created) +
                                 " new series.\r\n\r\nContinue with Paste?";
    return AskYesNo(question) == kAnswerYes ? 1 : 0;
}

int GroupSpreadSheet::MoveMembers(int firstColumn, int count, int toColumn) {
    if (ErrorPending() || !group_) return 0;
    if (firstColumn <= 0) {
        SetError(kErrorObservationSeriesMove);
        return 0;
    }
    if (count <= 0 || firstColumn - 1 + count > group_->Count()) return 0;
    // Worked example: in A B C D E F, moving 2 members from column 2 to column 6 starts with
    // target 5. As this lies behind the run, 2 is taken off, and B C goes in at place 3 of A D E
    // F, giving A D E B C F.
    int target = toColumn - 1;
    if (target < 0) target = 0;
    // The run is taken out before it goes in again.
    if (target > firstColumn - 1) target -= count;
    if (target < 0) target = 0;
    group_->MoveMembers(firstColumn - 1, count, target);
    Rebuild();
    return ErrorPending() ? 0 : 1;
}

// --- GroupDisplaySheet --------------------------------------------------------------------

void GroupDisplaySheet::SetSample(const std::vector<int>& observations) {
    shown_ = observations;
    hasSample_ = true;
    switches_ |= kSheetSampleOnly;
    Rebuild();
    // Set a second time because Rebuild reloads switches_ from the group's flag byte, which drops
    // the value set above.
    switches_ |= kSheetSampleOnly;
}

void GroupDisplaySheet::BuildIndex() {
    // Without a sample, as during construction, the sheet covers the whole page.
    if (!hasSample_) {
        GroupSpreadSheet::BuildIndex();
        return;
    }
    // A copy, because SortIndex reorders index_ in place; shown_ keeps the given order for the
    // next rebuild.
    index_ = shown_;
    stamp_ = PageSampleStamp();
}

// --- makers ----------------------------------------------------------------------------------

GroupSpreadSheet* MakeGroupSpreadsheet(series_list* shown) {
    if (ErrorPending() || !shown) return nullptr;
    auto* view = new GroupSpreadSheet(shown, GetCurrentPage());
    // The constructor cannot report failure by a return value, so an error raised by its Rebuild
    // is looked for here, and the half-made view is deleted.
    if (ErrorPending()) {
        delete view;
        return nullptr;
    }
    return view;
}

GroupDisplaySheet* MakeGroupDisplaySheet(series_list* shown, const char* sampleText) {
    if (ErrorPending() || !shown) return nullptr;
    workfile* page = ActivePageOf(GetCurrentPage());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    // The sample object is needed only to collect the observations. The sheet keeps that list, not
    // the sample, and later rebuilds use the same observations.
    std::unique_ptr<sample> over(new sample(page, sampleText));
    if (ErrorPending()) return nullptr;
    std::vector<int> observations;
    for (int obs = 0; obs < CurrentPageObservationCount(); ++obs)
        if (over->IsIncluded(obs)) observations.push_back(obs);
    auto* view = new GroupDisplaySheet(shown, page);
    view->SetSample(observations);
    if (ErrorPending()) {
        delete view;
        return nullptr;
    }
    return view;
}
