// Writes the help topics: the sources as HTML pages that the help viewer (a
// plain rich-text browser) and any web browser show alike.
#include "tools/docs/help_site.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace docs {

namespace fs = std::filesystem;

namespace {

// Makes text fit for both element content and attributes in double quotes; the single quote is
// left alone, so attributes here must use double quotes. Working byte by byte does no harm to
// UTF-8, since the four replaced characters are ASCII.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Keeps the trailing slash, so a file name can be appended directly: "reference/commands/ls.md"
// gives "reference/commands/", and "index.md" gives "". A path that already ends in a slash comes
// back unchanged, so climbing to the parent needs the slash cut off first.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Maps a source path to its output path: "reference/commands/" to "reference/commands/index.html",
// "" to "index.html", "whatsnew.md" to "whatsnew.html". Other names, such as pictures, pass
// through, which lets ResolveLink serve links and pictures alike.
std::string HtmlPathOf(const std::string& source) {
    if (EndsWith(source, "/") || source.empty()) return source + "index.html";
    if (EndsWith(source, ".md")) return source.substr(0, source.size() - 3) + ".html";
    return source;
}

// A relative address from a page at outputPath to a path below the help folder.
std::string FromPage(const std::string& outputPath, const std::string& target) {
    // The folders the two share are left out.
    size_t shared = 0;
    // The shared part moves only at a slash, so folders that merely begin alike are not merged.
    // From "reference/commands/ls.html" to "reference/objects/index.html" the shared part is
    // "reference/"; one slash remains in the page's path, giving "../objects/index.html".
    for (size_t at = 0; at < outputPath.size() && at < target.size() && outputPath[at] == target[at]; ++at)
        if (outputPath[at] == '/') shared = at + 1;
    std::string relative;
    for (size_t at = shared; at < outputPath.size(); ++at)
        if (outputPath[at] == '/') relative += "../";
    return relative + target.substr(shared);
}

// Command pages are entries of their own; their sections (syntax, options,
// examples) are not topics of the tree.
bool SectionsAreTopics(const Page& page) { return page.path.rfind("reference/commands/", 0) != 0; }

// Only level 2 headings become nodes. The link uses the anchor ParsePage stored, the same one
// HtmlWriter writes as the heading's id, so the two must stay in step.
std::vector<NavigationNode> SectionNodes(const Page& page) {
    std::vector<NavigationNode> nodes;
    if (!SectionsAreTopics(page)) return nodes;
    for (const Block& block : page.blocks)
        if (block.kind == Block::kHeading && block.level == 2)
            nodes.push_back(NavigationNode{PlainText(block.text), HtmlPathOf(page.path) + "#" + block.anchor, {}});
    return nodes;
}

NavigationNode PageNode(const Page& page) {
    return NavigationNode{page.title, HtmlPathOf(page.path), SectionNodes(page)};
}

// The topic page that stands for a source folder or file, if any.
const TopicPage* TopicOfSource(const std::string& source) {
    // Compares the whole string, so a folder must be given with its trailing slash. The pointer
    // leads into the static table and stays valid.
    for (const TopicPage& topic : TopicPages())
        if (source == topic.source) return &topic;
    return nullptr;
}

std::string TopicPath(const TopicPage& topic) { return std::string(topic.context) + "/" + topic.topic + ".html"; }

// A source folder's node: its pages, leading to its topic page or its own index.
NavigationNode FolderNode(const SourceTree& tree, const std::string& folder, const std::string& title,
                          std::set<std::string>& placed) {
    // Records the pages it lists in placed, so that NavigationTree does not add them a second
    // time. InFolder leaves out subfolders, so their pages stay unplaced here and get a folder
    // node of their own unless the index names them.
    NavigationNode node;
    node.title = title;
    const TopicPage* topic = TopicOfSource(folder);
    node.href = topic ? TopicPath(*topic) : HtmlPathOf(folder);
    for (const Page* page : tree.InFolder(folder)) {
        node.children.push_back(PageNode(*page));
        placed.insert(page->path);
    }
    return node;
}

// Builds the node of one index list item from its first link. An item without a link keeps its
// plain text as title and an empty href, which makes it a heading for its children.
NavigationNode NodeOfItem(const SourceTree& tree, const ListItem& item, std::set<std::string>& placed) {
    NavigationNode node;
    node.title = PlainText(item.text);
    for (const Span& span : ParseInline(item.text)) {
        if (span.kind != Span::kLink) continue;
        // No source folder is put in front, because the items come from "index.md" at the top of
        // the documentation folder. NormalPath keeps a trailing slash, which the next test relies
        // on.
        const std::string target = NormalPath(span.target);
        if (EndsWith(target, "/")) {
            // The node is replaced whole, so the link's text becomes the title and the folder's
            // pages become the first children.
            node = FolderNode(tree, target, span.text, placed);
        } else if (const Page* page = tree.Find(target)) {
            node = PageNode(*page);
            node.title = span.text;
            placed.insert(page->path);
        } else if (const TopicPage* topic = TopicOfSource(target)) {
            // A reference not written yet: its topic page says so.
            node.title = span.text;
            node.href = TopicPath(*topic);
        } else {
            // The target is neither a folder, a source nor a topic: the entry stays visible as
            // text without a link.
            node.title = span.text;
        }
        // Later links in the same item are ignored.
        break;
    }
    // Nested items are added after the children that came from a folder or from a page's sections.
    for (const ListItem& child : item.children) node.children.push_back(NodeOfItem(tree, child, placed));
    return node;
}

// One line a node, its children after it in a row.
void WriteRowList(std::ostringstream& out, const std::vector<NavigationNode>& nodes, const std::string& outputPath) {
    // Hrefs are stored relative to the help folder and made relative to the showing page only
    // here, so the same nodes can be written into pages at different depths.
    auto link = [&](const NavigationNode& node) {
        if (node.href.empty()) return Escape(node.title);
        return "<a href=\"" + Escape(FromPage(outputPath, node.href)) + "\">" + Escape(node.title) + "</a>";
    };
    out << "<ul>\n";
    for (const NavigationNode& node : nodes) {
        out << "<li>" << link(node);
        // Only direct children are shown; anything deeper is left to navigation.txt. A node T with
        // children A and B reads "T: A · B".
        for (size_t i = 0; i < node.children.size(); ++i) out << (i == 0 ? ": " : " &middot; ") << link(node.children[i]);
        out << "</li>\n";
    }
    out << "</ul>\n";
}

// Writes a parent before its children, so a reader can rebuild the tree from the depth numbers
// alone. A node at depth 0 with one child gives a line starting with 0, then one starting with 1.
void WriteNodeLines(std::ostringstream& out, const std::vector<NavigationNode>& nodes, int depth) {
    for (const NavigationNode& node : nodes) {
        std::string title = node.title;
        // The tab separates the three fields, so one inside a title would shift the href out of
        // its place.
        std::replace(title.begin(), title.end(), '\t', ' ');
        out << depth << '\t' << title << '\t' << node.href << '\n';
        WriteNodeLines(out, node.children, depth + 1);
    }
}

// Holds two paths because links are written relative to the source but must work from the output
// page. The two lie in different folders when a source is shown as a topic page, as "whatsnew.md"
// is at "starting/wnewpage_rtf.html".
class HtmlWriter {
public:
    HtmlWriter(const std::string& fromSource, const std::string& outputPath)
        : fromSource_(fromSource), outputPath_(outputPath) {}

