// The help topics made from the documentation sources: one HTML page per
// source, the topic page of each context the Help menu asks for, a page per
// folder, and the navigation (its page and the tree the help viewer reads).
#pragma once

#include <string>
#include <vector>

#include "tools/docs/markdown.h"

namespace docs {

// Every source below the documentation folder, sorted by path.
struct SourceTree {
    // The documentation folder the sources were read from.
    std::string folder;
    std::vector<Page> pages;
    // The page of a source path, null when there is none.
    const Page* Find(const std::string& path) const;
    // The pages directly inside a folder ("reference/commands/"), by path.
    std::vector<const Page*> InFolder(const std::string& folder) const;
    // The pages of a folder, each followed by those of the folder named as
    // it (objects/equation.md, then objects/equation/...), and so on below:
    // a document prints an object's own entries after the object.
    std::vector<const Page*> InFolderWithEntries(const std::string& folder) const;
};
// Reads every ".md" file below the folder; false with the reason when one
// cannot be read or is not UTF-8 (the reason names its file and line).
bool ReadSources(const std::string& folder, SourceTree* tree, std::string* error);

// The help topic of one context and topic (the Help menu's rows): the page
// written at "<context>/<topic>.html" below the help folder, and what leads
// to its entries (a folder of sources, or one source shown whole).
struct TopicPage {
    const char* context;
    const char* topic;
    const char* title;
    const char* source;
    const char* intro;
};
const std::vector<TopicPage>& TopicPages();

struct NavigationNode {
    std::string title;
    // The page below the help folder ("reference/commands/ls.html#syntax");
    // empty for a heading that only groups its children.
    std::string href;
    std::vector<NavigationNode> children;
};
// The tree of the help topics: the order "index.md" lists, then every
// source it leaves out, by folder.
std::vector<NavigationNode> NavigationTree(const SourceTree& tree);

// A path below the documentation folder with "." and ".." taken out.
std::string NormalPath(const std::string& path);
// The output page of a link written in the source `fromSource`, relative
// to the page written at `outputPath` (both below their folders): ".md"
// becomes ".html", a folder its "index.html"; other addresses are kept.
std::string ResolveLink(const std::string& target, const std::string& fromSource, const std::string& outputPath);

// One source as a page written at outputPath below the help folder.
std::string RenderHtml(const Page& page, const std::string& outputPath);

// Writes the whole help folder anew: the pages, the topic pages, the folder
// pages, "index.html" (the navigation page) and "navigation.txt" (the tree,
// one node a line: depth, title and page separated by tabs), and a copy of
// each picture a page shows, at the same place below the help folder as
// beside the sources; false naming the source when a picture is missing.
bool WriteHelpFiles(const SourceTree& tree, const std::string& helpFolder, std::string* error);

}  // namespace docs
