// TEditClient, the plain-text editor of every text pane and of the command
// window: the text with CR as its one line break, the caret and selection,
// display lines wrapped at a pixel width, a style per character that the
// syntax colourer paints, an undo history that colouring can suspend, find
// and replace, the font and its zoom, and the command-line mode in which
// Enter takes the current line as a command instead of breaking it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/canvas.h"
#include "ui/kit/device_metrics.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/sub_scroller.h"

class CFindReplaceDialog;
class SyntaxColourer;
class TEditClient;

// The style of a character; the colourer's formats.
enum TextStyle : uint8_t {
    kStylePlain = 0,
    kStyleComment = 1,
    kStyleString = 2,
    kStyleKeyword = 3,
    kStyleWordToSeparator = 4,
};
// The colour a style is drawn in.
CanvasColour TextStyleColour(TextStyle style);

// The menu command numbers of the edit commands.
enum EditCommand {
    kEditUndo = 24321,
    kEditCut = 24322,
    kEditCopy = 24323,
    kEditPaste = 24324,
    kEditDelete = 24325,
    kEditFind = 24351,
    kEditReplace = 24352,
    kEditFindNext = 24353,
};

// The client's right-button menu: popup 73 of the shared context menus,
// whose commands come back through TEditClient::RunCommand.
constexpr int kTextWindowPopup = 73;

// The most characters the control holds, and the text the command window
// keeps before its last line.
constexpr int kEditTextLimit = 1000000;
constexpr int kCommandWindowKeep = 24576;
// The longest command line the command window hands on.
constexpr int kCommandLineLimit = 4000;
// The find text holds at most 79 characters.
constexpr int kFindTextLimit = 79;

// What the client hands a command line to, and what it tells its owner.
class EditClientOwner {
public:
    virtual ~EditClientOwner() = default;
    // Enter in command-line mode took this line (at most kCommandLineLimit
    // characters; a longer one is refused before it gets here).
    virtual void RunCommandLine(TEditClient&, const std::string&) {}
    // A character was typed outside command-line mode.
    virtual void TextTyped(TEditClient&) {}
    // The client received the focus.
    virtual void ClientFocused(TEditClient&) {}
};

// The choices of the find and replace dialog.
struct FindRequest {
    std::string text;
    bool wholeWord = false;
    bool matchCase = false;
    bool down = true;
};

class TEditClient : public InputTarget {
public:
    // The metrics measure the font for wrapping and painting; they must
    // outlive the client.
    TEditClient(EditClientOwner* owner, bool commandLineMode, bool colouring,
                const DeviceMetrics& metrics = ScreenMetrics());
    ~TEditClient() override;
    TEditClient(const TEditClient&) = delete;
    TEditClient& operator=(const TEditClient&) = delete;

    // --- the text -----------------------------------------------------------------------
    // Replaces the whole text (CR LF and lone LF become CR); nothing enters
    // the undo history. Coloured text is coloured again.
    virtual void SetText(const std::string& text);
    // Replaces the selection (without undo); the lines it touched are
    // coloured again. The caret ends after the new text.
    void ReplaceSelection(const std::string& text);
    const std::string& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    // The characters [from, to).
    std::string TextRange(int from, int to) const;
    const std::vector<uint8_t>& Styles() const { return styles_; }
    TextStyle StyleAt(int position) const { return static_cast<TextStyle>(styles_[static_cast<size_t>(position)]); }

    // --- caret and selection ------------------------------------------------------------
    // Selects [anchor, caret]; the caret is the moving end. Clamped to the text.
    void SetSelection(int anchor, int caret);
    void SetCaret(int position) { SetSelection(position, position); }
    int SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    int Caret() const { return caret_; }
    int Anchor() const { return anchor_; }
    std::string SelectedText() const { return TextRange(SelectionStart(), SelectionEnd()); }
    void SelectAll() { SetSelection(0, Length()); }

    // --- display lines ------------------------------------------------------------------
    // Lines wrap at this many pixels of the font (0: lines never wrap).
    void SetWrapWidth(int pixels);
    int WrapWidth() const { return wrapWidth_; }
    int DisplayLineCount() const;
    // Start of a display line (EM_LINEINDEX); its length without the CR
    // (EM_LINELENGTH).
    int DisplayLineStart(int line) const;
    int DisplayLineLength(int line) const;
    // The display line that holds a position (EM_LINEFROMCHAR).
    int DisplayLineOf(int position) const;
    // The logical line (text between CRs) around a position.
    int LogicalLineStart(int position) const;
    int LogicalLineEnd(int position) const;
    // Length of the logical line that begins on a display line, and the
    // last display line it covers.
    int LogicalLineLength(int displayLine, int* lastDisplayLine) const;