    // ParseInline has already taken out the markup and backslashes, so the span text is plain and
    // must be escaped here, once.
    std::string Inline(const std::string& text) const {
        std::string out;
        for (const Span& span : ParseInline(text)) {
            switch (span.kind) {
            case Span::kText: out += Escape(span.text); break;
            case Span::kCode: out += "<code>" + Escape(span.text) + "</code>"; break;
            case Span::kEmphasis: out += "<em>" + Escape(span.text) + "</em>"; break;
            case Span::kStrong: out += "<strong>" + Escape(span.text) + "</strong>"; break;
            case Span::kLink:
                out += "<a href=\"" + Escape(ResolveLink(span.target, fromSource_, outputPath_)) + "\">" +
                       Escape(span.text) + "</a>";
                break;
            }
        }
        return out;
    }

    // A nested list is written before its parent's closing li tag, so that it belongs to that
    // item.
    void List(std::ostringstream& out, const std::vector<ListItem>& items, bool ordered) const {
        out << (ordered ? "<ol>\n" : "<ul>\n");
        for (const ListItem& item : items) {
            out << "<li>" << Inline(item.text);
            if (!item.children.empty()) List(out, item.children, item.orderedChildren);
            out << "</li>\n";
        }
        out << (ordered ? "</ol>\n" : "</ul>\n");
    }

