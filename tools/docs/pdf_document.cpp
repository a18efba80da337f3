// Lays the documentation sources out on A4 pages with Pango and writes them
// through cairo's PDF surface. The layout runs twice: once to learn on which
// page each heading falls, so that the contents list (which comes first)
// can name it, and once to draw.
#include "tools/docs/pdf_document.h"
#include "tools/docs/help_site.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace docs {

namespace {

// Sizes are in points (1/72 inch), the unit of cairo's PDF surface, with y growing downwards.
// Flowing text lies between kTop and kBottom; the footer sits below kBottom.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 62;
constexpr double kTop = 60;
constexpr double kBottom = kPageHeight - 66;
// Comes to 595.28 - 2 * 62 = 471.28 points.
constexpr double kTextWidth = kPageWidth - 2 * kMargin;
constexpr double kFooterBaseline = kPageHeight - 36;

const char* const kMono = "Liberation Mono";

enum class Style { kTitle, kSubtitle, kPart, kHeading1, kHeading2, kHeading3, kBody, kCode, kTable, kContents, kFooter };

// Sizes are points. They match the page's units because WritePdf sets the Pango context to 72 dots
// per inch.
const char* FontOf(Style style) {
    switch (style) {
    case Style::kTitle: return "Liberation Sans Bold 28";
    case Style::kSubtitle: return "Liberation Sans 14";
    case Style::kPart: return "Liberation Sans Bold 22";
    case Style::kHeading1: return "Liberation Sans Bold 16";
    case Style::kHeading2: return "Liberation Sans Bold 12.5";
    case Style::kHeading3: return "Liberation Sans Bold 11";
    case Style::kBody: return "Liberation Serif 10.5";
    case Style::kCode: return "Liberation Mono 8.5";
    case Style::kTable: return "Liberation Sans 9";
    case Style::kContents: return "Liberation Sans 10";
    case Style::kFooter: return "Liberation Sans 8";
    }
    return "Liberation Serif 10.5";
}

// GLib returns a newly allocated string, so it is copied and then released with g_free.
std::string MarkupEscape(const std::string& text) {
    char* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
    std::string out(escaped);
    g_free(escaped);
    return out;
}

// A link of a laid-out text: its bytes in the layout's text and its target
// as written.
struct LinkSpan {
    // A half-open range of bytes: start belongs to the link, end is the first byte after it.
    int start;
    int end;
    std::string target;
};

// The inline spans as Pango markup; the links' places in the text the
// markup gives, when asked for.
std::string Markup(const std::string& text, std::vector<LinkSpan>* links = nullptr) {
    std::string out;
    int offset = 0;
    for (const Span& span : ParseInline(text)) {
        const std::string escaped = MarkupEscape(span.text);
        // The length is taken before escaping, because Pango resolves entities and drops tags when
        // it parses the markup. For "see " followed by a link "x&y" the link is 4..7, though the
        // markup holds "x&amp;y".
        const int length = static_cast<int>(span.text.size());
        if (span.kind == Span::kLink && links) links->push_back(LinkSpan{offset, offset + length, span.target});
        offset += length;
        switch (span.kind) {
        case Span::kText: out += escaped; break;
        case Span::kCode: out += std::string("<span font_family=\"") + kMono + "\" size=\"92%\">" + escaped + "</span>"; break;
        case Span::kEmphasis: out += "<i>" + escaped + "</i>"; break;
        case Span::kStrong: out += "<b>" + escaped + "</b>"; break;
        case Span::kLink: out += "<span foreground=\"#1f4e8c\">" + escaped + "</span>"; break;
        }
    }
    return out;
}

// Page and y are those of the run that recorded the heading: a measuring run counts the body from
// page 1, the drawing run counts from the title page. Level 0 is a part's heading.
struct Heading {
    int level;
    std::string text;
    int page;
    double y;
};

// Where a link can lead: a heading, by its place among the body's headings
// (its destination's name in the file is "h" and that number).
struct Destination {
    // A number from the measuring run is good in the drawing run because both send the same
    // document through Body and so record the same headings in the same order.
    size_t heading;
};
using Destinations = std::map<std::string, Destination>;

// Keeps the trailing slash so that a file name can be appended directly:
// "reference/commands/ls.md" gives "reference/commands/", and a path without a slash gives "".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

using LayoutPointer = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

// A cursor (page_, y_) that each block method moves down the page. With a null cairo context
// nothing is drawn, but the cursor must move exactly as it does when drawing; a step that advances
// y_ under a cr_ check alone would make the page numbers in the contents wrong.
class Layouter {
public:
    // Links lead to the destinations given (those of the measuring run); a
    // layouter that measures has none.
    Layouter(PangoContext* context, cairo_t* cr, const std::string& footer, const Destinations* targets = nullptr)
        : context_(context), cr_(cr), footer_(footer), targets_(targets) {}

