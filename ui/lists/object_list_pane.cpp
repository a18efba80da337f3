// The object list pane: metrics, layout, hit tests, mouse and keyboard
// selection, and painting.
#include "ui/lists/object_list_pane.h"

#include "ui/print/print_views.h"
#include "core/text/program_executor_access.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/table/dense_table.h"
#include "ui/kit/base_window.h"
#include "ui/kit/shell_services.h"
#include "ui/kit/shell_settings.h"
#include "ui/text/text_window.h"

namespace {

constexpr char kColumnSample[] = "abcdefghijklmnopqrstuvwxyz12345677890wmwm__$aeiou";
// Names up to this many characters are never measured for cutting.
constexpr int kUnmeasuredNameLength = 10;

struct IconRow {
    int code;
    const char* name;
};
constexpr IconRow kIcons[] = {
    {1, "SAMPLE_BM"},       {3, "EQ_BM"},           {4, "GRAPH_BM"},         {5, "TABLE_BM"},
    {6, "TEXT_BM"},         {8, "MODEL_BM"},        {9, "SYSTEM_BM"},        {10, "VAR_BM"},
    {12, "POOL_BM"},        {13, "STATESPACE_BM"},  {14, "MLE_BM"},          {15, "SERIESALPHA_BM"},
    {16, "VLABELMAP_BM"},   {17, "FACTANALYSIS_BM"}, {18, "SPOOL_BM"},        {30, "GRPPLUS_BM"},
    {34, "LIST_BM"},        {35, "SCALAR_BM"},      {38, "LIST_BM"},         {40, "SYM_BM"},
    {41, "MATRIX_BM"},      {42, "VECTOR_BM"},      {43, "PARAM_BM"},        {44, "SERIES_BM"},
    {45, "SERIESLINK_BM"},  {200, "ENDOG_BM"},      {201, "EXOG_BM"},        {202, "ADDFACTOR_BM"},
    {204, ""},              {205, "ERROR_BM"},      {207, "SERIESALPHALINK_BM"}, {208, "SERIESUNDEFLINK_BM"},
    {209, "SERAUTO_BM"},    {210, "SERIESALPHAAUTO_BM"}, {211, "SERDB_BM"},  {212, "SERIESALPHADB_BM"},
};

bool IsNavigationKey(int key) { return key >= kKeyPageUp && key <= kKeyDown; }

}  // namespace

int MeasureListColumnWidth(const DeviceMetrics& metrics, const UiFont& font, bool lowerCase) {
    std::string sample = kColumnSample;
    if (!lowerCase)
        for (char& c : sample) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int sampleWidth = metrics.TextWidth(font, sample.c_str(), static_cast<int>(sample.size()));
    return static_cast<int>(std::trunc(sampleWidth * 18.0 / 49.0)) + 23;
}

const char* ListIconName(int listCode) {
    for (const IconRow& row : kIcons)
        if (row.code == listCode) return row.name;
    return "UNDEF_BM";
}

TListSubWindow::TListSubWindow(TBaseWindow* owner, const DeviceMetrics& metrics)
    : TListSubWindow(owner, nullptr, metrics) {}

TListSubWindow::TListSubWindow(TBaseWindow* owner, viewObject* view, const DeviceMetrics& metrics)
    : TSubWindow(owner, view), metrics_(metrics) {
    UpdateMetrics(metrics_.MakeFont(SettingObjectListFont()));
}

// --- items and selection ---------------------------------------------------------------------------

void TListSubWindow::SetItems(std::vector<ListEntry> items) {
    const std::vector<std::string> kept = SelectedNames();
    items_ = std::move(items);
    selected_.assign(items_.size(), 0);
    for (size_t i = 0; i < items_.size(); ++i)
        if (std::find(kept.begin(), kept.end(), items_[i].name) != kept.end()) selected_[i] = 1;
    if (anchor_ >= ItemCount()) anchor_ = -1;
    if (focus_ >= ItemCount()) focus_ = -1;
}

std::vector<int> TListSubWindow::SelectedIndexes() const {
    std::vector<int> indexes;
    for (size_t i = 0; i < selected_.size(); ++i)
        if (selected_[i]) indexes.push_back(static_cast<int>(i));
    return indexes;
}