    void Blocks(std::ostringstream& out, const std::vector<Block>& blocks) const {
        for (const Block& block : blocks) {
            switch (block.kind) {
            case Block::kHeading:
                // The anchor is written both as an id and as a named element, so a browser that
                // knows only one of the forms still finds the section.
                out << "<h" << block.level << " id=\"" << Escape(block.anchor) << "\"><a name=\""
                    << Escape(block.anchor) << "\"></a>" << Inline(block.text) << "</h" << block.level << ">\n";
                break;
            case Block::kParagraph: out << "<p>" << Inline(block.text) << "</p>\n"; break;
            case Block::kList: List(out, block.items, block.ordered); break;
            case Block::kCode:
                // Newlines at the end are cut to avoid empty lines in the box. For text of
                // newlines only, find_last_not_of gives npos, and adding 1 wraps to 0, so the
                // result is empty.
                out << "<pre class=\"" << (block.language == "prg" ? "program" : "text") << "\">"
                    << Escape(block.text.substr(0, block.text.find_last_not_of('\n') + 1)) << "</pre>\n";
                break;
            case Block::kPicture:
                // The address is right only because WriteHelpFiles copies the picture to the same
                // relative place below the help folder.
                out << "<p class=\"picture\"><img src=\"" << Escape(ResolveLink(block.picture, fromSource_, outputPath_))
                    << "\" alt=\"" << Escape(PlainText(block.text)) << "\"><br>\n<small>" << Inline(block.text)
                    << "</small></p>\n";
                break;
            case Block::kTable:
                out << "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n";
                // The first row is the header; ParsePage has already dropped the separator row.
                for (size_t row = 0; row < block.rows.size(); ++row) {
                    out << "<tr>";
                    for (const std::string& cell : block.rows[row])
                        out << (row == 0 ? "<th>" : "<td>") << Inline(cell) << (row == 0 ? "</th>" : "</td>");
                    out << "</tr>\n";
                }
                out << "</table>\n";
                break;
            }
        }
    }

private:
    std::string fromSource_;
    std::string outputPath_;
};

// Wraps a body in the common page frame. The title is escaped here, but the body goes in as it is
// and must already be HTML. The Contents link depends on the depth: from
// "reference/commands/ls.html" it is "../../index.html".
std::string Document(const std::string& title, const std::string& outputPath, const std::string& body) {
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << Escape(title)
        << "</title>\n<style>\n"
           "body { font-family: sans-serif; margin: 1em 2em; }\n"
           "pre { background-color: #f2f2f2; padding: 6px; font-family: monospace; }\n"
           "pre.program { background-color: #eef3f8; }\n"
           "code { font-family: monospace; }\n"
           "th { background-color: #e4e4e4; text-align: left; }\n"
           "p.contents { font-size: small; }\n"
           "</style>\n</head>\n<body>\n<p class=\"contents\"><a href=\""
        << Escape(FromPage(outputPath, "index.html")) << "\">Contents</a></p>\n"
        << body << "</body>\n</html>\n";
    return out.str();
}

// Creates missing folders first. A failure there is not reported by itself; it shows when the file
// cannot be opened. Binary mode keeps the line ends the same on every platform.
bool WriteFile(const fs::path& path, const std::string& text, std::string* error) {
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Closing before the test flushes the buffer, so a write that fails only at that point is
    // caught too.
    file.close();
    if (!file) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// A page that leads to the entries of a folder: each source with, where
// they are topics, its sections.
std::string FolderBody(const SourceTree& tree, const std::string& folder, const std::string& title,
                       const std::string& intro, const std::string& outputPath) {
    // Serves both topic pages and folder index pages, so outputPath comes from the caller: the
    // links must fit the place where the page is written, which need not be the folder itself.
    std::ostringstream out;
    out << "<h1>" << Escape(title) << "</h1>\n";
    if (!intro.empty()) out << "<p>" << Escape(intro) << "</p>\n";
    std::vector<NavigationNode> nodes;
    for (const Page* page : tree.InFolder(folder)) nodes.push_back(PageNode(*page));
    if (nodes.empty()) {
        out << "<p>This part of the help has no entries yet.</p>\n";
        return out.str();
    }
    WriteRowList(out, nodes, outputPath);
    return out.str();
}

// The line of the first byte that is not UTF-8, 0 when the text is.
int FirstLineNotUtf8(const std::string& text) {
    // Steps from one sequence to the next, taking the length from the lead byte and checking that
    // the following bytes have the form 10xxxxxx. A Latin-1 0xE9 before a blank claims three
    // bytes, but the blank is no continuation byte, so its line is returned.
    int line = 1;
    for (size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        if (lead == '\n') ++line;
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // Length 0 means a byte that cannot start a sequence; the second test catches one cut off
        // by the end of the text, before the loop below would read past it.
        if (length == 0 || at + length > text.size()) return line;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return line;
        at += length;
    }
    return 0;
}

}  // namespace

// The pointer leads into pages, so it holds only while the tree lives and no page is added or
// removed.
const Page* SourceTree::Find(const std::string& path) const {
    for (const Page& page : pages)
        if (page.path == path) return &page;
    return nullptr;
}

// Compares the complete folder, so pages in subfolders are left out; "" gives the pages at the
// top. The order is that of pages, and the pointers are bound to the tree as in Find.
std::vector<const Page*> SourceTree::InFolder(const std::string& folder) const {
    std::vector<const Page*> found;
    for (const Page& page : pages)
        if (FolderOf(page.path) == folder) found.push_back(&page);
    return found;
}

// For "reference/objects/equation.md" it looks into "reference/objects/equation/" and puts those
// pages right after it, recursively. A subfolder without a page of the same name beside it is not
// visited.
std::vector<const Page*> SourceTree::InFolderWithEntries(const std::string& folder) const {
    std::vector<const Page*> found;
    for (const Page* page : InFolder(folder)) {
        found.push_back(page);
        if (!EndsWith(page->path, ".md")) continue;
        const std::string entries = page->path.substr(0, page->path.size() - 3) + "/";
        for (const Page* entry : InFolderWithEntries(entries)) found.push_back(entry);
    }
    return found;
}

// Fills the tree page by page, so after a failure it may hold the pages read so far and should not
// be used.
bool ReadSources(const std::string& folder, SourceTree* tree, std::string* error) {
    std::error_code code;
    if (!fs::is_directory(folder, code)) {
        *error = "no documentation folder " + folder;
        return false;
    }
    tree->folder = folder;
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(folder, code); it != fs::recursive_directory_iterator();
         it.increment(code)) {
        if (code) break;
        if (it->is_regular_file() && it->path().extension() == ".md")
            paths.push_back(fs::relative(it->path(), folder).generic_string());
    }
    // Directory iteration has no defined order. Sorting makes the output the same on each machine
    // and gives InFolder its order.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        std::ifstream file(fs::path(folder) / path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        // An empty source passes: inserting nothing marks the string stream as failed, not the
        // file. A file that could not be opened has failed already and is reported.
        if (!file) {
            *error = "cannot read " + path;
            return false;
        }
        // The pages and documents are UTF-8: another encoding would show
        // as garbage, or not at all.
        if (const int line = FirstLineNotUtf8(text.str())) {
            *error = path + ":" + std::to_string(line) + ": not UTF-8 text";
            return false;
        }
        tree->pages.push_back(ParsePage(path, text.str()));
    }
    return true;
}