    // Counts from 1; it is 0 until the first NewPage, which has to come before any content.
    int Page() const { return page_; }
    bool AtTop() const { return y_ <= kTop + 0.01; }
    const std::vector<Heading>& Headings() const { return headings_; }
    // Every heading's place by its source and anchor ("a/b.md#syntax"), and
    // each source's first heading by the source alone.
    const Destinations& Anchors() const { return anchors_; }
    // Must be called before the source's blocks: relative links, picture files and the keys of
    // recorded anchors are all formed from this path.
    void StartSource(const std::string& path) { source_ = path; }
    // The folder the sources' pictures are read from.
    void SetSourceFolder(const std::string& folder) { sourceFolder_ = folder; }

    // The footer has to be drawn before cairo_show_page, which ends the page. The first call has
    // no page to end and just opens page 1.
    void NewPage() {
        if (page_ > 0 && cr_) {
            DrawFooter();
            cairo_show_page(cr_);
        }
        ++page_;
        y_ = kTop;
    }
    // The last page gets its footer here but no cairo_show_page; cairo writes it out when the
    // surface is finished.
    void Finish() {
        if (cr_) DrawFooter();
    }
    // A gap is dropped at the top of a page, so a heading that opens a page starts exactly at
    // kTop.
    void Space(double points) {
        if (!AtTop()) y_ += points;
        if (y_ > kBottom) NewPage();
    }

