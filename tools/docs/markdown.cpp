// Reads the documentation sources' Markdown subset into blocks and spans.
#include "tools/docs/markdown.h"

#include <cctype>
#include <map>
#include <sstream>

namespace docs {

namespace {

// The position of the closing marker at or after `from`, npos when absent.
size_t FindClosing(const std::string& text, size_t from, const std::string& marker) {
    // A backslash makes the search skip the character after it, so an escaped marker does not
    // close: in "a\*b*" the search for "*" from 0 gives 4, not 2.
    for (size_t at = from; at + marker.size() <= text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
            continue;
        }
        if (text.compare(at, marker.size(), marker) == 0) return at;
    }
    return std::string::npos;
}

// Joins neighbouring text into one span and ignores empty text, so ParseInline can flush at any
// point without leaving empty spans.
void AppendText(std::vector<Span>& spans, const std::string& text) {
    if (text.empty()) return;
    if (!spans.empty() && spans.back().kind == Span::kText) spans.back().text += text;
    else spans.push_back(Span{Span::kText, text, ""});
}

// Drops each backslash and keeps the character after it. One at the very end has nothing to escape
// and stays.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Counts blanks only; ParsePage has already turned tabs into blanks.
size_t Indentation(const std::string& line) {
    size_t n = 0;
    while (n < line.size() && line[n] == ' ') ++n;
    return n;
}

// A list item's marker: "- ", "* " or "1. ". Sets the length of the marker
// with its blank and whether it is numbered.
bool ListMarker(const std::string& rest, size_t* length, bool* ordered) {
    // The blank is required, so a line starting with "**bold**" is not taken for a list.
    if (rest.size() >= 2 && (rest[0] == '-' || rest[0] == '*') && rest[1] == ' ') {
        *length = 2;
        *ordered = false;
        return true;
    }
    // "10. x" has two digits and gives length 4, the offset where the item's text begins.
    size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
    if (digits > 0 && digits + 1 < rest.size() && rest[digits] == '.' && rest[digits + 1] == ' ') {
        *length = digits + 2;
        *ordered = true;
        return true;
    }
    return false;
}

// Splits at bars that are neither escaped nor inside backquotes: "| a | b\|c | `x|y` |" gives "a",
// "b|c" and "`x|y`". The cells keep their inline markup, which is parsed only when they are
// written.
std::vector<std::string> TableCells(const std::string& line) {
    std::string body = Trim(line);
    if (!body.empty() && body.front() == '|') body.erase(0, 1);
    // A closing bar is removed so that it does not add an empty cell; an escaped one belongs to
    // the last cell.
    if (!body.empty() && body.back() == '|' && (body.size() < 2 || body[body.size() - 2] != '\\')) body.pop_back();
    std::vector<std::string> cells;
    std::string cell;
    bool inCode = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\\' && i + 1 < body.size() && body[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (c == '`') {
            inCode = !inCode;
            cell += c;
        } else if (c == '|' && !inCode) {
            cells.push_back(Trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(Trim(cell));
    return cells;
}

// At least one dash is required, so a row of empty cells such as "| | |" stays a row.
bool IsSeparatorRow(const std::string& line) {
    const std::string body = Trim(line);
    if (body.empty()) return false;
    for (char c : body)
        if (c != '|' && c != '-' && c != ':' && c != ' ') return false;
    return body.find('-') != std::string::npos;
}

// Expects a trimmed line and gives 0 for no heading. Without a blank after the marks, as in
// "#tag", or with more than six marks, the line is ordinary text.
int HeadingLevel(const std::string& line) {
    int level = 0;
    while (level < static_cast<int>(line.size()) && line[level] == '#') ++level;
    if (level == 0 || level > 6 || level >= static_cast<int>(line.size()) || line[level] != ' ') return 0;
    return level;
}

bool StartsFence(const std::string& line) { return Trim(line).rfind("```", 0) == 0; }

// "![caption](file)" alone on its line.
bool IsPictureLine(const std::string& trimmed) {
    // The shortest match is "![](x)", six characters. The last test demands at least one character
    // of file name, so "![ab]()" is refused.
    if (trimmed.size() < 6 || trimmed.compare(0, 2, "![") != 0 || trimmed.back() != ')') return false;
    const size_t close = trimmed.find("](");
    return close != std::string::npos && close + 3 < trimmed.size();
}

// Reads the list that starts at lines[at] with the given indentation; leaves
// `at` on the first line after it.
std::vector<ListItem> ReadList(const std::vector<std::string>& lines, size_t& at, size_t indent, bool* ordered) {
    // The caller must stand on a marker line with this indentation; that first item sets *ordered,
    // which later lines are compared with. With "- a", "  - b", "- c", a nested call reads b and
    // stops at c, whose smaller indentation hands it back to the outer list.
    std::vector<ListItem> items;
    while (at < lines.size()) {
        const std::string& line = lines[at];
        if (Trim(line).empty()) {
            // A blank line ends the list unless an item of it follows.
            size_t next = at + 1;
            while (next < lines.size() && Trim(lines[next]).empty()) ++next;
            size_t length = 0;
            bool numbered = false;
            // The next item must be indented deeper or be of the same kind: after bullets and a
            // blank line, "1. x" at the same indentation starts a new list.
            if (next < lines.size() && Indentation(lines[next]) >= indent &&
                ListMarker(lines[next].substr(Indentation(lines[next])), &length, &numbered) &&
                (Indentation(lines[next]) > indent || numbered == *ordered)) {
                at = next;
                continue;
            }
            break;
        }
        const size_t lineIndent = Indentation(line);
        size_t length = 0;
        bool numbered = false;
        const bool marked = ListMarker(line.substr(lineIndent), &length, &numbered);
        if (lineIndent < indent) break;
        if (marked && lineIndent == indent) {
            // A marker of the other kind starts a list of its own.
            if (!items.empty() && numbered != *ordered) break;
            if (items.empty()) *ordered = numbered;
            items.push_back(ListItem{Trim(line.substr(lineIndent + length)), {}, false});
            ++at;
            continue;
        }
        if (items.empty()) break;
        if (marked) {
            bool childOrdered = false;
            // The nested call advances the shared position past at least this marker line, so the
            // loop moves on even though it does not step itself.
            items.back().children = ReadList(lines, at, lineIndent, &childOrdered);
            items.back().orderedChildren = childOrdered;
            continue;
        }
        // A heading or code fence ends the list even when indented, and is left for ParsePage to
        // read as a block of its own.
        if (HeadingLevel(Trim(line)) || StartsFence(line)) break;
        // A continuation line of the item's text.
        items.back().text += " " + Trim(line);
        ++at;
    }
    return items;
}

}  // namespace

// Reads left to right in one pass. A marker that finds no valid partner falls through to the end
// of the loop and stays as text. Strong and emphasised text is not parsed again, so spans do not
// nest.
std::vector<Span> ParseInline(const std::string& text) {
    std::vector<Span> spans;
    std::string plain;
    // Must run before a span is pushed, or the text collected before it would end up after it.
    auto flush = [&] {
        AppendText(spans, plain);
        plain.clear();
    };
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        // Comes before the marker tests, so that an escaped marker is never seen as one. A
        // backslash at the very end is kept as text.
        if (c == '\\' && at + 1 < text.size()) {
            plain += text[at + 1];
            at += 2;
            continue;
        }
        if (c == '`') {
            // A plain search, unlike FindClosing: inside code a backslash is an ordinary
            // character.
            const size_t close = text.find('`', at + 1);
            if (close != std::string::npos) {
                flush();
                spans.push_back(Span{Span::kCode, text.substr(at + 1, close - at - 1), ""});
                at = close + 1;
                continue;
            }
        }
        // Must come before the single asterisk. Otherwise "**a**" would give an emphasised a
        // between two literal asterisks.
        if (c == '*' && at + 1 < text.size() && text[at + 1] == '*') {
            const size_t close = FindClosing(text, at + 2, "**");
            if (close != std::string::npos && close > at + 2) {
                flush();
                spans.push_back(Span{Span::kStrong, Unescape(text.substr(at + 2, close - at - 2)), ""});
                at = close + 2;
                continue;
            }
        }
        // An underscore inside a word does not open emphasis, so names like snake_case stay whole;
        // the test of the closing one below serves the same end.
        if (c == '*' || (c == '_' && (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))))) {
            const size_t close = FindClosing(text, at + 1, std::string(1, c));
            // The content must not be empty or start with a blank, so "2 * 3 * 4" remains text.
            const bool closes = close != std::string::npos && close > at + 1 && text[at + 1] != ' ' &&
                                (c == '*' || close + 1 >= text.size() ||
                                 !std::isalnum(static_cast<unsigned char>(text[close + 1])));
            if (closes) {
                flush();
                spans.push_back(Span{Span::kEmphasis, Unescape(text.substr(at + 1, close - at - 1)), ""});
                at = close + 1;
                continue;
            }
        }
        if (c == '[') {
            const size_t closeText = FindClosing(text, at + 1, "]");
            if (closeText != std::string::npos && closeText + 1 < text.size() && text[closeText + 1] == '(') {
                const size_t closeTarget = text.find(')', closeText + 2);
                if (closeTarget != std::string::npos) {
                    flush();
                    // PlainText calls back into ParseInline on the shorter label, so markup inside
                    // a label is removed rather than shown. The target ends at the first closing
                    // parenthesis.
                    spans.push_back(Span{Span::kLink, PlainText(text.substr(at + 1, closeText - at - 1)),
                                         Trim(text.substr(closeText + 2, closeTarget - closeText - 2))});
                    at = closeTarget + 1;
                    continue;
                }
            }
        }
        plain += c;
        ++at;
    }
    flush();
    return spans;
}