std::vector<std::string> TListSubWindow::SelectedNames() const {
    std::vector<std::string> names;
    for (int index : SelectedIndexes()) names.push_back(items_[static_cast<size_t>(index)].name);
    return names;
}

void TListSubWindow::SelectNames(const std::vector<std::string>& names) {
    for (size_t i = 0; i < items_.size(); ++i)
        selected_[i] = std::find(names.begin(), names.end(), items_[i].name) != names.end() ? 1 : 0;
}

void TListSubWindow::SetSelected(int index, bool on, std::vector<int>* changed) {
    if (index < 0 || index >= ItemCount() || (selected_[static_cast<size_t>(index)] != 0) == on) return;
    selected_[static_cast<size_t>(index)] = on ? 1 : 0;
    if (changed) changed->push_back(index);
}

void TListSubWindow::SelectRange(int from, int to, std::vector<int>* changed) {
    if (from > to) std::swap(from, to);
    for (int i = 0; i < ItemCount(); ++i)
        SetSelected(i, i >= from && i <= to && items_[static_cast<size_t>(i)].navigable, changed);
}

void TListSubWindow::RepaintRows(const std::vector<int>& changed) {
    if (changed.empty()) return;
    if (static_cast<int>(changed.size()) > kListRowRepaintLimit) ++wholeRepaints_;
    else rowRepaints_ += static_cast<int>(changed.size());
}

void TListSubWindow::SetAllSelected(bool on) {
    std::vector<int> changed;
    for (int i = 0; i < ItemCount(); ++i) SetSelected(i, on, &changed);
    anchor_ = focus_ = -1;
    RepaintRows(changed);
    SelectionChanged();
}

void TListSubWindow::SelectAll() { SetAllSelected(true); }
void TListSubWindow::DeselectAll() { SetAllSelected(false); }

// --- metrics and layout ------------------------------------------------------------------------------

void TListSubWindow::UpdateMetrics(const UiFont& font) {
    font_ = font;
    const FontTextMetrics measured = metrics_.MeasureFont(font);
    lineHeight_ = std::max(14, measured.height);
    textShift_ = measured.height < 14 ? (13 - measured.height) / 2 : -1;
    iconOffset_ = (lineHeight_ - 12) / 2;
    dialogFontHeight_ = metrics_.MeasureFont(metrics_.MakeFont(SettingMessageFont())).height;
    headerHeight_ = lineHeight_ * headerRows_ + dialogFontHeight_ / 4 + 3;
    tabUnit_ = std::max(1, metrics_.TextWidth(font, "0", 1));
    columnWidth_ = MeasureListColumnWidth(metrics_, font, lowerCase_);
}

int TListSubWindow::OnCreated() {
    UpdateMetrics(font_);
    Layout(Rect().Width(), Rect().Height());
    return 1;
}

void TListSubWindow::MoveTo(int x, int y, int width, int height) {
    TSubWindow::MoveTo(x, y, width, height);
    Layout(width, height);
}

void TListSubWindow::Redraw() {
    TSubWindow::Redraw();
    Layout(width_, height_);
}

void TListSubWindow::Layout(int width, int height) {
    width_ = width;
    height_ = height;
    RefreshItems();
    const int n = ItemCount();
    rowsPerColumn_ = std::max(1, (height - dialogFontHeight_ / 4 - 3) / lineHeight_ - headerRows_);
    const int columnsNeeded = n > 0 ? (n - 1) / rowsPerColumn_ + 1 : 1;
    visibleColumns_ = width / columnWidth_;
    if (details_) {
        horizontalRange_ = 60;
        verticalRange_ = std::max(0, n - rowsPerColumn_ + 1);
        rowsInUse_ = static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const ListEntry& e) { return e.navigable; }));
    } else {
        horizontalRange_ = columnsNeeded * columnWidth_ - 2 > width ? columnsNeeded - visibleColumns_ : 0;
        verticalRange_ = 0;
        rowsInUse_ = rowsPerColumn_;
    }
    ScrollTo(firstColumn_, firstRow_);
}