    // With plain set the text is taken literally; otherwise it must already be escaped Pango
    // markup. A width of 0 leaves the layout unwrapped, which is how natural widths of cells,
    // bullets and page numbers are measured.
    LayoutPointer Make(Style style, const std::string& markup, double width, bool plain = false) const {
        LayoutPointer layout(pango_layout_new(context_), g_object_unref);
        PangoFontDescription* font = pango_font_description_from_string(FontOf(style));
        pango_layout_set_font_description(layout.get(), font);
        // The layout keeps its own copy of the description, so it can be freed at once.
        pango_font_description_free(font);
        if (width > 0) pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
        // Code may break at any character; other text breaks between words and splits a word just
        // when it is too long for a line.
        pango_layout_set_wrap(layout.get(), style == Style::kCode ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        if (plain) pango_layout_set_text(layout.get(), markup.c_str(), -1);
        else pango_layout_set_markup(layout.get(), markup.c_str(), -1);
        return layout;
    }

    // Uses the logical rectangle, not the inked one, so that the height includes ascent and
    // descent and does not depend on which letters occur.
    static double Height(PangoLayout* layout) {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return static_cast<double>(logical.height) / PANGO_SCALE;
    }
    static double Width(PangoLayout* layout) {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return static_cast<double>(logical.width) / PANGO_SCALE;
    }
    static double FirstLineHeight(PangoLayout* layout) {
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        pango_layout_iter_free(iter);
        return static_cast<double>(logical.height) / PANGO_SCALE;
    }

    // Places the layout's lines from the current position on, starting a
    // page where the next line does not fit; a background fills behind
    // each line when given.
    void Flow(PangoLayout* layout, double x, const double* background = nullptr, double backgroundWidth = 0,
              const std::vector<LinkSpan>* links = nullptr) {
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            const double height = static_cast<double>(logical.height) / PANGO_SCALE;
            // Checked line by line, so a paragraph or a code block can continue on the next page.
            // The break must come before any drawing, since it resets y_.
            if (y_ + height > kBottom) NewPage();
            // Link areas use y_ as the top of the line, so they are marked after a possible page
            // break and before y_ moves on.
            if (cr_ && links) MarkLinks(pango_layout_iter_get_line_readonly(iter), *links, x, height);
            if (cr_) {
                if (background) {
                    cairo_set_source_rgb(cr_, background[0], background[1], background[2]);
                    // The band reaches 4 points beyond the text on both sides. Code passes an x 4
                    // points in and a width 8 points less, so its band fills the text column
                    // exactly.
                    cairo_rectangle(cr_, x - 4, y_, backgroundWidth + 8, height);
                    cairo_fill(cr_);
                    // Back to black, or the text would be drawn in the background's colour.
                    cairo_set_source_rgb(cr_, 0, 0, 0);
                }
                // The iterator gives the baseline from the top of the whole layout; subtracting
                // the line's own top makes it relative to the line, which may now stand on another
                // page.
                const double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter) - logical.y) / PANGO_SCALE;
                // pango_cairo_show_layout_line draws from the baseline's left end, unlike
                // pango_cairo_show_layout, which draws from the top left corner.
                cairo_move_to(cr_, x + static_cast<double>(logical.x) / PANGO_SCALE, y_ + baseline);
                pango_cairo_show_layout_line(cr_, pango_layout_iter_get_line_readonly(iter));
            }
            y_ += height;
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
    }

    // Draws a layout whole at a place without moving the position.
    void DrawAt(PangoLayout* layout, double x, double y) {
        if (!cr_) return;
        cairo_move_to(cr_, x, y);
        pango_cairo_show_layout(cr_, layout);
    }

    // A heading of the body is recorded for the contents, the outline and
    // links, and is a named destination of the file.
    void HeadingBlock(int level, const std::string& text, const std::string& anchor = "", bool record = true) {
        // Space above the heading by level; levels beyond 4 use the last entry.
        static const double before[] = {0, 20, 14, 10, 8};
        const Style style = level == 0   ? Style::kPart
                            : level == 1 ? Style::kHeading1
                            : level == 2 ? Style::kHeading2
                                         : Style::kHeading3;
        LayoutPointer layout = Make(style, Markup(text), kTextWidth);
        Space(before[std::min(level, 4)]);
        // A heading stays with the first lines that follow it.
        if (y_ + Height(layout.get()) + 36 > kBottom) NewPage();
        // Recorded after the page break above, so page_ and y_ are where the heading really
        // stands. The "Contents" heading passes false, which keeps it out of the numbering that
        // links and contents lines rely on.
        if (record) {
            const size_t index = headings_.size();
            headings_.push_back(Heading{level, PlainText(text), page_, y_});
            if (!source_.empty()) {
                // emplace leaves an existing key alone, so the source's bare path stays with the
                // first heading recorded for it.
                anchors_.emplace(source_, Destination{index});
                if (!anchor.empty()) anchors_.emplace(source_ + "#" + anchor, Destination{index});
            }
            if (cr_) {
                char place[64];
                // The position is given explicitly because the tag encloses no drawing from which
                // cairo could take one.
                std::snprintf(place, sizeof place, " x=%.1f y=%.1f", kMargin, y_);
                const std::string name = "name='" + DestinationName(index) + "'" + place;
                cairo_tag_begin(cr_, CAIRO_TAG_DEST, name.c_str());
                cairo_tag_end(cr_, CAIRO_TAG_DEST);
            }
        }
        Flow(layout.get(), kMargin);
        // Parts and first-level headings get a rule across the text column, 2 points below the
        // text and inside the 8 points added afterwards.
        if (level <= 1 && cr_) {
            cairo_set_line_width(cr_, level == 0 ? 1.2 : 0.6);
            cairo_move_to(cr_, kMargin, y_ + 2);
            cairo_line_to(cr_, kMargin + kTextWidth, y_ + 2);
            cairo_stroke(cr_);
        }
        y_ += level <= 1 ? 8 : 4;
    }

