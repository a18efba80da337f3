// The edit model: text, display lines, styles, undo, find and the
// command-line step.
#include "ui/text/edit_client.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "platform/clipboard.h"
#include "ui/kit/base_window.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/sub_window.h"
#include "ui/text/find_replace_dialog.h"
#include "ui/text/syntax_colourer.h"
#include "ui/text/text_pane.h"

namespace {

// A tab advances by these pixels wherever it stands; it does not align to tab stops. CharWidth
// uses this because MeasureCharacters stores 0 for every code below 32.
constexpr int kTabPixels = 20;
// The pitch and family of a fixed-pitch face of the modern family.
constexpr int kFixedPitchModern = 0x31;

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 127 can be.
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_'; }

// Both sides of a comparison go through this, so a search that ignores case compares upper-case
// forms byte by byte.
unsigned char Fold(unsigned char c, bool matchCase) {
    return matchCase ? c : static_cast<unsigned char>(std::toupper(c));
}

}  // namespace

// The switch has no default; plain text, and a value outside the list, ends at black.
CanvasColour TextStyleColour(TextStyle style) {
    switch (style) {
        case kStyleComment: return CanvasRgb(0, 150, 0);
        case kStyleString: return CanvasRgb(220, 0, 0);
        case kStyleKeyword:
        case kStyleWordToSeparator: return CanvasRgb(0, 0, 255);
        case kStylePlain: break;
    }
    return CanvasRgb(0, 0, 0);
}

// The model stores each line break as a single '\r', and the wrapping, colouring and command code
// look for that alone. "a\r\nb\nc" becomes "a\rb\rc", while "\n\r" gives two breaks. Zero
// characters are dropped, so the result is never longer than the input.
std::string ToControlLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += '\r';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += '\r';
        } else if (c != '\0') {
            out += c;
        }
    }
    return out;
}

TEditClient::TEditClient(EditClientOwner* owner, bool commandLineMode, bool colouring, const DeviceMetrics& metrics)
    : owner_(owner), metrics_(metrics), commandLineMode_(commandLineMode), colouring_(colouring) {
    // The face and height must be set before ApplyFont, which reads them to make the paint font
    // and measure it.
    editorFont_.faceName = "Courier New";
    editorFont_.height = 10;
    // Even an empty text has one display line, starting at 0.
    displayStarts_.push_back(0);
    ApplyFont(1.0);
    modified_ = false;
}

TEditClient::~TEditClient() = default;

// --- the text ---------------------------------------------------------------------------------

void TEditClient::SetText(const std::string& text) {
    // Breaks are converted before the limit is applied, so the limit counts stored characters and
    // a "\r\n" costs one, not two.
    text_ = ToControlLineBreaks(text);
    if (text_.size() > static_cast<size_t>(kEditTextLimit)) text_.resize(static_cast<size_t>(kEditTextLimit));
    // styles_ holds one entry for each character of text_. Painting, undo and ApplyStyle index
    // both with the same position, so the two must change length together.
    styles_.assign(text_.size(), kStylePlain);
    RebuildDisplayLines();
    anchor_ = caret_ = 0;
    firstVisible_ = 0;
    modified_ = true;
    if (colouring_) RecolourLines(0, Length());
    ++repaints_;
}

// Puts text in place of the selection without an undo record, then colours just the part put in.
// The caret ends behind the new text, held to the text's length because ReplaceRange may cut what
// it is given at the limit.
void TEditClient::ReplaceSelection(const std::string& text) {
    const int from = SelectionStart();
    const std::string chars = ToControlLineBreaks(text);
    ReplaceRange(from, SelectionEnd(), chars, false, false);
    const int end = std::min(from + static_cast<int>(chars.size()), Length());
    SetCaret(end);
    if (colouring_) RecolourLines(from, end);
    EnsureCaretVisible();
}

// Out-of-range positions are pulled into the text, and an end before the start counts as the
// start, so TextRange(5, 2) gives an empty string.
std::string TEditClient::TextRange(int from, int to) const {
    from = std::clamp(from, 0, Length());
    to = std::clamp(to, from, Length());
    return text_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

// The edits below all change the text here, which keeps text_, styles_ and displayStarts_ in step.
// It moves neither caret nor anchor, so after a removal they may point past the end until the
// caller sets them. New characters come in plain, and colouring them is the caller's job too.
void TEditClient::ReplaceRange(int from, int to, const std::string& text, bool recordUndo, bool typing) {
    from = std::clamp(from, 0, Length());
    to = std::clamp(to, from, Length());
    std::string inserted = text;
    // Room is the limit less what remains after the removal: in a full text, replacing 5 selected
    // characters leaves room for 5. The subtraction cannot wrap because neither SetText nor this
    // method lets the text pass the limit.
    const size_t room = static_cast<size_t>(kEditTextLimit) - (text_.size() - static_cast<size_t>(to - from));
    if (inserted.size() > room) inserted.resize(room);
    // An edit that changes nothing leaves no undo record and does not mark the text modified.
    if (inserted.empty() && from == to) return;
    if (recordUndo && undoSuspended_ == 0) {
        UndoRecord* last = undo_.empty() ? nullptr : &undo_.back();
        // Consecutive typing grows one record, so a single undo takes back the whole run. With
        // "ab" typed at 10, the next character joins if it is typed at 12; one typed at 11 starts
        // a new record. A character typed over a selection gets a record with typing false, so the
        // one after it starts afresh as well.
        if (typing && last && last->typing && !last->formatOnly && from == to &&
            last->position + static_cast<int>(last->inserted.size()) == from) {
            last->inserted += inserted;
        } else {
            UndoRecord record;
            record.position = from;
            // The removed characters and their styles must be saved before the replacement below
            // destroys them; Undo puts both back.
            record.removed = text_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
            record.removedStyles.assign(styles_.begin() + from, styles_.begin() + to);
            record.inserted = inserted;
            record.typing = typing && from == to;
            undo_.push_back(std::move(record));
        }
    }
    text_.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), inserted);
    styles_.erase(styles_.begin() + from, styles_.begin() + to);
    styles_.insert(styles_.begin() + from, inserted.size(), kStylePlain);
    // Called after text_ has changed but while displayStarts_ still describes the old text;
    // RewrapAfterEdit relies on having both.
    RewrapAfterEdit(from, to - from, static_cast<int>(inserted.size()));
    modified_ = true;
}