// A source ending in a slash gets a page listing its entries, with the intro above them. A single
// source is shown whole and its intro is not used, hence the empty strings.
const std::vector<TopicPage>& TopicPages() {
    static const std::vector<TopicPage> topics = {
        {"reference", "objects_rtf", "Object Reference", "reference/objects/",
         "Each object type: how it is declared, its views, its procedures and its data members."},
        {"reference", "commands_rtf", "Basic Command Reference", "reference/commands/",
         "Every command keyword, with its syntax, options, what it does and an example."},
        {"user", "function_rtf", "Function Reference", "reference/functions/",
         "The @-functions, operators and series functions, by area."},
        {"reference", "matrix_rtf", "Matrix Reference", "reference/matrix.md", ""},
        {"reference", "program_rtf", "Programming Reference", "reference/programming.md", ""},
        {"starting", "wnewpage_rtf", "What's New in Ostrel 6", "whatsnew.md", ""},
    };
    return topics;
}

// Keeps a stack of parts, from which ".." takes the last: "guide/i/../ii/./a.md" gives
// "guide/ii/a.md". At the top ".." has no effect, so the result does not climb out of the folder:
// "../../x" gives "x".
std::string NormalPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(path);
    while (std::getline(stream, part, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    // Splitting loses the trailing slash, which is what marks a folder for HtmlPathOf and
    // NodeOfItem, so it is put back.
    if (!path.empty() && path.back() == '/' && !out.empty()) out += '/';
    return out;
}

std::string ResolveLink(const std::string& target, const std::string& fromSource, const std::string& outputPath) {
    // An anchor of the same source: the page that shows the source holds it.
    if (target.empty() || target[0] == '#') return target;
    if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) return target;
    // The anchor is cut off so that the ".md" ending can be seen, then put back. In
    // "reference/commands/ls.md", shown at "reference/commands/ls.html", the target
    // "../objects/equation.md#views" becomes "reference/objects/equation.html#views" and then
    // "../objects/equation.html#views".
    const size_t hash = target.find('#');
    const std::string file = target.substr(0, hash);
    const std::string anchor = hash == std::string::npos ? "" : target.substr(hash);
    return FromPage(outputPath, HtmlPathOf(NormalPath(FolderOf(fromSource) + file)) + anchor);
}