    // The indent moves the left edge and narrows the text by the same amount, so the right edge
    // stays at the margin.
    void Paragraph(const std::string& text, double indent = 0) {
        std::vector<LinkSpan> links;
        LayoutPointer layout = Make(Style::kBody, Markup(text, &links), kTextWidth - indent);
        pango_layout_set_spacing(layout.get(), 1 * PANGO_SCALE);
        Flow(layout.get(), kMargin + indent, nullptr, 0, &links);
        y_ += 6;
    }

    void List(const std::vector<ListItem>& items, bool ordered, double indent) {
        // Ordered items are numbered from 1 in each list, nested ones included, whatever numbers
        // the source used.
        int number = 1;
        for (const ListItem& item : items) {
            const std::string marker = ordered ? std::to_string(number++) + "." : "\u2022";
            std::vector<LinkSpan> links;
            LayoutPointer text = Make(Style::kBody, Markup(item.text, &links), kTextWidth - indent - 16);
            // The break is made here, before the bullet is drawn. Left to Flow, it would come
            // after the bullet, which would then stay behind on the old page.
            if (y_ + FirstLineHeight(text.get()) > kBottom) NewPage();
            LayoutPointer bullet = Make(Style::kBody, marker, 0, true);
            DrawAt(bullet.get(), kMargin + indent + 2, y_);
            Flow(text.get(), kMargin + indent + 16, nullptr, 0, &links);
            y_ += 2;
            // Children are laid out by recursion 16 points further in, where the parent's text
            // begins. Each nested list also adds its own closing space.
            if (!item.children.empty()) List(item.children, item.orderedChildren, indent + 16);
        }
        y_ += 4;
    }

    void Code(const std::string& text, double indent = 0) {
        static const double background[] = {0.94, 0.95, 0.97};
        std::string body = text;
        while (!body.empty() && body.back() == '\n') body.pop_back();
        // Set as plain text, so '<' and '&' in code appear as written. An empty block becomes a
        // single blank and still shows one line of background.
        LayoutPointer layout = Make(Style::kCode, body.empty() ? " " : body, kTextWidth - indent - 8, true);
        y_ += 2;
        Flow(layout.get(), kMargin + indent + 4, background, kTextWidth - indent - 8);
        y_ += 8;
    }

    // A PNG picture at most four fifths of the text's width and half the
    // page's height, centred, its caption below; a picture that cannot be
    // read leaves its caption alone.
    void Picture(const std::string& file, const std::string& caption) {
        // The file is relative to the source: "img.png" in "reference/a.md" is looked up as
        // "reference/img.png" below the source folder.
        const std::string path = sourceFolder_ + "/" + NormalPath(FolderOf(source_) + file);
        cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
        // On failure cairo returns a surface in an error state rather than null, so the status
        // tells whether it was read, and it is destroyed in either case.
        const bool read = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
        const double width = read ? cairo_image_surface_get_width(image) : 0;
        const double height = read ? cairo_image_surface_get_height(image) : 0;
        LayoutPointer text = Make(Style::kTable, Markup(caption), kTextWidth);
        if (read && width > 0 && height > 0) {
            // One pixel counts as one point and a picture is not enlarged. For 1000 by 500 pixels
            // the width limit gives 377.02 / 1000 = 0.377 and the height limit 357.95 / 500 =
            // 0.716; the smaller wins, so the picture is about 377 by 189 points.
            const double scale = std::min({1.0, kTextWidth * 0.8 / width, (kBottom - kTop) * 0.5 / height});
            y_ += 4;
            // Picture and caption are tested together so that they stay on the same page.
            if (y_ + height * scale + Height(text.get()) > kBottom) NewPage();
            if (cr_) {
                // Save and restore confine the shift and scale to the picture; without them
                // everything drawn later would be moved and shrunk too.
                cairo_save(cr_);
                cairo_translate(cr_, kMargin + (kTextWidth - width * scale) / 2, y_);
                cairo_scale(cr_, scale, scale);
                cairo_set_source_surface(cr_, image, 0, 0);
                cairo_paint(cr_);
                cairo_restore(cr_);
            }
            y_ += height * scale + 4;
        }
        cairo_surface_destroy(image);
        // The caption is centred as a block by its laid-out width; its lines are still
        // left-aligned among themselves.
        Flow(text.get(), kMargin + std::max(0.0, (kTextWidth - Width(text.get())) / 2));
        y_ += 10;
    }