void TListSubWindow::ToggleDetails() {
    details_ = !details_;
    firstColumn_ = firstRow_ = 0;
    Layout(width_, height_);
}

void TListSubWindow::ScrollTo(int column, int row) {
    firstColumn_ = details_ ? 0 : std::clamp(column, 0, std::max(0, horizontalRange_));
    firstRow_ = details_ ? std::clamp(row, 0, std::max(0, verticalRange_ - 1)) : 0;
    const int n = ItemCount();
    if (details_) {
        firstVisible_ = firstRow_;
        lastVisible_ = std::min(n - 1, firstRow_ + rowsPerColumn_);
    } else {
        firstVisible_ = firstColumn_ * rowsPerColumn_;
        lastVisible_ = std::min(n - 1, firstVisible_ + rowsPerColumn_ * (width_ / columnWidth_ + 1) - 1);
    }
    ++wholeRepaints_;
    if (dragging_) ExtendDrag(lastX_, lastY_);
}

void TListSubWindow::EnsureVisible(int index) {
    if (index < 0 || index >= ItemCount()) return;
    if (details_) {
        if (index < firstRow_) ScrollTo(firstColumn_, index);
        else if (index >= firstRow_ + rowsPerColumn_) ScrollTo(firstColumn_, index - rowsPerColumn_ + 1);
        return;
    }
    const int column = index / rowsPerColumn_;
    if (column < firstColumn_) ScrollTo(column, 0);
    else if (column >= firstColumn_ + std::max(1, visibleColumns_)) ScrollTo(column - std::max(1, visibleColumns_) + 1, 0);
}

int TListSubWindow::HitTest(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -99;
    if (y < headerHeight_) return ~(y / lineHeight_);
    const int row = (y - headerHeight_) / lineHeight_;
    int index = 0;
    if (details_) {
        index = row + firstRow_;
    } else {
        if (row >= rowsPerColumn_) return -99;
        index = row + (x + columnWidth_ * firstColumn_) / columnWidth_ * rowsPerColumn_;
    }
    return index < ItemCount() ? index : -99;
}

// --- the mouse ---------------------------------------------------------------------------------------

void TListSubWindow::ButtonDown(int x, int y, unsigned modifiers) {
    const int index = HitTest(x, y);
    std::vector<int> changed;
    toggleDrag_ = false;
    if (index < 0) {
        for (int i = 0; i < ItemCount(); ++i) SetSelected(i, false, &changed);
        RepaintRows(changed);
        SelectionChanged();
        return;
    }
    if (modifiers & kModCtrl) {
        SetSelected(index, !IsSelected(index), &changed);
        toggleDrag_ = true;
    } else if (modifiers & kModShift) {
        SelectRange(anchor_ >= 0 ? anchor_ : index, index, &changed);
    } else {
        anchor_ = index;
        // A click on a member keeps a multiple selection.
        if (!IsSelected(index)) {
            for (int i = 0; i < ItemCount(); ++i) SetSelected(i, i == index, &changed);
        }
    }
    RepaintRows(changed);
    SelectionChanged();
    if (modifiers & kModShift) return;
    dragging_ = true;
    rangeStart_ = rangeEnd_ = anchor_ >= 0 ? anchor_ : index;
    lastX_ = x;
    lastY_ = y;
    requests_.captured = true;
    requests_.StartTimer(kListDragTimer, kListDragPeriodMs);
}

void TListSubWindow::ExtendDrag(int x, int y) {
    if (toggleDrag_ || anchor_ < 0 || width_ <= 0 || height_ <= headerHeight_) return;
    const int heldX = std::clamp(x, 0, width_ - 1);
    const int heldY = std::clamp(y, headerHeight_, height_ - 1);
    int index = HitTest(heldX, heldY);
    if (index == -99) index = std::min(ItemCount() - 1, lastVisible_);
    if (index < 0) return;
    const int from = std::min(anchor_, index), to = std::max(anchor_, index);
    const int oldFrom = std::min(rangeStart_, rangeEnd_), oldTo = std::max(rangeStart_, rangeEnd_);
    std::vector<int> changed;
    for (int i = std::min(from, oldFrom); i <= std::max(to, oldTo); ++i) {
        const bool inNew = i >= from && i <= to, inOld = i >= oldFrom && i <= oldTo;
        if (inNew != inOld) SetSelected(i, inNew, &changed);
    }
    rangeStart_ = anchor_;
    rangeEnd_ = index;
    RepaintRows(changed);
    if (!changed.empty()) SelectionChanged();
}