    // --- the font ----------------------------------------------------------------------
    // The editor font in points (FontDescription::height).
    void SetEditorFont(const FontDescription& font);
    const FontDescription& EditorFont() const { return editorFont_; }
    // The editor font at a zoom: truncate(points x zoom) points; the whole
    // text takes it, the caret goes to 0 and the modified mark stays as it
    // was. Without colouring all text turns black (plain).
    void ApplyFont(double zoom);
    // Courier New, fixed pitch, at the editor font's size and bold only
    // when it is (text objects shown in fixed pitch); the caret goes to 0.
    void SetFixedPitchFont();
    // The character height of the applied font in twips (points x 20).
    int FontTwips() const { return appliedPoints_ * 20; }
    int AppliedPoints() const { return appliedPoints_; }
    const std::string& AppliedFace() const { return appliedFace_; }
    // Pixels per line in the applied font.
    int LineHeight() const;
    // The height the whole text needs at the wrap width: every display
    // line in the applied font.
    int ContentHeight() const;

    // --- colouring and undo -----------------------------------------------------------------
    bool Colouring() const { return colouring_; }
    // On: the whole text is coloured; off: it turns plain. Neither enters the
    // undo history.
    void SetColouring(bool on);
    // Paints a style on [from, to); recorded for Undo unless recording is
    // suspended (as the colourer always has it).
    void ApplyStyle(int from, int to, TextStyle style);
    // Undo recording (tomSuspend / tomResume); nests.
    void SuspendUndo() { ++undoSuspended_; }
    void ResumeUndo() {
        if (undoSuspended_ > 0) --undoSuspended_;
    }
    int UndoDepth() const { return static_cast<int>(undo_.size()); }
    bool CanUndo() const { return !undo_.empty(); }
    void Undo();

    // --- the modified mark and read-only state ------------------------------------------------
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool IsReadOnly() const { return readOnly_; }
    bool CommandLineMode() const { return commandLineMode_; }

    // --- edit commands -------------------------------------------------------------------
    // Runs one of EditCommand; false for another number.
    bool RunCommand(int command);
    void Cut();
    void Copy();
    // The clipboard's plain text replaces the selection (one undo step).
    void Paste();
    void Delete();

    // --- find and replace --------------------------------------------------------------------
    // What the Find and Replace dialogs open with: the selection cut at its
    // first CR or LF and at kFindTextLimit characters, searching down.
    FindRequest PresetFind() const;
    // The dialog's Find Next: searches from the selection start (one
    // further when it is the last match, one back going up); a match is
    // selected. false when nothing was found.
    bool FindNext(const FindRequest& request);
    // The dialog's Replace: a match that is the selection is replaced and
    // the next one selected; any other match is only selected.
    bool Replace(const FindRequest& request, const std::string& replacement);
    // Replaces every match from the start; the count replaced.
    int ReplaceAll(const FindRequest& request, const std::string& replacement);
    // Find (24351) and Replace (24352) open the modeless dialog, preset as
    // PresetFind says; one open before is closed. The client owns it.
    void OpenFindDialog(bool replace);
    // The open Find or Replace dialog, null when none is open (a dialog the
    // user closed counts as none).
    CFindReplaceDialog* FindDialog() const;
    void CloseFindDialog();
    // Counts the dialogs opened and closed, so that a view knows when the
    // one it shows has gone (a new one may stand where it stood).
    int FindDialogSerial() const { return findSerial_; }
    // F3: the stored search again.
    bool RepeatFind();
    const FindRequest& StoredFind() const { return find_; }
    int LastMatchStart() const { return lastMatchStart_; }
    int LastMatchEnd() const { return lastMatchEnd_; }