    void Table(const std::vector<std::vector<std::string>>& rows) {
        // The longest row sets the number of columns; shorter rows are filled up with empty cells
        // when drawn.
        size_t columns = 0;
        for (const auto& row : rows) columns = std::max(columns, row.size());
        if (columns == 0) return;
        constexpr double pad = 3;
        std::vector<double> natural(columns, 8);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                LayoutPointer cell = Make(Style::kTable, CellMarkup(rows[r][c], r == 0), 0);
                // A column's natural width is its widest unwrapped cell plus padding. The extra
                // point gives slack, since Make cuts the width down to whole Pango units.
                natural[c] = std::max(natural[c], Width(cell.get()) + 2 * pad + 1);
            }
        double total = 0;
        for (double w : natural) total += w;
        std::vector<double> widths = natural;
        if (total > kTextWidth) {
            // Narrow columns keep their width; the wide ones share the rest.
            const double fair = kTextWidth / static_cast<double>(columns);
            // Example with natural widths 60, 300 and 400: their 760 exceed 471.28, and the fair
            // share is 157.09. The first column keeps 60; the others share 411.28 in proportion
            // and become 176.26 and 235.02. The division is sound because a total above the text
            // width means at least one column exceeds the fair share, so wide is not 0.
            double fixed = 0, wide = 0;
            for (double w : natural) (w <= fair ? fixed : wide) += w;
            for (double& w : widths)
                if (w > fair) w = (kTextWidth - fixed) * w / wide;
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            std::vector<LayoutPointer> cells;
            double height = 0;
            for (size_t c = 0; c < columns; ++c) {
                // Laid out again at the final column width, because wrapping decides the height of
                // the row.
                cells.push_back(Make(Style::kTable, CellMarkup(c < rows[r].size() ? rows[r][c] : "", r == 0),
                                     widths[c] - 2 * pad));
                height = std::max(height, Height(cells.back().get()));
            }
            height += 2 * pad;
            // A row is not split: if it does not fit, it moves to the next page as a whole. The
            // header row is not repeated there.
            if (y_ + height > kBottom) NewPage();
            if (cr_) {
                double x = kMargin;
                for (size_t c = 0; c < columns; ++c) {
                    if (r == 0) {
                        cairo_set_source_rgb(cr_, 0.89, 0.89, 0.89);
                        cairo_rectangle(cr_, x, y_, widths[c], height);
                        cairo_fill(cr_);
                        // The border and the text that follow use the current colour, so the
                        // header's grey must be replaced first.
                        cairo_set_source_rgb(cr_, 0, 0, 0);
                    }
                    cairo_set_line_width(cr_, 0.5);
                    cairo_rectangle(cr_, x, y_, widths[c], height);
                    cairo_stroke(cr_);
                    DrawAt(cells[c].get(), x + pad, y_ + pad);
                    x += widths[c];
                }
            }
            y_ += height;
        }
        y_ += 8;
    }

    void Blocks(const std::vector<Block>& blocks) {
        for (const Block& block : blocks) {
            switch (block.kind) {
            case Block::kHeading: HeadingBlock(block.level, block.text, block.anchor); break;
            case Block::kParagraph: Paragraph(block.text); break;
            case Block::kList: List(block.items, block.ordered, 0); break;
            case Block::kCode: Code(block.text); break;
            case Block::kTable: Table(block.rows); break;
            case Block::kPicture: Picture(block.picture, block.text); break;
            }
        }
    }

    // The single source of these names. Headings define them, and contents lines and links refer
    // to them, so all must be built here.
    static std::string DestinationName(size_t heading) { return "h" + std::to_string(heading); }

    // A contents line: the heading's text, indented by its level, and its
    // page number at the right margin, the whole line a link to the heading.
    void ContentsLine(const Heading& heading, int page, size_t index) {
        // Level 0 starts at the margin, level 1 at 10 points, level 2 at 24, level 3 at 38. The 40
        // points taken off the width below keep room for the page number.
        const double indent = 14.0 * std::max(0, heading.level - 1) + (heading.level == 0 ? 0 : 10);
        const std::string text = heading.level == 0 ? "<b>" + MarkupEscape(heading.text) + "</b>" : MarkupEscape(heading.text);
        LayoutPointer line = Make(Style::kContents, text, kTextWidth - indent - 40);
        // Cuts a long heading short with an ellipsis instead of wrapping it, so an entry keeps to
        // one line beside its page number.
        pango_layout_set_ellipsize(line.get(), PANGO_ELLIPSIZE_END);
        LayoutPointer number = Make(Style::kContents, std::to_string(page), 0, true);
        // The height comes from the heading's text alone, not from the number. That is why the
        // contents can be measured before the final page numbers are known.
        const double height = Height(line.get());
        if (y_ + height > kBottom) NewPage();
        if (heading.level == 0) y_ += 4;
        if (cr_) {
            const std::string attributes = "dest='" + DestinationName(index) + "'";
            cairo_tag_begin(cr_, CAIRO_TAG_LINK, attributes.c_str());
            DrawAt(line.get(), kMargin + indent, y_);
            DrawAt(number.get(), kMargin + kTextWidth - Width(number.get()), y_);
            cairo_tag_end(cr_, CAIRO_TAG_LINK);
        }
        y_ += height + 1.5;
    }

    void Title(const std::string& title, const std::string& subtitle) {
        // Sets the position outright, about 253 points down, so it belongs on a freshly opened
        // page.
        y_ = kPageHeight * 0.3;
        LayoutPointer big = Make(Style::kTitle, MarkupEscape(title), kTextWidth);
        Flow(big.get(), kMargin);
        y_ += 14;
        if (!subtitle.empty()) {
            LayoutPointer small = Make(Style::kSubtitle, MarkupEscape(subtitle), kTextWidth);
            Flow(small.get(), kMargin);
        }
    }