// --- caret and selection ------------------------------------------------------------------------

void TEditClient::SetSelection(int anchor, int caret) {
    // The anchor may lie on either side of the caret. The anchor is the end that stays put when
    // Shift extends the selection.
    anchor_ = std::clamp(anchor, 0, Length());
    caret_ = std::clamp(caret, 0, Length());
}

// --- display lines --------------------------------------------------------------------------------

void TEditClient::SetWrapWidth(int pixels) {
    // A width of 0 means no wrapping, and negative widths are taken as 0.
    wrapWidth_ = std::max(0, pixels);
    RebuildDisplayLines();
}

int TEditClient::DisplayLineCount() const { return static_cast<int>(displayStarts_.size()); }

// Gives -1 for a line that does not exist, which LogicalLineLength uses as its test.
int TEditClient::DisplayLineStart(int line) const {
    if (line < 0 || line >= DisplayLineCount()) return -1;
    return displayStarts_[static_cast<size_t>(line)];
}

int TEditClient::DisplayLineLength(int line) const {
    if (line < 0 || line >= DisplayLineCount()) return 0;
    const int start = displayStarts_[static_cast<size_t>(line)];
    int end = line + 1 < DisplayLineCount() ? displayStarts_[static_cast<size_t>(line) + 1] : Length();
    if (end > start && text_[static_cast<size_t>(end) - 1] == '\r') --end;
    return end - start;
}

int TEditClient::DisplayLineOf(int position) const {
    position = std::clamp(position, 0, Length());
    auto it = std::upper_bound(displayStarts_.begin(), displayStarts_.end(), position);
    int line = static_cast<int>(it - displayStarts_.begin()) - 1;
    // A position at a wrapped line's end belongs to the line it ends (the
    // caret sits after the last character), except at a line start.
    return std::max(0, line);
}

// A position just behind a '\r' is itself a line start and comes back unchanged.
int TEditClient::LogicalLineStart(int position) const {
    position = std::clamp(position, 0, Length());
    while (position > 0 && text_[static_cast<size_t>(position) - 1] != '\r') --position;
    return position;
}

// Gives the position of the '\r' itself, not the one behind it; a position already on a '\r' is
// returned as it is.
int TEditClient::LogicalLineEnd(int position) const {
    position = std::clamp(position, 0, Length());
    const size_t cr = text_.find('\r', static_cast<size_t>(position));
    return cr == std::string::npos ? Length() : static_cast<int>(cr);
}

int TEditClient::LogicalLineLength(int displayLine, int* lastDisplayLine) const {
    const int start = DisplayLineStart(displayLine);
    if (start < 0) {
        if (lastDisplayLine) *lastDisplayLine = displayLine;
        return 0;
    }
    const int end = LogicalLineEnd(start);
    if (lastDisplayLine) *lastDisplayLine = DisplayLineOf(end > start ? end - 1 : end);
    return end - start;
}

int TEditClient::CharWidth(unsigned char c) const { return c == '\t' ? kTabPixels : charWidths_[c]; }

// Fills the width table for the current paint font. It must run after each change of paintFont_
// and before the lines are rebuilt, or they would wrap by the old font's widths. Each byte is
// measured by itself, so wrapping, hit testing and painting get their widths as the same sums.
void TEditClient::MeasureCharacters() {
    for (int c = 0; c < 256; ++c) {
        if (c < 32) {
            charWidths_[c] = 0;
            continue;
        }
        const char one = static_cast<char>(c);
        charWidths_[c] = metrics_.TextWidth(paintFont_, &one, 1);
    }
}

// Appends the display line starts of one logical line, from start up to but excluding its end.
// With characters 10 wide and a width of 50, "ab cdef" overflows at 'e'; the break goes behind the
// blank, giving starts 0 and 3.
void TEditClient::WrapLogicalLine(int start, int end, std::vector<int>& starts) const {
    starts.push_back(start);
    if (wrapWidth_ <= 0) return;
    int lineStart = start, width = 0, lastBlank = -1;
    for (int i = start; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text_[static_cast<size_t>(i)]);
        const int w = CharWidth(c);
        // The second condition lets a character wider than the whole line keep a line of its own;
        // without it the break would fall at the line's own start.
        if (width + w > wrapWidth_ && i > lineStart) {
            // Break after the last blank of the line when there is one, else
            // before the character that does not fit.
            const int at = lastBlank >= lineStart ? lastBlank + 1 : i;
            starts.push_back(at);
            lineStart = at;
            lastBlank = -1;
            width = 0;
            // The characters between the break and this one move to the new line, so their widths
            // must be counted again. In the example these are "cd", 20 wide.
            for (int k = at; k < i; ++k) width += CharWidth(static_cast<unsigned char>(text_[static_cast<size_t>(k)]));
        }
        width += w;
        if (c == ' ' || c == '\t') lastBlank = i;
    }
}

