// The documentation sources' Markdown, read into blocks: headings with their
// anchors, paragraphs, nested lists, fenced code, pipe tables; and the
// inline spans (code, emphasis, strong, links) that the writers render.
#pragma once

#include <string>
#include <vector>

namespace docs {

struct Span {
    enum Kind { kText, kCode, kEmphasis, kStrong, kLink };
    Kind kind = kText;
    std::string text;
    // A link's target as written ("other.md#anchor", "#anchor", "https://...").
    std::string target;
};

// Splits a line of inline Markdown into spans. A marker without its closing
// partner is plain text; backslash escapes the next character.
std::vector<Span> ParseInline(const std::string& text);
// The text of the spans without their markers.
std::string PlainText(const std::string& text);

struct ListItem {
    std::string text;
    std::vector<ListItem> children;
    bool orderedChildren = false;
};

struct Block {
    // A picture is a line of its own, "![caption](file.png)": a PNG file
    // beside the source, shown with its caption below it.
    enum Kind { kHeading, kParagraph, kList, kCode, kTable, kPicture };
    Kind kind = kParagraph;
    // A heading's level (1 for "#"); unused otherwise.
    int level = 0;
    // A heading's or paragraph's inline text; a code block's lines.
    std::string text;
    // A code block's language word ("prg" for a program that must run).
    std::string language;
    // A heading's anchor, unique in its page.
    std::string anchor;
    std::vector<ListItem> items;
    bool ordered = false;
    // A table's rows of cells, the header row first.
    std::vector<std::vector<std::string>> rows;
    // A picture's file as written, relative to the source (its caption is
    // the text).
    std::string picture;
};

struct Page {
    // The source's path below the documentation folder ("reference/commands/ls.md").
    std::string path;
    // The text of its first heading (the file name without ".md" when it has none).
    std::string title;
    std::vector<Block> blocks;
};

// The anchor of a heading: lower case letters, digits, '-' and '_', a blank
// becomes '-', anything else is dropped ("## @movav" gives "movav").
std::string Slug(const std::string& heading);

// Reads a source's text into blocks; anchors repeated in the page get "-1",
// "-2", ... in order.
Page ParsePage(const std::string& path, const std::string& source);

}  // namespace docs