private:
    // The link attributes of a target written in the current source: a
    // place of this document, or an address of the web; empty for a page
    // the document does not hold.
    std::string LinkAttributes(const std::string& target) const {
        // Web addresses are recognised first and need no destinations. The value stands between
        // single quotes in cairo's attribute string, so quotes inside it are escaped.
        if (target.find("://") != std::string::npos) {
            std::string quoted;
            for (char c : target) quoted += c == '\'' ? std::string("\\'") : std::string(1, c);
            return "uri='" + quoted + "'";
        }
        if (!targets_) return "";
        const size_t hash = target.find('#');
        const std::string file = target.substr(0, hash);
        // Builds the key under which HeadingBlock recorded the place. In
        // "reference/commands/ls.md" the target "#syntax" becomes
        // "reference/commands/ls.md#syntax"; a target without '#' gives the bare path and so leads
        // to that source's first heading.
        std::string key = file.empty() ? source_ : NormalPath(FolderOf(source_) + file);
        if (hash != std::string::npos) key += target.substr(hash);
        const auto found = targets_->find(key);
        if (found == targets_->end()) return "";
        return "dest='" + DestinationName(found->second.heading) + "'";
    }

    // Marks the part of each link that the line holds as a link area.
    void MarkLinks(PangoLayoutLine* line, const std::vector<LinkSpan>& links, double x, double height) {
        // Pango's line indexes are bytes in the layout's text, the same measure as LinkSpan, so
        // the two ranges can be intersected directly.
        const int lineStart = line->start_index;
        const int lineEnd = line->start_index + line->length;
        for (const LinkSpan& link : links) {
            const int start = std::max(link.start, lineStart);
            const int end = std::min(link.end, lineEnd);
            if (start >= end) continue;
            const std::string attributes = LinkAttributes(link.target);
            // No destination was found, so the text keeps its link colour but gets no area.
            if (attributes.empty()) continue;
            int x0 = 0, x1 = 0;
            pango_layout_line_index_to_x(line, start, 0, &x0);
            pango_layout_line_index_to_x(line, end, 0, &x1);
            char rect[96];
            // The rectangle is spelled out because the text is drawn outside the tag, after this
            // method returns.
            std::snprintf(rect, sizeof rect, " rect=[%.1f %.1f %.1f %.1f]", x + static_cast<double>(x0) / PANGO_SCALE,
                          y_, static_cast<double>(x1 - x0) / PANGO_SCALE, height);
            cairo_tag_begin(cr_, CAIRO_TAG_LINK, (attributes + rect).c_str());
            cairo_tag_end(cr_, CAIRO_TAG_LINK);
        }
    }

    std::string CellMarkup(const std::string& text, bool header) const {
        return header ? "<b>" + Markup(text) + "</b>" : Markup(text);
    }

    void DrawFooter() {
        // Page 1 is the title page and carries no footer. Callers check cr_ first, as this method
        // draws without testing it.
        if (page_ <= 1) return;
        LayoutPointer footer = Make(Style::kFooter, footer_ + "    " + std::to_string(page_), 0, true);
        const double width = Width(footer.get());
        cairo_move_to(cr_, kMargin + kTextWidth - width, kFooterBaseline - 8);
        pango_cairo_show_layout(cr_, footer.get());
    }

    // Borrowed, like cr_ and targets_: the caller keeps them alive as long as the layouter is in
    // use.
    PangoContext* context_;
    // Null in a layouter that measures.
    cairo_t* cr_;
    std::string footer_;
    const Destinations* targets_;
    std::string source_;
    std::string sourceFolder_;
    Destinations anchors_;
    int page_ = 0;
    double y_ = kTop;
    std::vector<Heading> headings_;
};