// Lays out the whole text, one logical line after another. A text that ends in '\r' gets an empty
// last line: "ab\r" gives starts 0 and 3.
void TEditClient::RebuildDisplayLines() {
    displayStarts_.clear();
    int position = 0;
    for (;;) {
        const int end = LogicalLineEnd(position);
        WrapLogicalLine(position, end, displayStarts_);
        if (end >= Length()) break;
        // Steps over the '\r', which belongs to the line it ends.
        position = end + 1;
    }
}

// Lays out again only the logical lines an edit touched. Starts before them are kept, and starts
// behind them are shifted by the change in length. Inserting "x" at 4 in "ab\rcd\ref" turns the
// starts 0, 3, 6 into 0, 3, 7, and only the middle line is measured.
void TEditClient::RewrapAfterEdit(int editStart, int removedLength, int insertedLength) {
    const int delta = insertedLength - removedLength;
    const int lineStart = LogicalLineStart(editStart);
    // Positions before the edit are unchanged, so the old layout still tells
    // where the edited logical line began.
    const size_t first =
        static_cast<size_t>(std::lower_bound(displayStarts_.begin(), displayStarts_.end(), lineStart) - displayStarts_.begin());
    size_t next = first + 1;
    // Looks for the first old start beyond the edit that still begins a logical line, with a '\r'
    // just before its shifted position. Starts inside or at the end of the removed range are
    // passed over because their '\r' may be gone, and wrapped continuations because their line is
    // being laid out again.
    for (; next < displayStarts_.size(); ++next) {
        const int oldStart = displayStarts_[next];
        if (oldStart <= editStart + removedLength) continue;
        const int newPosition = oldStart + delta;
        if (newPosition > 0 && newPosition <= Length() && text_[static_cast<size_t>(newPosition) - 1] == '\r') break;
    }
    std::vector<int> rewrapped;
    int position = lineStart;
    // One pass is enough for an edit within a line; text with breaks in it needs one for each new
    // line. The loop ends on reaching the first kept start or the end of the text.
    for (;;) {
        const int end = LogicalLineEnd(position);
        WrapLogicalLine(position, end, rewrapped);
        if (end >= Length()) break;
        position = end + 1;
        if (next < displayStarts_.size() && position == displayStarts_[next] + delta) break;
    }
    // The kept starts are copied out here, before the resize below drops them.
    std::vector<int> tail(displayStarts_.begin() + static_cast<long>(std::min(next, displayStarts_.size())),
                          displayStarts_.end());
    if (next >= displayStarts_.size()) tail.clear();
    for (int& start : tail) start += delta;
    displayStarts_.resize(first);
    displayStarts_.insert(displayStarts_.end(), rewrapped.begin(), rewrapped.end());
    displayStarts_.insert(displayStarts_.end(), tail.begin(), tail.end());
}

// --- the font ------------------------------------------------------------------------------------

void TEditClient::SetEditorFont(const FontDescription& font) { editorFont_ = font; }

// Makes the paint font from the editor font and lays the text out anew, in the order font, widths,
// lines, since each step needs the one before. The zoomed height is truncated: 10 at 1.25 gives
// 12. The selection goes back to the start of the text, and the modified mark is kept because a
// font change is not an edit.
void TEditClient::ApplyFont(double zoom) {
    const bool wasModified = modified_;
    appliedPoints_ = static_cast<int>(std::trunc(editorFont_.height * zoom));
    appliedFace_ = editorFont_.faceName;
    FontDescription description = editorFont_;
    description.height = appliedPoints_;
    paintFont_ = metrics_.MakeFont(description);
    MeasureCharacters();
    RebuildDisplayLines();
    // SetColouring relies on this to take the colours away when colouring is switched off.
    if (!colouring_) std::fill(styles_.begin(), styles_.end(), kStylePlain);
    anchor_ = caret_ = 0;
    modified_ = wasModified;
    ++repaints_;
}

// Changes only the applied font. editorFont_ stays as it is, so the next ApplyFont brings its face
// back. No zoom is applied here.
void TEditClient::SetFixedPitchFont() {
    appliedFace_ = "Courier New";
    appliedPoints_ = editorFont_.height;
    FontDescription description = editorFont_;
    description.faceName = appliedFace_;
    description.height = appliedPoints_;
    // One face in one weight: bold only from a bold editor font, and no
    // slant or lines a proportional editor font may carry.
    description.weight = editorFont_.weight >= 700 ? 700 : 400;
    description.italic = description.underline = description.strikeOut = 0;
    description.pitchAndFamily = kFixedPitchModern;
    paintFont_ = metrics_.MakeFont(description);
    MeasureCharacters();
    RebuildDisplayLines();
    anchor_ = caret_ = 0;
    ++repaints_;
}

// At least 1, because the scrolling and hit-testing code divides by it.
int TEditClient::LineHeight() const { return std::max(1, metrics_.TextHeight(paintFont_)); }

int TEditClient::ContentHeight() const { return DisplayLineCount() * LineHeight(); }

// --- colouring and undo ------------------------------------------------------------------------------