// Links are resolved from page.path, not from outputPath, so the same page can be rendered at its
// own place and again as a topic page.
std::string RenderHtml(const Page& page, const std::string& outputPath) {
    std::ostringstream body;
    HtmlWriter(page.path, outputPath).Blocks(body, page.blocks);
    return Document(page.title, outputPath, body.str());
}

// The set placed starts with "index.md", because that source is the contents page itself and not
// an entry. NodeOfItem adds each page it links, and what is still missing afterwards is appended.
std::vector<NavigationNode> NavigationTree(const SourceTree& tree) {
    std::vector<NavigationNode> nodes;
    std::set<std::string> placed{"index.md"};
    if (const Page* index = tree.Find("index.md"))
        for (const Block& block : index->blocks)
            if (block.kind == Block::kList)
                for (const ListItem& item : block.items) nodes.push_back(NodeOfItem(tree, item, placed));
    // What the index leaves out follows, a node for each folder.
    std::vector<std::string> folders;
    for (const Page& page : tree.pages) {
        if (placed.count(page.path)) continue;
        const std::string folder = FolderOf(page.path);
        // The linear search keeps the folders in the order their first page appears, which a set
        // would not promise.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const std::string& folder : folders) {
        // Leftover pages at the top have no folder to stand under, so each becomes a node of its
        // own.
        if (folder.empty()) {
            for (const Page* page : tree.InFolder(folder))
                if (!placed.count(page->path)) nodes.push_back(PageNode(*page));
            continue;
        }
        // The title is the folder's path without its slash. Only pages not yet placed become
        // children, though the linked index page lists the whole folder.
        NavigationNode node{folder.substr(0, folder.size() - 1), HtmlPathOf(folder), {}};
        for (const Page* page : tree.InFolder(folder))
            if (!placed.count(page->path)) node.children.push_back(PageNode(*page));
        nodes.push_back(node);
    }
    return nodes;
}