    // --- input ------------------------------------------------------------------------------
    void KeyDown(int key, unsigned modifiers, int repeat) override;
    void Char(int character, unsigned modifiers) override;
    void SetFocus() override;
    // The right button asks for the client's context menu (kTextWindowPopup
    // unless its window chose another) at the click point.
    void RightButtonUp(int x, int y, unsigned modifiers) override;
    void SetContextPopup(int popup) { contextPopup_ = popup; }
    // Three display lines a notch; in command-line mode, while another
    // window is current, the request goes to that window's active pane
    // instead (the command window keeps its place).
    void Wheel(int delta, unsigned modifiers) override;
    // A scroll-bar request (ScrollCode of the line, page and end moves),
    // passed on as the wheel is.
    void VerticalScroll(int code);
    // What the client asks of its view (the context menu).
    ViewRequests& Requests() { return requests_; }

    // --- painting and scrolling ------------------------------------------------------------------
    // The display lines from the first visible one down the height, each
    // run of one style in its colour, the selection on the highlight.
    void Paint(Canvas& canvas, const UiRect& area);
    int FirstVisibleLine() const { return firstVisible_; }
    void ScrollTo(int line);
    void SetVisibleHeight(int pixels) { visibleHeight_ = pixels; }
    // Where Paint draws a position: pixels from the left of its display
    // line (as Paint places the runs) and from the top of the first
    // visible line.
    int PixelX(int position) const;
    int PixelY(int position) const { return (DisplayLineOf(position) - firstVisible_) * LineHeight(); }
    // The position nearest to a pixel of the painted area (the caret a
    // click puts there).
    int PositionAt(int x, int y) const;
    // Times the whole client was repainted.
    int RepaintCount() const { return repaints_; }
    // The number of logical lines coloured so far (recolouring counts
    // each line every time).
    long long ColouredLineCount() const { return colouredLines_; }
    void CountColouredLine() { ++colouredLines_; }

private:
    struct UndoRecord {
        int position = 0;
        std::string removed;
        std::string inserted;
        std::vector<uint8_t> removedStyles;
        // A change of styles only: the styles [position, position + size)
        // had before.
        bool formatOnly = false;
        std::vector<uint8_t> oldStyles;
        // Typed characters that later typing at the end joins.
        bool typing = false;
    };

    // Replaces [from, to) by text (already in CR form), keeping the display
    // lines and styles in step; the record for Undo when asked.
    void ReplaceRange(int from, int to, const std::string& text, bool recordUndo, bool typing);
    // Wraps the logical lines of [from, to) again and shifts the display
    // lines after them by delta characters.
    void RewrapAfterEdit(int editStart, int removedLength, int insertedLength);
    void WrapLogicalLine(int start, int end, std::vector<int>& starts) const;
    void RebuildDisplayLines();
    void RecolourLines(int from, int to);
    void RecolourCurrentLine();
    void CommandStep();
    void Search(const FindRequest& request, int from, int to, int* matchStart, int* matchEnd) const;
    int SearchStart(const FindRequest& request) const;
    int CharWidth(unsigned char c) const;
    void MeasureCharacters();
    void EnsureCaretVisible();
    // The current window's active pane as an input target, when a scroll
    // request is to go there instead.
    InputTarget* ScrollForwardTarget() const;

    EditClientOwner* owner_;
    const DeviceMetrics& metrics_;
    bool commandLineMode_;
    bool colouring_;
    std::string text_;
    std::vector<uint8_t> styles_;
    // Start of every display line; the first is 0, and a text that ends in
    // CR has an empty last line at its length.
    std::vector<int> displayStarts_;
    int anchor_ = 0;
    int caret_ = 0;
    int wrapWidth_ = 0;
    FontDescription editorFont_;
    int appliedPoints_ = 10;
    std::string appliedFace_;
    UiFont paintFont_;
    int charWidths_[256] = {};
    std::vector<UndoRecord> undo_;
    int undoSuspended_ = 0;
    bool modified_ = false;
    bool readOnly_ = false;
    FindRequest find_;
    int lastMatchStart_ = -1;
    int lastMatchEnd_ = -1;
    int firstVisible_ = 0;
    int visibleHeight_ = 0;
    int repaints_ = 0;
    long long colouredLines_ = 0;
    const SyntaxColourer* colourer_ = nullptr;
    std::unique_ptr<CFindReplaceDialog> findDialog_;
    int findSerial_ = 0;
    ViewRequests requests_;
    int contextPopup_ = kTextWindowPopup;
};

// Normalises line breaks to the control's single CR: CR LF and lone LF
// become CR.
std::string ToControlLineBreaks(const std::string& text);