void TEditClient::SetColouring(bool on) {
    // Switching colouring on or off is not something the user can undo, so no format record may
    // arise meanwhile.
    SuspendUndo();
    if (colouring_ && !on) {
        // Must be cleared before ApplyFont, which resets the styles only while colouring is off.
        // Switching off thereby also drops any zoom and moves the caret to the start.
        colouring_ = false;
        ApplyFont(1.0);
    } else if (!colouring_ && on) {
        colouring_ = true;
        RecolourLines(0, Length());
    }
    ResumeUndo();
}

// Sets one style over a range. When nothing would change it returns early, so the undo list gets
// no empty steps. The modified mark is left alone, since styles are not part of the text.
void TEditClient::ApplyStyle(int from, int to, TextStyle style) {
    from = std::clamp(from, 0, Length());
    to = std::clamp(to, from, Length());
    bool differs = false;
    for (int i = from; i < to && !differs; ++i) differs = styles_[static_cast<size_t>(i)] != style;
    if (!differs) return;
    if (undoSuspended_ == 0) {
        UndoRecord record;
        record.position = from;
        record.formatOnly = true;
        record.oldStyles.assign(styles_.begin() + from, styles_.begin() + to);
        undo_.push_back(std::move(record));
    }
    std::fill(styles_.begin() + from, styles_.begin() + to, style);
}

void TEditClient::RecolourLines(int from, int to) {
    // The process-wide colourer, looked up once per client: typing colours
    // on every keystroke.
    if (!colourer_) colourer_ = &TheSyntaxColourer();
    // Without this, styles set by the colourer would enter the undo list. A format record on top
    // of the list would also stop the next typed character from joining the typing record.
    SuspendUndo();
    colourer_->RecolourLines(*this, from, to);
    ResumeUndo();
}

void TEditClient::RecolourCurrentLine() {
    if (!colouring_) return;
    RecolourLines(SelectionStart(), SelectionStart());
}

// Takes back the newest record. The reversal goes in with recording off, so it does not become an
// undo step itself, and there is no redo. For "ab" typed at 5 the range 5 to 7 is replaced by the
// removed text, here empty.
void TEditClient::Undo() {
    if (undo_.empty() || readOnly_) return;
    UndoRecord record = std::move(undo_.back());
    undo_.pop_back();
    if (record.formatOnly) {
        std::copy(record.oldStyles.begin(), record.oldStyles.end(), styles_.begin() + record.position);
    } else {
        const int end = record.position + static_cast<int>(record.inserted.size());
        ReplaceRange(record.position, end, record.removed, false, false);
        // ReplaceRange has put the old characters back as plain, so their styles are restored
        // separately, and only after it.
        std::copy(record.removedStyles.begin(), record.removedStyles.end(), styles_.begin() + record.position);
        // What came back is left selected, which is also the range coloured again below.
        SetSelection(record.position, record.position + static_cast<int>(record.removed.size()));
    }
    if (colouring_) RecolourLines(SelectionStart(), SelectionEnd());
    ++repaints_;
    EnsureCaretVisible();
}

// --- edit commands -----------------------------------------------------------------------------------

bool TEditClient::RunCommand(int command) {
    // True means the command is one of these, not that it changed anything: a find without a match
    // still returns true.
    switch (command) {
        case kEditUndo: Undo(); return true;
        case kEditCut: Cut(); return true;
        case kEditCopy: Copy(); return true;
        case kEditPaste: Paste(); return true;
        case kEditDelete: Delete(); return true;
        case kEditFind: OpenFindDialog(false); return true;
        case kEditReplace: OpenFindDialog(true); return true;
        case kEditFindNext: RepeatFind(); return true;
        default: return false;
    }
}

// An empty selection leaves the clipboard as it was. Each '\r' goes out as "\r\n", the reverse of
// what Paste does through ToControlLineBreaks.
void TEditClient::Copy() {
    if (SelectionStart() == SelectionEnd()) return;
    std::string text;
    for (char c : SelectedText()) {
        if (c == '\r') text += "\r\n";
        else text += c;
    }
    platform::SetClipboardText(text.c_str());
}

void TEditClient::Cut() {
    // Checked before Copy, so on a read-only text Cut does not touch the clipboard either.
    if (readOnly_) return;
    Copy();
    Delete();
}

void TEditClient::Delete() {
    if (readOnly_ || SelectionStart() == SelectionEnd()) return;
    const int from = SelectionStart();
    ReplaceRange(from, SelectionEnd(), "", true, false);
    SetCaret(from);
    RecolourCurrentLine();
}

void TEditClient::Paste() {
    if (readOnly_ || !platform::ClipboardHasFormat(platform::ClipboardFormat::kText)) return;
    // Only the plain text of the clipboard comes in, whatever else it holds.
    const std::string text = ToControlLineBreaks(platform::GetClipboardText());
    const int from = SelectionStart();
    // Colouring restarts from the beginning of the logical line, because pasted characters can
    // change how the text before them on that line reads, such as a word they complete.
    const int lineStart = LogicalLineStart(from);
    ReplaceRange(from, SelectionEnd(), text, true, false);
    SetCaret(from + static_cast<int>(text.size()));
    if (colouring_) {
        // The selection is put back after colouring, in case the colourer moved it.
        const int anchor = anchor_, caret = caret_;
        RecolourLines(lineStart, caret_);
        SetSelection(anchor, caret);
    }
    ++repaints_;
    EnsureCaretVisible();
}

// --- find and replace ------------------------------------------------------------------------------------