// Both runs go through this function, so anything that affects placement must depend on the
// document and the layouter's position, not on whether it is drawing.
void Body(Layouter& layouter, const PdfDocument& document) {
    bool any = false;
    for (const PdfPart& part : document.parts) {
        if (!part.heading.empty()) {
            // Tested first so that a part at the very start does not leave an empty page before
            // it.
            if (!layouter.AtTop()) layouter.NewPage();
            layouter.HeadingBlock(0, part.heading);
            if (part.pages.empty()) layouter.Paragraph("This part has no entries yet.");
        }
        for (const Page* page : part.pages) {
            // After a part's heading the position is no longer at the top, so with pagePerSource
            // the heading stands on a page of its own and the first source follows on the next.
            if (part.pagePerSource && !layouter.AtTop()) layouter.NewPage();
            layouter.StartSource(page->path);
            layouter.Blocks(page->blocks);
            any = true;
        }
    }
    if (!any && document.parts.size() <= 1) layouter.Paragraph("This document has no chapters yet.");
}

// Keeps each heading's place in the full list, since destinations are numbered by it. With depth
// 1, headings of levels 0, 1, 2, 1 give the places 0, 1 and 3.
std::vector<std::pair<Heading, size_t>> ContentsEntries(const std::vector<Heading>& headings, int depth) {
    std::vector<std::pair<Heading, size_t>> entries;
    for (size_t index = 0; index < headings.size(); ++index)
        if (headings[index].level <= depth) entries.emplace_back(headings[index], index);
    return entries;
}