// The order of the steps matters: later ones may overwrite pages of earlier ones, and the
// navigation must be built before index.html and navigation.txt. The first failure ends the run
// and leaves the folder partly written.
bool WriteHelpFiles(const SourceTree& tree, const std::string& helpFolder, std::string* error) {
    std::error_code code;
    // Pages of sources that were renamed or deleted would otherwise remain.
    fs::remove_all(helpFolder, code);
    const fs::path root(helpFolder);
    std::set<std::string> folders;
    for (const Page& page : tree.pages) {
        // The index is written near the end, with its lists replaced by the navigation.
        if (page.path == "index.md") continue;
        const std::string output = HtmlPathOf(page.path);
        if (!WriteFile(root / output, RenderHtml(page, output), error)) return false;
        for (const Block& block : page.blocks) {
            if (block.kind != Block::kPicture) continue;
            // The same path serves below the source folder and below the help folder, which is
            // what keeps the picture addresses in the pages valid.
            const std::string picture = NormalPath(FolderOf(page.path) + block.picture);
            std::error_code copied;
            fs::create_directories((root / picture).parent_path(), copied);
            fs::copy_file(fs::path(tree.folder) / picture, root / picture, fs::copy_options::overwrite_existing,
                          copied);
            if (copied) {
                *error = page.path + ": no picture " + block.picture + " (" + copied.message() + ")";
                return false;
            }
        }
        // Collects the page's folder and those above it: "reference/objects/equation/",
        // "reference/objects/", "reference/". Without cutting the slash, FolderOf would return the
        // same folder and the loop would not end.
        for (std::string folder = FolderOf(page.path); !folder.empty();
             folder = FolderOf(folder.substr(0, folder.size() - 1)))
            folders.insert(folder);
    }
    for (const TopicPage& topic : TopicPages()) {
        const std::string output = TopicPath(topic);
        std::string html;
        if (EndsWith(topic.source, "/")) {
            html = Document(topic.title, output, FolderBody(tree, topic.source, topic.title, topic.intro, output));
        } else if (const Page* page = tree.Find(topic.source)) {
            // The source then exists twice, for example at "reference/matrix.html" for links and
            // at "reference/matrix_rtf.html" for the Help menu.
            html = RenderHtml(*page, output);
        } else {
            html = Document(topic.title, output,
                            "<h1>" + Escape(topic.title) + "</h1>\n<p>This part of the help has no entries yet.</p>\n");
        }
        if (!WriteFile(root / output, html, error)) return false;
    }
    // Gives each folder with sources an index page titled by its path, so that links to a folder
    // work even when the navigation does not lead there.
    for (const std::string& folder : folders) {
        const std::string output = HtmlPathOf(folder);
        const std::string title = folder.substr(0, folder.size() - 1);
        if (!WriteFile(root / output, Document(title, output, FolderBody(tree, folder, title, "", output)), error))
            return false;
    }
    const std::vector<NavigationNode> nodes = NavigationTree(tree);
    // A folder the navigation leads to has its page, under the title the
    // navigation gives it, even while it is empty.
    std::vector<const NavigationNode*> pending;
    for (const NavigationNode& node : nodes) pending.push_back(&node);
    // Walks all nodes with a stack of pointers into nodes, which must therefore not change during
    // the loop. The visiting order plays no part in the result.
    while (!pending.empty()) {
        const NavigationNode* node = pending.back();
        pending.pop_back();
        // The leading slash in the ending leaves out the top "index.html". Topic pages end in
        // another name and keep what was written for them.
        if (EndsWith(node->href, "/index.html")) {
            const std::string folder = node->href.substr(0, node->href.size() - std::string("index.html").size());
            if (!WriteFile(root / node->href,
                           Document(node->title, node->href, FolderBody(tree, folder, node->title, "", node->href)),
                           error))
                return false;
        }
        for (const NavigationNode& child : node->children) pending.push_back(&child);
    }
    std::ostringstream body;
    const Page* index = tree.Find("index.md");
    if (index) {
        HtmlWriter writer("index.md", "index.html");
        // The lists are left out because the navigation rows below show the same entries,
        // completed with those the index does not name.
        std::vector<Block> intro;
        for (const Block& block : index->blocks)
            if (block.kind != Block::kList) intro.push_back(block);
        writer.Blocks(body, intro);
    } else {
        body << "<h1>Ostrel Help</h1>\n";
    }
    // The tree beside the page holds every topic; the page names the parts
    // and what each holds.
    WriteRowList(body, nodes, "index.html");
    if (!WriteFile(root / "index.html", Document(index ? index->title : "Ostrel Help", "index.html", body.str()),
                   error))
        return false;
    std::ostringstream lines;
    WriteNodeLines(lines, nodes, 0);
    return WriteFile(root / "navigation.txt", lines.str(), error);
}

}  // namespace docs