FindRequest TEditClient::PresetFind() const {
    // Starts from the last request and takes over the selected text, up to its first line break
    // and the find limit. Selecting "foo\rbar" presets "foo"; with nothing selected the last text
    // stays. The direction is set to down each time.
    FindRequest request = find_;
    std::string selected = SelectedText();
    const size_t cut = selected.find_first_of("\r\n");
    if (cut != std::string::npos) selected.resize(cut);
    if (selected.size() > static_cast<size_t>(kFindTextLimit)) selected.resize(static_cast<size_t>(kFindTextLimit));
    if (!selected.empty()) request.text = selected;
    request.down = true;
    return request;
}

// Gives the match in the two out parameters, or -1 in both, and changes nothing in the client.
// Downwards, the whole match must lie between from and to; upwards, from is the highest start
// tried and to is not used.
void TEditClient::Search(const FindRequest& request, int from, int to, int* matchStart, int* matchEnd) const {
    *matchStart = *matchEnd = -1;
    std::string wanted = request.text;
    if (wanted.size() > static_cast<size_t>(kFindTextLimit)) wanted.resize(static_cast<size_t>(kFindTextLimit));
    const int n = static_cast<int>(wanted.size());
    // An empty search text matches nothing. Otherwise ReplaceAll would find a match at every step
    // and not come to an end.
    if (n == 0) return;
    auto matchesAt = [&](int at) {
        if (at < 0 || at + n > Length()) return false;
        for (int k = 0; k < n; ++k) {
            if (Fold(static_cast<unsigned char>(text_[static_cast<size_t>(at + k)]), request.matchCase) !=
                Fold(static_cast<unsigned char>(wanted[static_cast<size_t>(k)]), request.matchCase))
                return false;
        }
        if (!request.wholeWord) return true;
        // The start and end of the text count as word boundaries. As '_' is a word character,
        // "cat" is not a whole word in "cat_1".
        const bool before = at > 0 && IsWordChar(static_cast<unsigned char>(text_[static_cast<size_t>(at) - 1]));
        const bool after = at + n < Length() && IsWordChar(static_cast<unsigned char>(text_[static_cast<size_t>(at + n)]));
        return !before && !after;
    };
    if (request.down) {
        for (int at = std::max(0, from); at + n <= to; ++at) {
            if (matchesAt(at)) {
                *matchStart = at;
                *matchEnd = at + n;
                return;
            }
        }
    } else {
        // The last place where the text could fit is Length() - n; this is negative when the
        // wanted text is longer than the whole, and the loop then does not run.
        for (int at = std::min(from, Length() - n); at >= 0; --at) {
            if (matchesAt(at)) {
                *matchStart = at;
                *matchEnd = at + n;
                return;
            }
        }
    }
}

int TEditClient::SearchStart(const FindRequest& request) const {
    int start = SelectionStart();
    // Searching down, this steps past the match found last, which is still selected. One character
    // is enough, so overlapping matches are found: "aa" in "aaa" at 0, then at 1.
    if (start == lastMatchStart_) ++start;
    if (!request.down) --start;
    return std::clamp(start, 0, Length());
}

// The request is remembered for RepeatFind even when nothing is found. The search does not wrap
// round. A failure leaves the selection alone and clears the last match, so the next search down
// can find a match that starts at the selection again.
bool TEditClient::FindNext(const FindRequest& request) {
    find_ = request;
    int matchStart = -1, matchEnd = -1;
    Search(request, SearchStart(request), Length(), &matchStart, &matchEnd);
    lastMatchStart_ = matchStart;
    lastMatchEnd_ = matchEnd;
    if (matchStart < 0) return false;
    SetSelection(matchStart, matchEnd);
    EnsureCaretVisible();
    return true;
}

bool TEditClient::RepeatFind() { return FindNext(find_); }

void TEditClient::OpenFindDialog(bool replace) {
    // Any earlier dialog is destroyed first, so a client has at most one. findSerial_ goes up both
    // here and on closing, so its value tells one dialog from the next.
    findDialog_.reset();
    ++findSerial_;
    auto dialog = std::make_unique<CFindReplaceDialog>(*this, replace, PresetFind());
    // If the dialog cannot be set up, it is destroyed on return and the client is left without
    // one.
    if (!dialog->Initialise()) return;
    findDialog_ = std::move(dialog);
}

// A dialog that has ended counts as none, though the object stays until the next open or close.
CFindReplaceDialog* TEditClient::FindDialog() const {
    return findDialog_ && !findDialog_->IsEnded() ? findDialog_.get() : nullptr;
}

void TEditClient::CloseFindDialog() {
    findDialog_.reset();
    ++findSerial_;
}

// Replaces only when a match is exactly what is selected; otherwise it just selects the match. In
// "a cat" with the caret at 0, the first call selects 2 to 5 and the second replaces it. The
// search runs downwards whatever the request says, and false means that no match was found.
bool TEditClient::Replace(const FindRequest& request, const std::string& replacement) {
    find_ = request;
    FindRequest down = request;
    down.down = true;
    int matchStart = -1, matchEnd = -1;
    // The selection is searched first and the rest of the text from its start only if that fails.
    Search(down, SelectionStart(), SelectionEnd(), &matchStart, &matchEnd);
    if (matchStart < 0) Search(down, SelectionStart(), Length(), &matchStart, &matchEnd);
    if (matchStart < 0) return false;
    if (matchStart == SelectionStart() && matchEnd == SelectionEnd()) {
        const std::string chars = ToControlLineBreaks(replacement);
        ReplaceRange(matchStart, matchEnd, chars, true, false);
        SetCaret(matchStart + static_cast<int>(chars.size()));
        if (colouring_) RecolourLines(matchStart, caret_);
        // Goes on to the next match behind the replacement. If there is none, the caret stays
        // there and the last match is cleared, but the call still returns true.
        Search(down, SelectionStart(), Length(), &matchStart, &matchEnd);
        if (matchStart >= 0) SetSelection(matchStart, matchEnd);
    } else {
        SetSelection(matchStart, matchEnd);
    }
    lastMatchStart_ = matchStart;
    lastMatchEnd_ = matchEnd;
    return true;
}