void TListSubWindow::MouseMove(int x, int y, unsigned) {
    if (!dragging_) return;
    lastX_ = x;
    lastY_ = y;
    ExtendDrag(x, y);
}

void TListSubWindow::Timer(int timerId) {
    if (timerId != kListDragTimer || !dragging_) return;
    // Outside the pane the list scrolls one column or row a tick.
    int column = firstColumn_, row = firstRow_;
    if (!details_) {
        if (lastX_ < 0) --column;
        else if (lastX_ >= width_) ++column;
    }
    if (lastY_ < 0) --row;
    else if (lastY_ >= height_) ++row;
    if (column != firstColumn_ || row != firstRow_) ScrollTo(column, row);
}

void TListSubWindow::ButtonUp(int, int, unsigned) {
    dragging_ = false;
    requests_.StopTimer(kListDragTimer);
    requests_.captured = false;
}

void TListSubWindow::DoubleClick(int x, int y, unsigned) {
    const int index = HitTest(x, y);
    if (index >= 0) OpenItem(index);
}

void TListSubWindow::RightButtonDown(int x, int y, unsigned) {
    const int index = HitTest(x, y);
    if (index >= 0 && IsSelected(index)) return;
    std::vector<int> changed;
    for (int i = 0; i < ItemCount(); ++i) SetSelected(i, i == index, &changed);
    RepaintRows(changed);
    SelectionChanged();
}

// --- the keyboard ------------------------------------------------------------------------------------

int TListSubWindow::FirstNavigable() const {
    for (int i = 0; i < ItemCount(); ++i)
        if (items_[static_cast<size_t>(i)].navigable) return i;
    return -1;
}

int TListSubWindow::LastNavigable() const {
    for (int i = ItemCount() - 1; i >= 0; --i)
        if (items_[static_cast<size_t>(i)].navigable) return i;
    return -1;
}

int TListSubWindow::NavigableStep(int from, int steps) const {
    const int direction = steps < 0 ? -1 : 1;
    int at = from;
    for (int left = std::abs(steps), i = from + direction; left > 0 && i >= 0 && i < ItemCount(); i += direction) {
        if (!items_[static_cast<size_t>(i)].navigable) continue;
        at = i;
        --left;
    }
    return at;
}

void TListSubWindow::Beep() { ShellBeep(); }