// The entries are the body's headings (by their place among them) that the
// contents show.
void Contents(Layouter& layouter, const std::vector<std::pair<Heading, size_t>>& entries, int pageOffset) {
    layouter.HeadingBlock(1, "Contents", "", false);
    for (const auto& [entry, index] : entries) layouter.ContentsLine(entry, entry.page + pageOffset, index);
}

}  // namespace

// On failure returns false and writes the reason to *error, which must then point to a string; on
// success *error is left untouched.
bool WritePdf(const PdfDocument& document, const std::string& path, std::string* error) {
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting is switched off so that glyph widths are not rounded to a pixel grid; both runs
    // share this context and therefore break lines alike.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);

    // The first run only measures: where every heading falls, and how many
    // pages the contents list takes.
    Layouter measure(context, nullptr, document.title);
    // Needed for measuring too: pictures take up space, and without them later headings would be
    // recorded too early.
    measure.SetSourceFolder(document.sourceFolder);
    measure.NewPage();
    Body(measure, document);
    const auto entries = ContentsEntries(measure.Headings(), document.contentsDepth);
    Layouter contentsMeasure(context, nullptr, document.title);
    contentsMeasure.NewPage();
    Contents(contentsMeasure, entries, 0);
    // One title page plus the contents pages come before the body. If the contents take 2 pages,
    // the offset is 3 and the body's page 1 is page 4 of the file.
    const int offset = 1 + contentsMeasure.Page();

    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, document.title.c_str());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Ostrel");
        cairo_t* cr = cairo_create(surface);
        // Takes a pointer to the measuring run's anchors, so links to headings further on can be
        // resolved while drawing. measure must outlive draw.
        Layouter draw(context, cr, document.title, &measure.Anchors());
        draw.SetSourceFolder(document.sourceFolder);
        draw.NewPage();
        draw.Title(document.title, document.subtitle);
        draw.NewPage();
        Contents(draw, entries, offset);
        // The body was measured from the top of a fresh page, so it must start on one here for the
        // page numbers to hold.
        draw.NewPage();
        Body(draw, document);
        draw.Finish();
        // The outline: the parts, chapters and sections as bookmarks.
        int parents[4] = {CAIRO_PDF_OUTLINE_ROOT, CAIRO_PDF_OUTLINE_ROOT, CAIRO_PDF_OUTLINE_ROOT,
                          CAIRO_PDF_OUTLINE_ROOT};
        // Uses the drawing run's headings, whose page numbers already count the title and contents
        // pages, so no offset is added.
        for (const Heading& heading : draw.Headings()) {
            if (heading.level > 2) continue;
            char attributes[96];
            std::snprintf(attributes, sizeof attributes, "page=%d pos=[%.1f %.1f]", heading.page, kMargin, heading.y);
            const int id = cairo_pdf_surface_add_outline(surface, parents[heading.level], heading.text.c_str(),
                                                         attributes, static_cast<cairo_pdf_outline_flags_t>(0));
            // Each deeper level now hangs below this entry, replacing what an earlier branch left
            // there. For levels 0, 1, 2, 1 the second chapter goes under the part, not under the
            // section; a section directly after a part goes under the part.
            for (int level = heading.level + 1; level < 4; ++level) parents[level] = id;
        }
        cairo_destroy(cr);
        // Finishing writes out what is still pending, so the status is read again afterwards to
        // catch errors that arise only then.
        cairo_surface_finish(surface);
        ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    }
    // Has to come before the surface is destroyed, since the message is taken from its status.
    if (!ok) *error = "cannot write " + path + ": " + cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    g_object_unref(context);
    g_object_unref(fontMap);
    return ok;
}

}  // namespace docs