// Works from the top of the text to its end, whatever the selection. Each replacement has its own
// undo record, so Undo takes them back one at a time.
int TEditClient::ReplaceAll(const FindRequest& request, const std::string& replacement) {
    find_ = request;
    FindRequest down = request;
    down.down = true;
    const std::string chars = ToControlLineBreaks(replacement);
    int position = 0, count = 0;
    for (;;) {
        int matchStart = -1, matchEnd = -1;
        Search(down, position, Length(), &matchStart, &matchEnd);
        if (matchStart < 0) break;
        ReplaceRange(matchStart, matchEnd, chars, true, false);
        SetCaret(matchStart + static_cast<int>(chars.size()));
        if (colouring_) RecolourLines(matchStart, caret_);
        // Continuing behind the replacement keeps it from being searched: replacing "a" with "aa"
        // would otherwise never end.
        position = matchStart + static_cast<int>(chars.size());
        ++count;
    }
    return count;
}

// --- input -----------------------------------------------------------------------------------------

void TEditClient::SetFocus() {
    // A client may have no owner, so the pointer is tested before each call through it.
    if (owner_) owner_->ClientFocused(*this);
}

// Handles typed characters: Esc, Enter, backspace, tab and printable ones; other control
// characters are ignored. Esc and the Enter of command-line mode come before the read-only test,
// so Esc still moves the caret and Enter still runs a line when the text is read-only.
void TEditClient::Char(int character, unsigned) {
    if (character == 27) {
        // Esc clears the display line that holds the caret, in every mode.
        const int line = DisplayLineOf(caret_);
        const int start = DisplayLineStart(line);
        if (!readOnly_) ReplaceRange(start, start + DisplayLineLength(line), "", true, false);
        SetCaret(start);
        return;
    }
    if (character == '\r' && commandLineMode_) {
        CommandStep();
        return;
    }
    if (readOnly_) return;
    const int from = SelectionStart();
    // Noted before the edit, which removes the selection; the colouring below needs to know
    // whether there was one.
    const bool selection = SelectionEnd() > from;
    if (character == 8) {
        // Without a selection the range is widened by one character to the left. At position 0 it
        // stays empty and ReplaceRange does nothing.
        const int start = SelectionStart() == SelectionEnd() ? std::max(0, from - 1) : from;
        ReplaceRange(start, SelectionEnd(), "", true, false);
        SetCaret(start);
    } else if (character == '\r' || character == '\t' || character >= 32) {
        ReplaceRange(from, SelectionEnd(), std::string(1, static_cast<char>(character)), true, true);
        SetCaret(from + 1);
    } else {
        return;
    }
    if (colouring_) {
        // A break typed inside a line changes the line above it; one typed
        // at a line's end leaves that line as it was coloured.
        const bool atLineEnd = caret_ >= Length() || text_[static_cast<size_t>(caret_)] == '\r';
        if (character == '\r' && (selection || !atLineEnd)) {
            const int anchor = anchor_, caret = caret_;
            // Behind the new break the caret is on the lower line; one step back puts it on the
            // '\r' that ends the upper line, so that line is coloured first.
            SetCaret(caret_ - 1);
            RecolourCurrentLine();
            SetSelection(anchor, caret);
        }
        RecolourCurrentLine();
    }
    EnsureCaretVisible();
    // Told last, when text, colours and caret are settled. Command-line mode does not report
    // typing, and neither does Esc, which returns earlier.
    if (!commandLineMode_ && owner_) owner_->TextTyped(*this);
}

