// The message dialog with its text wrapping and layout, and the one-line
// edit dialogs.
#include "ui/kit/message_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/settings/text_settings.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "ui/kit/shared_edit_buffer.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/shell_settings.h"

// --- QuestionDialog ---------------------------------------------------------------

QuestionDialog::QuestionDialog(TBaseWindow* owner, const char* templateName, const char* text)
    : TDialog(owner, templateName), text_(text ? text : "") {}

int QuestionDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    if (HasControl(kMessageTextId)) SetControlText(kMessageTextId, text_);
    return 1;
}

bool QuestionDialog::OnCommand(int id) {
    // These buttons end the dialog with their own id; other ids, OK and Cancel among them, are
    // left to TDialog.
    if (id == kIdYes || id == kIdYesToAll || id == kIdNo || id == kIdMerge || id == kIdAll) {
        EndDialog(id);
        return true;
    }
    return TDialog::OnCommand(id);
}

// --- wrapping --------------------------------------------------------------------

namespace {

// Limits both the rows that wrapping produces and the lines measured when the dialog sizes itself.
constexpr int kMaxMeasuredLines = 20;

// Control characters such as tab and carriage return count as blanks too. The cast keeps bytes
// from 0x80 up from turning negative and passing as blanks where char is signed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Length without trailing blanks.
int TrimmedLength(const std::string& text, int n) {
    while (n > 0 && IsBlank(text[n - 1])) --n;
    return n;
}

// Trailing blanks add no width, so a line that is too long only by its blanks still fits.
int Measure(const std::string& text, int n, const UiFont& font, const DeviceMetrics& metrics) {
    n = TrimmedLength(text, n);
    return metrics.TextWidth(font, text.c_str(), n);
}

bool IsOperatorBreak(char c) {
    return IsBlank(c) || c == '.' || c == '*' || c == '+' || c == '-' || c == '^' || c == '(' || c == ')' ||
           c == '/' || c == '\\';
}

// Guesses how many characters to drop from the excess in pixels: 45 too many at a charWidth of 14
// gives 3. The minimum of 1 keeps the shrinking loops moving when the excess is below one
// character.
int Step(int width, int limit, int charWidth) { return std::max(1, (width - limit) / charWidth); }

// How many characters of the line to keep on a row of width W; 0 when
// nothing can be kept.
int KeptLength(const std::string& line, int W, int c, const UiFont& font, const DeviceMetrics& metrics) {
    // Three passes look for the cut: at a blank, at an operator, then inside a word. A later pass
    // runs only if the row so far is too poorly filled, under B for operators and under A for the
    // cut inside a word. For W = 300, A is 200 and B is 225.
    const int length = static_cast<int>(line.size());
    const int A = 2 * W / 3;
    const int B = 3 * W / 4;
    int width = Measure(line, length, font, metrics);

    // Words: back to the nearest blank until the part fits.
    int p = length - Step(width, W, c);
    // q is the length from which the later passes start; it is lowered whenever a longer cut
    // proves too wide.
    int q = p;
    int kept = std::max(p, 0);
    int keptWidth = p > 0 ? Measure(line, p, font, metrics) : 0;
    while (p > 0 && keptWidth > W) {
        int blank = p - 1;
        while (blank >= 0 && !IsBlank(line[blank])) --blank;
        // The cut falls after the blank, which therefore stays with the kept part and does not
        // open the next row.
        p = blank + 1;
        keptWidth = p > 0 ? Measure(line, p, font, metrics) : 0;
        if (keptWidth > W) {
            q = p;
            p -= Step(keptWidth, W, c);
        }
        kept = std::max(p, 0);
    }
    // No blank leaves a part that fits, so the word pass keeps nothing and the passes below
    // decide.
    if (p <= 0) {
        kept = 0;
        keptWidth = 0;
    }

    // Operators: a long formula breaks before "+", "-", ... (after a blank,
    // ")" or ".").
    if (keptWidth < B && q > 0) {
        int from = std::min(q, length);
        while (from > 0) {
            int at = from - 1;
            while (at >= 0 && !IsOperatorBreak(line[at])) --at;
            if (at < 0) break;
            char mark = line[at];
            // A blank, ")" or "." stays at the end of the row, while other marks open the next
            // one: "a+b" cut at the plus gives "a" and "+b".
            int cut = (IsBlank(mark) || mark == ')' || mark == '.') ? at + 1 : at;
            int cutWidth = cut > 0 ? Measure(line, cut, font, metrics) : 0;
            if (cut <= 0) break;
            // Still too wide: go on from a shorter length, and let the last pass start no further
            // right than this cut.
            if (cutWidth >= W) {
                q = cut;
                from = cut - Step(cutWidth, W, c);
                continue;
            }
            // An operator cut counts only if it fills more than two thirds of the width; otherwise
            // the result of the word pass stands.
            if (cutWidth > A) {
                kept = cut;
                keptWidth = cutWidth;
            }
            break;
        }
    }

    // Nothing fitting at a boundary: cut inside the word.
    if (keptWidth < A && q > 0) {
        // The cut ignores word boundaries and shortens from q until the part is narrower than W.
        // If nothing is left, the result of the earlier passes is kept.
        int n = std::min(q, length);
        int w = Measure(line, n, font, metrics);
        while (n > 0 && w >= W) {
            n -= Step(w, W, c);
            w = n > 0 ? Measure(line, n, font, metrics) : 0;
        }
        if (n > 0) {
            kept = n;
            keptWidth = w;
        } else if (keptWidth == 0) {
            kept = 0;
        }
    }
    return kept;
}

// Gives one line more than there are line feeds, so even an empty text yields one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string WrapMessageText(const std::string& text, int wrapWidth, const UiFont& font, const DeviceMetrics& metrics,
                            int* lineCount, int* widest) {
    // The text height stands in for the character width when steps are estimated; at least 1,
    // because Step divides by it.
    const int c = std::max(1, metrics.TextHeight(font));
    std::vector<std::string> lines = SplitLines(text);
    std::vector<std::string> produced;
    int widestLine = 0;
    size_t index = 0;
    // index outlives the loop: it marks the first line not yet handled, from which the remainder
    // is appended unwrapped.
    for (; index < lines.size() && static_cast<int>(produced.size()) < kMaxMeasuredLines; ++index) {
        std::string rest = lines[index];
        for (;;) {
            int width = Measure(rest, static_cast<int>(rest.size()), font, metrics);
            // The last row allowed takes all that is left of its line, however wide, so no text is
            // lost: with 19 rows produced, the next one is not split.
            if (width <= wrapWidth || static_cast<int>(produced.size()) + 1 >= kMaxMeasuredLines) {
                produced.push_back(rest);
                widestLine = std::max(widestLine, width);
                break;
            }
            int kept = KeptLength(rest, wrapWidth, c, font, metrics);
            // Keeping nothing would loop forever and keeping everything splits nothing, so the
            // line goes out whole.
            if (kept <= 0 || kept >= static_cast<int>(rest.size())) {
                produced.push_back(rest);
                widestLine = std::max(widestLine, width);
                break;
            }
            // The row loses its trailing blanks, but the erase below removes all kept characters,
            // so those blanks do not reappear at the start of the next row.
            int end = TrimmedLength(rest, kept);
            produced.push_back(rest.substr(0, end));
            widestLine = std::max(widestLine, Measure(rest, end, font, metrics));
            rest.erase(0, kept);
        }
    }
    std::string joined;
    for (size_t line = 0; line < produced.size(); ++line) {
        if (line) joined += '\n';
        joined += produced[line];
    }
    // Lines past the 20th are left as they were.
    for (; index < lines.size(); ++index) joined += "\n" + lines[index];
    if (lineCount) *lineCount = static_cast<int>(produced.size());
    // A row that could not be split may be wider than wrapWidth; the reported width is held to it.
    if (widest) *widest = std::min(widestLine, wrapWidth);
    return joined;
}

