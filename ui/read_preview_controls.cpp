// The read wizard's column breaks, their editing and the preview's ruler,
// divider and scroll state.
#include "ui/read_preview_controls.h"

#include <algorithm>

// Keeps column breaks as pixel positions sorted by value and turns pointer input into edits of
// them. SetBreaksFromWidths fills the list from column widths and BreaksToWidths reads it back as
// differences between neighbours, which relies on the sort order. A move is a Press that takes the
// break out, Drag calls that only track a position, and a Release that puts it in again; in
// between the break is absent from the list. Pointer positions all pass through Boundary, which
// adds the horizontal scroll.
void SortedLinkList::Insert(const IntElem& element) {
    auto at = std::find_if(elements_.begin(), elements_.end(), [&](const IntElem& e) { return element.IsLess(e); });
    elements_.insert(at, element);
}

void SortedLinkList::Remove(int index) {
    if (index >= 0 && index < Count()) elements_.erase(elements_.begin() + index);
}

int SortedLinkList::Find(const IntElem& key, int start) const {
    for (int i = std::max(start, 0); i < Count(); ++i)
        if (elements_[static_cast<size_t>(i)].IsEqual(key)) return i;
    return -1;
}

bool SortedLinkList::Equals(const SortedLinkList& other) const {
    if (Count() != other.Count()) return false;
    // IsEqual compares positions alone, so the flags need their own test.
    for (int i = 0; i < Count(); ++i)
        if (!At(i).IsEqual(other.At(i)) || At(i).flag != other.At(i).flag) return false;
    return true;
}

void AsciiDisplayList::SetBreaksFromWidths(const std::vector<int>& widths, const std::vector<unsigned char>& breakBefore,
                                           bool saveForUndo) {
    breaks_.Clear();
    int sum = 0;
    for (size_t k = 0; k < widths.size(); ++k) {
        sum += widths[k];
        const bool last = k + 1 == widths.size();
        const bool lineBreakNext = k + 1 < breakBefore.size() && breakBefore[k + 1];
        // With a character width of 8, widths 5, 3, 4 and a line break before column 2, the breaks
        // are 40 (flag 0), 64 (flag 1) and 96 (flag 1).
        breaks_.Insert(IntElem{sum * charWidth_, last || lineBreakNext ? 1 : 0});
    }
    totalChars_ = sum;
    if (saveForUndo) saved_ = breaks_;
}

void AsciiDisplayList::BreaksToWidths(std::vector<int>* widths, std::vector<unsigned char>* breakBefore) const {
    widths->assign(static_cast<size_t>(breaks_.Count()), 0);
    breakBefore->assign(static_cast<size_t>(breaks_.Count()), 0);
    int previous = 0;
    for (int i = 0; i < breaks_.Count(); ++i) {
        const int position = breaks_.At(i).value / charWidth_;
        (*widths)[static_cast<size_t>(i)] = position - previous;
        previous = position;
        // A column after the first takes its break's line-break mark.
        if (i > 0) (*breakBefore)[static_cast<size_t>(i)] = breaks_.At(i - 1).flag ? 1 : 0;
    }
}

std::vector<int> AsciiDisplayList::BreakColumns() const {
    std::vector<int> columns;
    for (int i = 0; i < breaks_.Count(); ++i) columns.push_back(breaks_.At(i).value / charWidth_);
    return columns;
}

int AsciiDisplayList::Boundary(int x) const {
    // Adding half a character rounds to the nearest boundary: width 8, scroll 2 and x 13 give (13
    // + 16 + 4) / 8 = 4.
    return (x + horizontalScroll_ * charWidth_ + charWidth_ / 2) / charWidth_;
}

void AsciiDisplayList::Press(int x) {
    status_.clear();
    const int position = Boundary(x);
    if (position > totalChars_) return;
    const int found = breaks_.Find(IntElem{position * charWidth_, 0});
    if (found >= 0 && breaks_.At(found).flag) {
        status_ = "End of line breaks cannot be moved";
        return;
    }
    // Where no break was hit, the drag still starts, and its release creates a new one.
    if (found >= 0) breaks_.Remove(found);
    dragging_ = true;
    dragPosition_ = position;
}

void AsciiDisplayList::Drag(int x) {
    if (dragging_) dragPosition_ = std::clamp(Boundary(x), 0, totalChars_);
}

void AsciiDisplayList::Release(int x, bool firstOfDoubleClick) {
    if (!dragging_) return;
    dragging_ = false;
    const int position = std::clamp(Boundary(x), 0, totalChars_);
    dragPosition_ = -1;
    if (firstOfDoubleClick) return;
    const IntElem element{position * charWidth_, 0};
    // Dropping onto an existing break adds no duplicate, and an end-of-line break there keeps its
    // flag.
    if (breaks_.Find(element) < 0) breaks_.Insert(element);
}

void AsciiDisplayList::DoubleClick(int x) {
    status_.clear();
    const int found = breaks_.Find(IntElem{Boundary(x) * charWidth_, 0});
    if (found < 0) return;
    if (breaks_.At(found).flag) {
        status_ = "End of line breaks cannot be moved";
        return;
    }
    breaks_.Remove(found);
}

void AsciiDisplayList::ScrollHorizontally(int characters) {
    const int visible = charWidth_ > 0 ? clientWidth_ / charWidth_ : 0;
    // The extra character leaves room for the boundary after the last one: 80 characters with 50
    // visible scroll to 31 at most.
    const int maximum = std::max(0, totalChars_ + 1 - visible);
    horizontalScroll_ = std::clamp(horizontalScroll_ + characters, 0, maximum);
}

void AsciiDisplayList::ScrollVertically(int rows) {
    const int maximum = std::max(0, rows_ - VisibleRows());
    verticalScroll_ = std::clamp(verticalScroll_ + rows, 0, maximum);
}

std::vector<std::pair<int, std::string>> AsciiDisplayList::RulerLabels() const {
    std::vector<std::pair<int, std::string>> labels;
    const int visible = charWidth_ > 0 ? clientWidth_ / charWidth_ : 0;
    // Both ends count: scroll 7 with 10 visible covers 7 to 17 and labels 10 and 15.
    for (int position = horizontalScroll_; position <= horizontalScroll_ + visible; ++position)
        if (position % 5 == 0) labels.emplace_back(position, std::to_string(position));
    return labels;
}

std::vector<int> AsciiDisplayList::DividerNumbers() const {
    std::vector<int> numbers;
    for (int row = 0; row < VisibleRows() && verticalScroll_ + row < rows_; ++row)
        numbers.push_back(verticalScroll_ + row + 1);
    return numbers;
}