void TEditClient::KeyDown(int key, unsigned modifiers, int) {
    const bool shift = (modifiers & kModShift) != 0;
    const bool ctrl = (modifiers & kModCtrl) != 0;
    // With Shift the anchor stays and the selection grows or shrinks; without it the anchor
    // follows the caret and the selection is gone.
    auto moveTo = [&](int position) { SetSelection(shift ? anchor_ : position, position); };
    const int line = DisplayLineOf(caret_);
    const int column = caret_ - DisplayLineStart(line);
    switch (key) {
        case kKeyReturn:
            // In command-line mode the character handler takes Enter.
            return;
        case kKeyDown:
            if (commandLineMode_ && line == DisplayLineCount() - 1) {
                // Down on the last line opens a fresh line below it.
                const int end = DisplayLineStart(line) + DisplayLineLength(line);
                SetCaret(end);
                // An empty last line is fresh already, so pressing Down repeatedly does not pile
                // up blank lines.
                if (DisplayLineLength(line) > 0) {
                    ReplaceRange(end, end, "\r", false, false);
                    SetCaret(end + 1);
                }
                EnsureCaretVisible();
                return;
            }
            // The column is held to the length of the new line and not remembered: from column 12
            // over a line of 5 characters, the caret goes on in column 5.
            if (line + 1 < DisplayLineCount())
                moveTo(DisplayLineStart(line + 1) + std::min(column, DisplayLineLength(line + 1)));
            break;
        case kKeyUp:
            if (line > 0) moveTo(DisplayLineStart(line - 1) + std::min(column, DisplayLineLength(line - 1)));
            break;
        case kKeyLeft: moveTo(std::max(0, caret_ - 1)); break;
        case kKeyRight: moveTo(std::min(Length(), caret_ + 1)); break;
        case kKeyHome: moveTo(ctrl ? 0 : DisplayLineStart(line)); break;
        case kKeyEnd: moveTo(ctrl ? Length() : DisplayLineStart(line) + DisplayLineLength(line)); break;
        case kKeyDelete:
            if (readOnly_) break;
            if (SelectionStart() == SelectionEnd()) {
                // Deletes the character behind the caret, and a '\r' there joins the two lines. At
                // the end of the text the range is empty and nothing happens. The caret keeps its
                // position, so it need not be set.
                ReplaceRange(caret_, std::min(Length(), caret_ + 1), "", true, false);
            } else {
                const int from = SelectionStart();
                ReplaceRange(from, SelectionEnd(), "", true, false);
                SetCaret(from);
            }
            break;
        case 114:  // F3
            RepeatFind();
            return;
        default:
            // Control combinations end here, known or not, and so skip the recolouring below.
            if (ctrl) {
                if (key == 'Z') Undo();
                else if (key == 'X') Cut();
                else if (key == 'C') Copy();
                else if (key == 'V') Paste();
                else if (key == 'A') SelectAll();
                else if (key == 'F') OpenFindDialog(false);
                else if (key == 'H') OpenFindDialog(true);
                return;
            }
            break;
    }
    EnsureCaretVisible();
    // Keys whose code is a printable character recolour the caret's line.
    if (key >= 32 && key < 127 && colouring_) RecolourCurrentLine();
}

// --- the command-line step -------------------------------------------------------------------------------

void TEditClient::CommandStep() {
    // 1. The text before the last line never grows beyond the kept size.
    int lastStart = DisplayLineStart(DisplayLineCount() - 1);
    if (lastStart > kCommandWindowKeep) {
        const int cut = lastStart - kCommandWindowKeep;
        // Worked out before the cut, while the positions still refer to the old text. Both move
        // back by the length cut; one that lay inside the cut part ends at 0.
        const int caret = caret_ - cut, anchor = anchor_ - cut;
        ReplaceRange(0, cut, "", false, false);
        SetSelection(std::max(0, anchor), std::max(0, caret));
    }
    // 2. The logical line of the caret: back over wrapped continuations.
    int line = DisplayLineOf(SelectionStart());
    while (line > 0) {
        const int start = DisplayLineStart(line);
        if (text_[static_cast<size_t>(start) - 1] == '\r') break;
        --line;
    }
    const int start = DisplayLineStart(line);
    // 3. Its end: the next CR or the end of the text.
    const int end = LogicalLineEnd(start);
    const int endLine = DisplayLineOf(end);
    // 4. A line longer than a command may be is refused, never cut.
    const bool tooLong = end - start > kCommandLineLimit;
    // A copy, so the edits below cannot change the command that is run at the end.
    const std::string command = tooLong ? std::string() : TextRange(start, end);
    // 5. The caret goes to a fresh last line.
    const int linesBefore = DisplayLineCount();
    const bool lastLineEmpty = DisplayLineLength(linesBefore - 1) == 0;
    if (!lastLineEmpty) ReplaceRange(Length(), Length(), "\r", false, false);
    // 6. A line recalled from higher up is copied to the bottom.
    bool copied = false;
    if (!tooLong && !command.empty() && endLine < linesBefore - 2) {
        ReplaceRange(Length(), Length(), command + "\r", false, false);
        copied = true;
    }
    // 7. Enter on an empty line above leaves an empty line below the last.
    if (!copied && !tooLong && command.empty() && !lastLineEmpty) ReplaceRange(Length(), Length(), "\r", false, false);
    // 8.
    SetCaret(Length());
    EnsureCaretVisible();
    ++repaints_;
    // 9.
    if (tooLong) {
        SetErrorWithChars(kErrorCommandLineTooLong, "", (std::to_string(kCommandLineLimit) + " characters").c_str());
        ShowError();
        return;
    }
    // The owner is called last, when the caret already stands on the fresh last line.
    if (!command.empty() && owner_) owner_->RunCommandLine(*this, command);
}

// --- painting and scrolling -----------------------------------------------------------------------------

void TEditClient::ScrollTo(int line) { firstVisible_ = std::clamp(line, 0, std::max(0, DisplayLineCount() - 1)); }

// While the command window has the focus, scrolling is meant for the window being looked at. This
// gives the current window's active pane, or null when this client should scroll itself: outside
// command-line mode, without a current window or pane, or when the current window is the command
// window.
InputTarget* TEditClient::ScrollForwardTarget() const {
    if (!commandLineMode_) return nullptr;
    const ShellFrame& frame = TheFrame();
    TBaseWindow* current = frame.currentWindow;
    if (!current || current == frame.commandWindow) return nullptr;
    TSubWindow* pane = current->GetActivePane();
    if (!pane) return nullptr;
    InputTarget* target = nullptr;
    if (auto* text = dynamic_cast<TTextSubWindow*>(pane)) target = &text->Client();
    else target = dynamic_cast<InputTarget*>(pane);
    // A client must not forward to itself, or Wheel and VerticalScroll would call themselves
    // without end.
    return target == this ? nullptr : target;
}