// --- MsgDialog -------------------------------------------------------------------

MsgDialog::MsgDialog(TBaseWindow* owner, const char* templateName, const char* text, TBaseWindow* placeOver,
                     int framed)
    : QuestionDialog(owner, templateName, text), placeOver_(placeOver), framed_(framed) {}

namespace {

// A button with its place in the template and its place in the search order, which settles ties
// between equal left edges.
struct FoundButton {
    int id;
    UiRect rect;
    int order;
};

}  // namespace

// Works in three stages: collect the buttons, settle the text's font, wrapping and extent, then
// compute every rectangle from those. The layout stage runs only for auto-sized dialogs; the
// others keep the template's rectangles and only have their text wrapped.
int MsgDialog::OnInitDialog() {
    QuestionDialog::OnInitDialog();
    const DeviceMetrics& metrics = ScreenMetrics();
    if (!HasControl(kMessageTextId)) return 1;

    // Buttons by their left edge; of equal left edges the one found later
    // goes first.
    std::vector<FoundButton> buttons;
    int order = 0;
    for (int id : {kIdOk, kIdCancel, kIdYes, kIdYesToAll, kIdNo, kIdMerge, kIdAll})
        if (HasControl(id)) buttons.push_back(FoundButton{id, Control(id).rect, order++});
    // The search order makes the comparison decide every pair, so the result does not depend on
    // std::sort, which is not stable.
    std::sort(buttons.begin(), buttons.end(), [](const FoundButton& a, const FoundButton& b) {
        if (a.rect.left != b.rect.left) return a.rect.left < b.rect.left;
        return a.order > b.order;
    });
    const int k = static_cast<int>(buttons.size());
    UiRect box;
    bool oneRow = true;
    int bw = 0, bh = 0;
    if (k > 0) {
        box = buttons.front().rect;
        for (const FoundButton& button : buttons) {
            box.left = std::min(box.left, button.rect.left);
            box.top = std::min(box.top, button.rect.top);
            box.right = std::max(box.right, button.rect.right);
            box.bottom = std::max(box.bottom, button.rect.bottom);
        }
        // The buttons form one row if the middle height of the leftmost lies within the top and
        // bottom of each of them.
        int middle = (buttons.front().rect.top + buttons.front().rect.bottom) / 2;
        for (const FoundButton& button : buttons)
            if (middle < button.rect.top || middle > button.rect.bottom) oneRow = false;
        const FoundButton* widest = &buttons.front();
        for (const FoundButton& button : buttons)
            if (button.rect.Width() > widest->rect.Width()) widest = &button;
        // In a single row all buttons take the size of the widest one.
        bw = widest->rect.Width();
        bh = widest->rect.Height();
    }

    autoSized_ = HasControl(kMessageFrameId) && k >= 1;
    // The font is set before H is taken, because all measuring and spacing below builds on the
    // font the control then has.
    if (autoSized_) SetControlFont(kMessageTextId, SettingMessageFont());
    const DialogControl& textControl = Control(kMessageTextId);
    UiFont font = metrics.MakeFont(ControlFont(kMessageTextId));
    const int H = metrics.TextHeight(font);

    std::string message = text_;
    message.resize(TrimmedLength(message, static_cast<int>(message.size())));

    int n = 0, T = 0;
    bool wrap = true;
    int W = textControl.rect.Width();
    if (autoSized_) {
        const int maxWidth = H <= 13 ? 350 : 400;
        std::vector<std::string> lines = SplitLines(message);
        bool tooWide = false;
        int widest = 0;
        // Lines past the limit are not measured, so they affect neither the width nor the line
        // count.
        int measured = std::min(static_cast<int>(lines.size()), kMaxMeasuredLines);
        for (int line = 0; line < measured; ++line) {
            int width = Measure(lines[line], static_cast<int>(lines[line].size()), font, metrics);
            if (width >= maxWidth) {
                tooWide = true;
                break;
            }
            widest = std::max(widest, width);
        }
        // If every measured line is below maxWidth, the message keeps its own line breaks and the
        // dialog takes the widest line as its text width.
        if (!tooWide) {
            n = measured;
            T = widest;
            wrap = false;
        } else {
            W = message.size() > 400 ? 360 : 300;
            // Larger fonts get a proportionally wider text: H = 16 turns 300 into 342.
            if (H > 13) W = W * H / 14;
        }
    }
    if (wrap) message = WrapMessageText(message, W, font, metrics, &n, &T);
    SetControlText(kMessageTextId, message);
    lineCount_ = n;
    textWidth_ = T;
    // Line count and text width are already stored here, so they are valid for fixed-size
    // templates too; the line spacing stays 0.
    if (!autoSized_) return 1;

    const bool framed = framed_ != 0;
    const bool icon = HasControl(kMessageIconId);
    const int iconRoom = icon ? 42 : 0;
    const int textHeight = std::max(12, n * H);
    // R is the room above and below the text. With H = 13 in a frame it is 17, but raised to 26
    // for one line and 22 for two, so that short messages do not look squeezed.
    int R = 4 * H / 3 + (framed ? 0 : 1);
    if (n == 1) R = std::max(R, 26);
    if (n == 2) R = std::max(R, 22);
    lineSpacing_ = R;
    // Height of the group around the text: one line at H = 13 with R = 26 gives 52 + 13 - 3 = 62.
    const int G = 2 * R + textHeight - H / 4;
    const int m = framed ? H : 2;
    const int buttonsWidth = oneRow ? k * bw + 5 : box.Width();
    // The text area is widened when the buttons need more room than the text, and is never below
    // 60.
    int shownWidth = std::max(T, buttonsWidth - H - iconRoom);
    if (shownWidth <= 60) shownWidth = 60;
    // Moves a narrow text towards the middle of a wider area: T = 40 in 200 gives 80 - 12 = 68. A
    // text nearly filling the area gets 0.
    const int indent = std::max(0, (shownWidth - T) / 2 - 12);
    const int border = (WindowRect().Width() - ClientWidth()) / 2;
    const int textLeft = iconRoom + H + m;
    const int groupWidth = iconRoom + 2 * H + shownWidth;
    // D is the full window width, borders included, as SetWindowSize receives it below.
    const int D = groupWidth + 2 * (m + border) - 2;
    const int buttonsHeight = oneRow ? bh : box.Height();
    const int caption = metrics.Metric(SystemMetric::kCaptionHeight);
    const int dialogHeight = (framed ? 0 : H) / 2 + buttonsHeight + caption + 3 * m + border + G + 1;
    // The gap is at most half a button's height. In a narrow dialog the spare width is divided by
    // k + 5 instead, which leaves some at both ends: D = 300 with two buttons of 75 by 23 gives
    // min(11, 21) = 11.
    const int gap = k <= 1 ? 0 : std::min(bh / 2, (D - k * bw) / (k + 5));
    // Half of the width left over by the buttons and gaps. The border comes off because D spans
    // the whole window while controls are placed inside it.
    const int buttonsLeft =
        (oneRow ? D - gap * (k - 1) - k * bw + 1 : D - box.Width()) / 2 - border;
    const int textTop = m + R - 2;

    // The indent is added on the left and taken from the width, so the right edge stays put.
    SetControlRect(kMessageTextId, MakeRect(textLeft + indent, textTop, shownWidth - indent + 8, H + textHeight - 2));
    if (framed) {
        SetControlRect(kMessageFrameId, MakeRect(m - 1, textTop - R - 1, groupWidth, G));
        ShowControl(kMessageFrameId, kShowShow);
    } else {
        ShowControl(kMessageFrameId, kShowHide);
    }
    if (icon) {
        int x = 12 + m - (framed ? 0 : 3);
        int y = (!framed && n >= 2) ? x : G / 2 + textTop - R - 13;
        SetControlRect(kMessageIconId, MakeRect(x, y, 32, 32));
    }
    // The buttons start below the group, whose top is R above the text and whose height is G.
    const int buttonTop = textTop - R + m + G;
    for (int index = 0; index < k; ++index) {
        const int id = buttons[index].id;
        if (oneRow) {
            SetControlRect(id, MakeRect(buttonsLeft + index * (bw + gap), buttonTop, bw, bh));
        } else {
            // Buttons in several rows move as one block: each keeps its offset from the corner of
            // the common box and its width, and only the height becomes uniform.
            const UiRect& old = buttons[index].rect;
            SetControlRect(id, MakeRect(buttonsLeft + old.left - box.left, buttonTop + old.top - box.top, old.Width(), bh));
        }
    }
    SetWindowSize(D, dialogHeight);
    // The command window as the place is passed on as null, the same value ShowMsgDialog gives, so
    // both ways of asking for it are placed alike.
    TBaseWindow* over = placeOver_ == TheFrame().commandWindow ? nullptr : placeOver_;
    PlaceOverOwner(over);
    return 1;
}