std::string PlainText(const std::string& text) {
    std::string out;
    for (const Span& span : ParseInline(text)) out += span.text;
    return out;
}

// "Least squares & ARCH" becomes "least-squares--arch": the sign is dropped and both blanks around
// it become dashes. Bytes from 0x80 up are kept, so letters outside ASCII survive. Links to
// sections depend on this form.
std::string Slug(const std::string& heading) {
    std::string slug;
    for (unsigned char c : PlainText(heading)) {
        if (std::isalnum(c) || c == '-' || c == '_') slug += static_cast<char>(std::tolower(c));
        else if (c == ' ') slug += '-';
        else if (c >= 0x80) slug += static_cast<char>(c);
    }
    return slug;
}

// Tests each line for one block kind after another, the paragraph being what remains. Each branch
// moves the position past the lines it used, which is what ends the loop.
Page ParsePage(const std::string& path, const std::string& source) {
    Page page;
    page.path = path;
    std::vector<std::string> lines;
    {
        std::istringstream stream(source);
        std::string line;
        while (std::getline(stream, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Tabs indent as four blanks.
            std::string expanded;
            for (char c : line) expanded += c == '\t' ? std::string(4, ' ') : std::string(1, c);
            lines.push_back(expanded);
        }
    }
    std::map<std::string, int> anchorsSeen;
    size_t at = 0;
    while (at < lines.size()) {
        const std::string& line = lines[at];
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) {
            ++at;
            continue;
        }
        // Tested first, and the whole block is consumed here, so that lines of code looking like
        // headings or lists are not read as such.
        if (StartsFence(line)) {
            Block block;
            block.kind = Block::kCode;
            block.language = Trim(trimmed.substr(3));
            const size_t indent = Indentation(line);
            ++at;
            std::string text;
            // Only a bare fence closes the block; one with a language name counts as code. Without
            // a closing fence the block runs to the end of the source.
            while (at < lines.size() && !(StartsFence(lines[at]) && Trim(lines[at]) == "```")) {
                const std::string& codeLine = lines[at];
                // Takes off the indentation of the opening fence: with a fence at 2, a line
                // indented by 4 keeps 2. A line indented less is trimmed instead.
                text += (Indentation(codeLine) >= indent ? codeLine.substr(indent) : Trim(codeLine)) + "\n";
                ++at;
            }
            if (at < lines.size()) ++at;  // the closing fence
            block.text = text;
            page.blocks.push_back(block);
            continue;
        }
        if (const int level = HeadingLevel(trimmed)) {
            Block block;
            block.kind = Block::kHeading;
            block.level = level;
            block.text = Trim(trimmed.substr(static_cast<size_t>(level)));
            std::string anchor = Slug(block.text);
            // Counts by the plain slug, so repeated headings get distinct anchors: "Options" three
            // times gives "options", "options-1" and "options-2".
            const int seen = anchorsSeen[anchor]++;
            if (seen > 0) anchor += "-" + std::to_string(seen);
            block.anchor = anchor;
            // The first level 1 heading names the page, and it stays among the blocks as well.
            if (page.title.empty() && level == 1) page.title = PlainText(block.text);
            page.blocks.push_back(block);
            ++at;
            continue;
        }
        size_t markerLength = 0;
        bool ordered = false;
        if (ListMarker(trimmed, &markerLength, &ordered)) {
            Block block;
            block.kind = Block::kList;
            block.items = ReadList(lines, at, Indentation(line), &block.ordered);
            page.blocks.push_back(block);
            continue;
        }
        if (IsPictureLine(trimmed)) {
            Block block;
            block.kind = Block::kPicture;
            // In "![Cap](a.png)" the position is 5: the caption is 3 characters from 2, the file 5
            // characters from 7.
            const size_t close = trimmed.find("](");
            block.text = trimmed.substr(2, close - 2);
            block.picture = trimmed.substr(close + 2, trimmed.size() - close - 3);
            page.blocks.push_back(block);
            ++at;
            continue;
        }
        if (trimmed.front() == '|') {
            Block block;
            block.kind = Block::kTable;
            // Separator rows are dropped wherever they stand, so the first remaining row is the
            // one HtmlWriter shows as header.
            while (at < lines.size() && !Trim(lines[at]).empty() && Trim(lines[at]).front() == '|') {
                if (!IsSeparatorRow(lines[at])) block.rows.push_back(TableCells(lines[at]));
                ++at;
            }
            page.blocks.push_back(block);
            continue;
        }
        Block block;
        block.kind = Block::kParagraph;
        std::string text;
        // The tests above have ruled out the other kinds for the first line, so at least one line
        // is taken and the outer loop advances. A list marker ends a paragraph without a blank
        // line between.
        while (at < lines.size()) {
            const std::string next = Trim(lines[at]);
            size_t length = 0;
            bool numbered = false;
            if (next.empty() || HeadingLevel(next) || StartsFence(lines[at]) || next.front() == '|' ||
                IsPictureLine(next) || (!text.empty() && ListMarker(next, &length, &numbered)))
                break;
            if (!text.empty()) text += ' ';
            text += next;
            ++at;
        }
        block.text = text;
        page.blocks.push_back(block);
    }
    // Without a level 1 heading the file name stands in: "reference/matrix.md" gives "matrix".
    if (page.title.empty()) {
        std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".md") == 0) name.resize(name.size() - 3);
        page.title = name;
    }
    return page;
}

}  // namespace docs