void TEditClient::Wheel(int delta, unsigned modifiers) {
    if (InputTarget* target = ScrollForwardTarget()) {
        target->Wheel(delta, modifiers);
        return;
    }
    // A wheel notch is 120 and moves three lines, a positive delta towards the top: 240 scrolls up
    // by 6. The division counts whole notches only.
    ScrollTo(firstVisible_ - 3 * (delta / 120));
    ++repaints_;
}

void TEditClient::VerticalScroll(int code) {
    if (InputTarget* target = ScrollForwardTarget()) {
        // Another text client understands the scroll code itself. Other targets know only the
        // wheel, so a line or a page becomes one notch and the remaining codes are dropped.
        if (auto* client = dynamic_cast<TEditClient*>(target)) {
            client->VerticalScroll(code);
        } else if (code == kScrollLineUp || code == kScrollPageUp) {
            target->Wheel(120, 0);
        } else if (code == kScrollLineDown || code == kScrollPageDown) {
            target->Wheel(-120, 0);
        }
        return;
    }
    // At least one line, so paging still moves when the pane is lower than a line.
    const int page = std::max(1, visibleHeight_ / LineHeight());
    switch (code) {
        case kScrollLineUp: ScrollTo(firstVisible_ - 1); break;
        case kScrollLineDown: ScrollTo(firstVisible_ + 1); break;
        case kScrollPageUp: ScrollTo(firstVisible_ - page); break;
        case kScrollPageDown: ScrollTo(firstVisible_ + page); break;
        case kScrollTop: ScrollTo(0); break;
        case kScrollBottom: ScrollTo(DisplayLineCount() - 1); break;
        default: return;
    }
    ++repaints_;
}

void TEditClient::RightButtonUp(int x, int y, unsigned) {
    // The menu is not opened here; the request is queued in requests_ with the point of the click.
    requests_.menus.push_back(ContextMenuRequest{contextPopup_, x, y});
}

void TEditClient::EnsureCaretVisible() {
    // Without a height there is nothing to scroll into view.
    if (visibleHeight_ <= 0) return;
    const int visible = std::max(1, visibleHeight_ / LineHeight());
    const int line = DisplayLineOf(caret_);
    if (line < firstVisible_) firstVisible_ = line;
    else if (line >= firstVisible_ + visible) firstVisible_ = line - visible + 1;
}

// The text begins one pixel from the left edge; PositionAt and Paint use the same offset and
// widths, and must go on doing so for caret and clicks to match the drawing. The position must lie
// within the text, because the loop reads up to it.
int TEditClient::PixelX(int position) const {
    const int start = DisplayLineStart(DisplayLineOf(position));
    int x = 1;
    for (int at = std::max(0, start); at < position; ++at) x += CharWidth(static_cast<unsigned char>(text_[static_cast<size_t>(at)]));
    return x;
}

// A point above the text counts as the first visible line, one below the last line as the last,
// and one right of a line as its end. With characters 8 wide, x = 4 gives the first position and x
// = 5 the second.
int TEditClient::PositionAt(int x, int y) const {
    const int line = std::clamp(firstVisible_ + std::max(0, y) / LineHeight(), 0, DisplayLineCount() - 1);
    const int start = DisplayLineStart(line);
    const int end = start + DisplayLineLength(line);
    int left = 1;
    for (int at = start; at < end; ++at) {
        const int width = CharWidth(static_cast<unsigned char>(text_[static_cast<size_t>(at)]));
        // A click on the right half of a character puts the caret after it.
        if (x < left + width / 2) return at;
        left += width;
    }
    return end;
}

void TEditClient::Paint(Canvas& canvas, const UiRect& area) {
    canvas.FillRect(area, CanvasRgb(255, 255, 255));
    canvas.SetFont(paintFont_);
    const int height = LineHeight();
    int y = area.top;
    // The line count is tested along with the area's bottom, as the text may end before the area
    // does.
    for (int line = firstVisible_; line < DisplayLineCount() && y < area.bottom; ++line, y += height) {
        const int start = DisplayLineStart(line);
        const int end = start + DisplayLineLength(line);
        int x = area.left + 1;
        int runStart = start;
        while (runStart < end) {
            int runEnd = runStart + 1;
            const bool selected = runStart >= SelectionStart() && runStart < SelectionEnd();
            // A run ends where the style or the selected state changes, so each piece is drawn in
            // one colour with one background.
            while (runEnd < end && styles_[static_cast<size_t>(runEnd)] == styles_[static_cast<size_t>(runStart)] &&
                   (runEnd >= SelectionStart() && runEnd < SelectionEnd()) == selected)
                ++runEnd;
            const std::string run = text_.substr(static_cast<size_t>(runStart), static_cast<size_t>(runEnd - runStart));
            // Added up from the width table rather than measured as a string, so the next run
            // starts where PixelX places it.
            int width = 0;
            for (char c : run) width += CharWidth(static_cast<unsigned char>(c));
            CanvasColour colour = TextStyleColour(static_cast<TextStyle>(styles_[static_cast<size_t>(runStart)]));
            if (selected) {
                canvas.FillRect(MakeRect(x, y, width, height), CanvasRgb(0, 120, 215));
                // Selected text is white on the highlight, whatever its style.
                colour = CanvasRgb(255, 255, 255);
            }
            canvas.Text(x, y, run, colour, area);
            x += width;
            runStart = runEnd;
        }
    }
    ++repaints_;
}