void TListSubWindow::KeyDown(int key, unsigned modifiers, int) {
    if (key == kKeyControl) {
        ctrlHeld_ = true;
        return;
    }
    if (key == kKeyShift) {
        shiftHeld_ = true;
        return;
    }
    if (dragging_ || items_.empty()) return;
    if (key == kKeyDelete) {
        DeleteSelection();
        return;
    }
    if (key == kKeyF2) {
        RenameSelection();
        return;
    }
    const bool ctrl = ctrlHeld_ || (modifiers & kModCtrl) != 0;
    const bool shift = shiftHeld_ || (modifiers & kModShift) != 0;
    const bool special = key == kKeyReturn || key == kKeyEscape || key == ' ' || IsNavigationKey(key);
    const bool letter = !ctrl && key >= 'A' && key <= 'Z';
    if (!special && !letter) return;
    const bool towardsStart = key == kKeyHome || key == kKeyLeft || key == kKeyUp;
    int current = focus_ >= 0 && focus_ < ItemCount() ? focus_ : -1;
    if (current < 0) {
        const std::vector<int> selected = SelectedIndexes();
        if (!selected.empty()) current = towardsStart ? selected.front() : selected.back();
    }
    if (current < 0) current = towardsStart ? FirstNavigable() : LastNavigable();
    if (current < 0) return;
    if (anchor_ < 0) anchor_ = current;
    int target = current;
    const int page = std::max(1, visibleColumns_) * rowsPerColumn_;
    switch (key) {
        case kKeyReturn: OpenItem(current); return;
        case kKeyEscape: DeselectAll(); return;
        case kKeyPageUp: target = NavigableStep(current, -page); break;
        case kKeyPageDown: target = NavigableStep(current, page); break;
        case kKeyHome: target = FirstNavigable(); break;
        case kKeyEnd: target = LastNavigable(); break;
        case kKeyUp: target = NavigableStep(current, -1); break;
        case kKeyDown: target = NavigableStep(current, 1); break;
        case kKeyLeft: target = details_ ? current : NavigableStep(current, -rowsPerColumn_); break;
        case kKeyRight: target = details_ ? current : NavigableStep(current, rowsPerColumn_); break;
        case ' ': break;
        default: {
            // A jump letter: the next object after the current one whose
            // name begins with it, from the start again after the last.
            target = -1;
            for (int step = 1; step <= ItemCount() && target < 0; ++step) {
                const int i = (current + step) % ItemCount();
                const ListEntry& entry = items_[static_cast<size_t>(i)];
                if (entry.navigable && !entry.name.empty() &&
                    std::toupper(static_cast<unsigned char>(entry.name[0])) == key)
                    target = i;
            }
            if (target < 0) {
                Beep();
                return;
            }
            break;
        }
    }
    if ((!shift && !ctrl) || letter) anchor_ = target;
    std::vector<int> changed;
    if (key == ' ' && !shift) {
        SetSelected(target, true, &changed);
        anchor_ = target;
    } else if (ctrl) {
        focus_ = target;
    } else {
        SelectRange(anchor_, target, &changed);
        focus_ = -1;
    }
    EnsureVisible(target);
    RepaintRows(changed);
    if (!changed.empty()) SelectionChanged();
}

void TListSubWindow::KeyUp(int key, unsigned) {
    if (key == kKeyControl) ctrlHeld_ = false;
    if (key == kKeyShift) shiftHeld_ = false;
}

void TListSubWindow::KillFocus() { ctrlHeld_ = shiftHeld_ = false; }

// --- painting ------------------------------------------------------------------------------------------

int TListSubWindow::NameWidth(const std::string& text) const {
    return metrics_.TextWidth(font_, text.c_str(), static_cast<int>(text.size()));
}

std::string TListSubWindow::ShownName(int index) const {
    std::string name = items_[static_cast<size_t>(index)].name;
    if (lowerCase_)
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (static_cast<int>(name.size()) <= kUnmeasuredNameLength) return name;
    if (!details_) {
        const int room = columnWidth_ - 22;
        if (NameWidth(name) <= room) return name;
        size_t kept = name.size();
        while (kept > 0 && NameWidth(name.substr(0, kept) + " ..") > room) --kept;
        return name.substr(0, kept) + " ..";
    }
    const int nameColumn = columnWidth_ * nameColumnPercent_ / 100;
    if (name.back() == '"' && NameWidth(name) > nameColumn - 29) {
        size_t kept = name.size() - 1;
        while (kept > 0 && NameWidth(name.substr(0, kept) + " ..\"") > nameColumn - 29) --kept;
        return name.substr(0, kept) + " ..\"";
    }
    return name;
}