int ShowMsgDialog(const char* templateName, const char* text, int repaintAfter, int framed) {
    return RunModalDialog(new MsgDialog(TheFrame().commandWindow, templateName, text, nullptr, framed), repaintAfter);
}

// The owner also serves as the window to place the box over, unlike in ShowMsgDialog.
int ShowMsgDialogFor(TBaseWindow* owner, const char* templateName, const char* text, int repaintAfter, int framed) {
    return RunModalDialog(new MsgDialog(owner, templateName, text, owner, framed), repaintAfter);
}

void ShowPendingError() {
    if (ErrorPending()) ShowError(nullptr);
}

void ShowOutOfMemoryBox(void*, const char* text) {
    // Standard error is unbuffered: putting characters takes no memory.
    for (const char* at = text ? text : ""; *at; ++at) {
        // Bytes are handled unsigned, since the range tests below would fail on negative values.
        const auto c = static_cast<unsigned char>(*at);
        if (c < 0x80) {
            std::fputc(c, stderr);
        } else if (c >= 0xA0) {
            // Latin-1's half of the code page: two bytes in UTF-8.
            std::fputc(0xC0 | (c >> 6), stderr);
            // The byte 0xE9 comes out as 0xC3 0xA9.
            std::fputc(0x80 | (c & 0x3F), stderr);
        } else {
            // 0x80 to 0x9F differ between Windows-1252 and Latin-1, so the two-byte formula does
            // not hold for them and a question mark stands in.
            std::fputc('?', stderr);
        }
    }
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// --- one-line edits ------------------------------------------------------------------

namespace {

// The text as the user's display case shows it (lower or upper case outside
// double quotes), or unchanged.
void StoreInitialText(const char* initialText, int keepRaw) {
    // Without an initial text the buffer stays as the constructor cleared it.
    if (!initialText) return;
    vstring shown(initialText);
    if (!keepRaw) {
        if (LowerCaseDisplay()) shown.ToLower();
        else shown.ToUpper();
    }
    StoreInSharedEditBuffer(0, kSharedEditBufferSize, shown.c_str());
}

}  // namespace

// The limit is held between 1 and the buffer size, so an exchange cannot run past the shared
// buffer. Constructing a second one-line dialog clears that buffer, so an entry must be read
// before then.
OneEdit::OneEdit(TBaseWindow* owner, const char* templateName, int textLimit, const char* initialText, int keepRaw)
    : TDialog(owner, templateName), textLimit_(std::clamp(textLimit, 1, kSharedEditBufferSize)) {
    ClearSharedEditBuffer();
    StoreInitialText(initialText, keepRaw);
}

bool OneEdit::DoDataExchange(bool save) {
    if (HasControl(kOneEditId)) ExchangeEditText(*this, save, kOneEditId, SharedEditBuffer(), textLimit_);
    return true;
}

OneEditMsg::OneEditMsg(TBaseWindow* owner, const char* templateName, int textLimit, const char* initialText,
                       int keepRaw, const char* message)
    : OneEdit(owner, templateName, textLimit, initialText, keepRaw), message_(message ? message : "") {}

int OneEditMsg::OnInitDialog() {
    OneEdit::OnInitDialog();
    if (HasControl(kMessageTextId)) SetControlText(kMessageTextId, message_);
    return 1;
}

bool OneEditMsg::OnCommand(int id) {
    if (id == kIdYes || id == kIdYesToAll || id == kIdNo) {
        // These buttons end the dialog directly, so the text has to be saved here first; otherwise
        // the caller would find the old content in the shared buffer.
        DoDataExchange(true);
        EndDialog(id);
        return true;
    }
    return OneEdit::OnCommand(id);
}

int ShowOneEditDialog(const char* templateName, vstring& text, int keepRaw, TBaseWindow* owner,
                      int emptyMeansCancel) {
    int result = RunModalDialog(new OneEdit(owner, templateName, kOneEditTextLimit, text.c_str(), keepRaw), 1);
    // The entry is read from the shared buffer, not from the dialog, so it remains available after
    // the dialog has ended.
    const char* entered = SharedEditBuffer();
    // Tested before the button: even OK on an empty entry returns Cancel and leaves the caller's
    // text alone.
    if (emptyMeansCancel && entered[0] == 0) return kIdCancel;
    if (result == kIdOk || result == kIdYes) {
        text.AssignFromChars(entered);
        // The entry may have been shown in lower case for the user's display setting; this brings
        // it back to upper case.
        if (!keepRaw) text.ToUpper();
    }
    return result;
}

namespace {

// The lag dialog, which keeps itself open on a count that is not a whole
// number ("abc", "4x"), with the reason as the pending error: OK would
// otherwise run the view with whatever the text's leading digits give.
class LagCountEdit : public OneEdit {
public:
    LagCountEdit(TBaseWindow* owner, const char* initialText)
        : OneEdit(owner, "LagSpec", kOneEditTextLimit, initialText, 1) {}
    bool DoDataExchange(bool save) override {
        if (save && HasControl(kOneEditId)) {
            // Only saving is checked; filling the control goes straight to the base class. A text
            // of blanks alone passes, and PromptLagSpec then treats it as no answer.
            const std::string typed = TrimmedBlanks(ControlText(kOneEditId));
            int count = 0;
            // count serves the check only; the value is later read from the shared buffer.
            if (!typed.empty() && !ExchangeEditInt(*this, true, kOneEditId, count)) {
                SetErrorWithChars(kErrorIntegerArgumentExpected, "", ("for the lags to include, not \"" + typed + "\"").c_str());
                // Leaving before the base exchange keeps the rejected text out of the shared
                // buffer.
                return false;
            }
        }
        return OneEdit::DoDataExchange(save);
    }
};

}  // namespace

// The number goes through the dialog as text, and value is written only after OK on an entry with
// something other than blanks.
int PromptLagSpec(int& value, TBaseWindow* owner) {
    const std::string start = std::to_string(value);
    const int result = RunModalDialog(new LagCountEdit(owner, start.c_str()), 1);
    const vstring entered(TrimmedBlanks(SharedEditBuffer()).c_str());
    if (result != kIdOk || entered.IsEmpty()) return 0;
    value = entered.ToInt();
    return 1;
}