void TListSubWindow::PaintItems(Canvas& canvas) {
    const UiRect client = MakeRect(0, 0, width_, height_);
    const CanvasColour window = CanvasRgb(255, 255, 255), text = CanvasRgb(0, 0, 0);
    const CanvasColour highlight = CanvasRgb(0, 120, 215), highlightText = CanvasRgb(255, 255, 255);
    canvas.FillRect(client, window);
    canvas.SetFont(font_);
    DrawHeader(canvas);
    const int nameColumn = columnWidth_ * nameColumnPercent_ / 100;
    for (int i = firstVisible_; i <= lastVisible_ && i < ItemCount(); ++i) {
        const ListEntry& entry = items_[static_cast<size_t>(i)];
        int x = 0, y = 0;
        if (details_) {
            y = headerHeight_ + (i - firstRow_) * lineHeight_;
        } else {
            x = (i / rowsPerColumn_ - firstColumn_) * columnWidth_;
            y = headerHeight_ + (i % rowsPerColumn_) * lineHeight_;
        }
        if (y >= height_) continue;
        const std::string name = ShownName(i);
        const int textY = y + textShift_;
        const bool special = entry.listCode == 204 || entry.listCode == 205;
        if (ListIconName(entry.listCode)[0]) canvas.FrameRect(MakeRect(x + 2, y + iconOffset_, 15, 12), text, 1);
        if (IsSelected(i)) canvas.FillRect(MakeRect(x + 20, y, std::max(NameWidth(name) + 2, 1), lineHeight_), highlight);
        if (i == focus_) canvas.FrameRect(MakeRect(x + 20, y - 1, NameWidth(name) + 2, lineHeight_ + 2), text, 1);
        const CanvasColour colour = IsSelected(i) ? highlightText : entry.colour;
        if (!details_) {
            canvas.Text(x + 21, textY, name, colour, MakeRect(x, y, columnWidth_, lineHeight_));
            continue;
        }
        if (!special) canvas.Text(x + 21, textY, name, colour, MakeRect(x, y, width_, lineHeight_));
        // The description starts after the name column, further right in
        // thirds of a column while a long name does not fit.
        int descriptionX = special ? x + 21 : nameColumn;
        while (!special && static_cast<int>(name.size()) > kUnmeasuredNameLength && 21 + NameWidth(name) > descriptionX)
            descriptionX += std::max(1, columnWidth_ / 3);
        std::string piece;
        for (size_t k = 0; k < entry.description.size(); ++k) {
            if (entry.description[k] == 1 && k + 1 < entry.description.size()) {
                if (!piece.empty()) canvas.Text(descriptionX, textY, piece, text, client);
                descriptionX += NameWidth(piece) + static_cast<unsigned char>(entry.description[k + 1]) * tabUnit_;
                piece.clear();
                ++k;
                continue;
            }
            piece += entry.description[k];
        }
        if (!piece.empty()) canvas.Text(descriptionX, textY, piece, text, client);
    }
    DrawFooter(canvas);
}

// --- printing ----------------------------------------------------------------------------------------

namespace {

// A description cut at its column marks (code 1 and a count byte).
std::vector<std::string> DescriptionColumns(const std::string& description) {
    std::vector<std::string> columns(1);
    for (size_t i = 0; i < description.size(); ++i) {
        if (description[i] == '\1') {
            ++i;  // the count byte only places the text on screen
            columns.emplace_back();
        } else {
            columns.back() += description[i];
        }
    }
    return columns;
}

}  // namespace

Table* ListTable(const std::vector<ListEntry>& items, bool lowerCase) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"Name", "Description"});
    size_t columns = 2;
    for (const ListEntry& item : items) {
        std::string name = item.name;
        if (lowerCase)
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::vector<std::string> row = {name};
        // Message rows show their text across the row, with no name.
        if (item.listCode == 204 || item.listCode == 205) row[0].clear();
        for (std::string& column : DescriptionColumns(item.description)) row.push_back(std::move(column));
        columns = std::max(columns, row.size());
        rows.push_back(std::move(row));
    }
    std::vector<size_t> widest(columns, 8);
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c) widest[c] = std::max(widest[c], row[c].size());
    auto* table = new DenseTable(static_cast<int>(columns), static_cast<int>(rows.size()), 100, 0);
    for (size_t c = 0; c < columns; ++c) table->SetColumnWidth(static_cast<int>(c), static_cast<int>(widest[c] + 2) * 10);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            table->SetTextChars(static_cast<int>(c), static_cast<int>(r), rows[r][c].c_str());
    return table;
}

void TListSubWindow::Print() {
    RefreshItems();
    std::unique_ptr<Table> table(ListTable(items_, lowerCase_));
    if (ErrorPending()) return;
    const std::string title = Owner() ? Owner()->GetTitle() : std::string();
    table->SetTitle(vstring(title.c_str()));
    // Asked for by the user, a window's list asks where it goes first, as
    // every table's print does.
    if (AsksBeforePrinting() && Owner() && !IsProgramRunning()) {
        PrintViewAsked(Owner(), table.get(), table.get(), "PRINTOPT_TEXT", false, false);
        return;
    }
    table->Print(PrintedFileName(title).c_str(), 0);
}
