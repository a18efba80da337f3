// The documentation generator over a small tree of sources: Markdown into
// HTML topics (headings with anchors, inline code and links rewritten to
// the pages, tables, program text escaped), the topic pages of the Help
// menu's contexts, the navigation in the index's order with the sources it
// leaves out appended by folder, and a PDF whose text and contents list are
// read back with pdftotext (poppler-utils; skipped without it).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/docs/help_site.h"
#include "tools/docs/markdown.h"
#include "tools/docs/pdf_document.h"

namespace {

namespace fs = std::filesystem;

// The fixture runs the generator once before each test: SetUp writes a small source tree under
// root_/src, reads it into tree_ and writes the help to root_/help. Write puts files on the source
// side, while Read takes them from the help side, so a source added by a test body shows in the
// help only after ReadSources and WriteHelpFiles have run again. The folder is new for each test,
// so tests may add sources without disturbing one another.
class DocsGeneratorTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ostrel-docs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The list links to folders, not files, and its Guides item has no link at all; the
        // navigation test depends on both forms.
        Write("index.md",
              "# Ostrel Help\n\nChoose a topic.\n\n"
              "- [Commands](reference/commands/)\n"
              "- [Functions](reference/functions/)\n"
              "- Guides\n"
              "  - [Guide I](guide/i/)\n");
        // One page carries the cases of the HTML test: links that climb one and two folders, an
        // escaped bar inside a table cell, and a less-than sign in program text.
        Write("reference/commands/ls.md",
              "# LS\n\nEstimates `ls y c x` by *least squares*; see [@mean](../functions/stats.md#mean) and [the guide](../../guide/i/01-workfiles.md).\n\n"
              "## Options\n\n| option | meaning |\n|---|---|\n| `w=series` | weights \\| counts |\n\n"
              "```prg\nif !n < 3 then\n  ls y c x\nendif\n```\n");
        Write("reference/functions/stats.md", "# Statistics\n\n## @mean\n\nThe mean.\n\n## @sum\n\nThe sum.\n");
        Write("guide/i/01-workfiles.md", "# Workfiles\n\nA workfile holds pages.\n\n## Pages\n\nOne page.\n");
        // No index entry leads here, so this is the source the navigation has to append by itself.
        Write("extra/notes.md", "# Notes\n\nNot in the index.\n");
        std::string error;
        // A failed assertion here keeps the test body from running, so the bodies can rely on
        // tree_ and the help folder being there.
        ASSERT_TRUE(docs::ReadSources(root_ + "/src", &tree_, &error)) << error;
        ASSERT_TRUE(docs::WriteHelpFiles(tree_, root_ + "/help", &error)) << error;
    }
    void TearDown() override { fs::remove_all(root_); }

    // The path is taken relative to src and may climb out of it, as "../entries/..." does to build
    // a second tree. The stream is a temporary that closes at the end of its statement, so the
    // text is on disk when Write returns.
    void Write(const std::string& path, const std::string& text) {
        const fs::path file = fs::path(root_) / "src" / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A page that was not written reads as an empty string, so a search in it finds nothing and
    // the expectation fails with the page's name or text.
    std::string Read(const std::string& path) const {
        std::ifstream file(fs::path(root_) / "help" / path);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The output of a command line, and its exit status.
    static std::string Run(const std::string& command, int* status) {
        // Only standard output is captured; a command whose messages go to standard error needs
        // 2>&1. The output is read to its end before pclose waits for the command. The status is
        // -1 when the pipe cannot be opened or the command did not exit normally, for instance
        // when a signal ended it.
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        size_t n;
        while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        const int raw = pipe ? ::pclose(pipe) : -1;
        *status = raw >= 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return out;
    }

    std::string root_;
    docs::SourceTree tree_;
};

TEST_F(DocsGeneratorTest, ASourceBecomesItsPageWithAnchorsLinksTablesAndProgramText) {
    const std::string html = Read("reference/commands/ls.html");
    // Links are expected relative to the page itself: from reference/commands/ls.html the source's
    // ../functions/stats.md#mean becomes ../functions/stats.html#mean, and the contents page is
    // two folders up.
    for (const char* expected : {
             "<h1 id=\"ls\"><a name=\"ls\"></a>LS</h1>",
             "Estimates <code>ls y c x</code> by <em>least squares</em>",
             "<a href=\"../../guide/i/01-workfiles.html\">the guide</a>",
             "<a href=\"../functions/stats.html#mean\">@mean</a>",
             "<h2 id=\"options\">",
             "<tr><th>option</th><th>meaning</th></tr>",
             "<td><code>w=series</code></td><td>weights | counts</td>",
             "<pre class=\"program\">if !n &lt; 3 then\n  ls y c x\nendif</pre>",
             "<a href=\"../../index.html\">Contents</a>",
         })
        EXPECT_NE(html.find(expected), std::string::npos) << expected << "\nin\n" << html;
    EXPECT_EQ(html.find("---"), std::string::npos) << "the separator row is no row";
}

TEST_F(DocsGeneratorTest, EveryPageIsHtmlThatTidyAccepts) {
    int status = 0;
    // The shell's own lookup exits with a nonzero status when the program is not found, so the
    // test is skipped rather than failed on such a machine.
    Run("command -v tidy", &status);
    if (status != 0) GTEST_SKIP() << "tidy is not installed";
    for (const auto& entry : fs::recursive_directory_iterator(root_ + "/help")) {
        // The help folder also holds files that are not pages, such as navigation.txt.
        if (entry.path().extension() != ".html") continue;
        // Status 2 is an error; 1 only warns.
        const std::string report = Run("tidy -q -e '" + entry.path().string() + "' 2>&1", &status);
        EXPECT_LE(status, 1) << entry.path() << "\n" << report;
    }
}

TEST_F(DocsGeneratorTest, EachContextHasItsTopicPageLeadingToItsEntries) {
    // The fixture has sources for commands and functions only, so the other contexts must still
    // get a page, one that says it is empty. A command is listed by its page, but a function by
    // its heading: stats.md gives two entries, @mean and @sum, each with its anchor.
    struct Case {
        const char* page;
        const char* holds;
    } cases[] = {
        {"reference/commands_rtf.html", "<a href=\"commands/ls.html\">LS</a>"},
        {"user/function_rtf.html", "<a href=\"../reference/functions/stats.html#mean\">@mean</a>"},
        {"user/function_rtf.html", "<a href=\"../reference/functions/stats.html#sum\">@sum</a>"},
        {"reference/objects_rtf.html", "has no entries yet"},
        {"reference/matrix_rtf.html", "has no entries yet"},
        {"reference/program_rtf.html", "has no entries yet"},
        {"starting/wnewpage_rtf.html", "has no entries yet"},
    };
    for (const Case& c : cases) {
        const std::string html = Read(c.page);
        EXPECT_NE(html.find(c.holds), std::string::npos) << c.page << " lacks " << c.holds << "\n" << html;
    }
}

TEST_F(DocsGeneratorTest, TheNavigationFollowsTheIndexThenTheSourcesItLeavesOut) {
    // Each line is a depth, a title and a target, separated by tabs. The index's folder links turn
    // into topic pages where a context has one (reference/commands/ gives commands_rtf.html) and
    // into the folder's index page otherwise (guide/i/index.html). Guides has no link, so its
    // target is empty. The second-level headings of the functions and the guide are listed, but
    // the Options heading of LS is not.
    EXPECT_EQ(Read("navigation.txt"),
              "0\tCommands\treference/commands_rtf.html\n"
              "1\tLS\treference/commands/ls.html\n"
              "0\tFunctions\tuser/function_rtf.html\n"
              "1\tStatistics\treference/functions/stats.html\n"
              "2\t@mean\treference/functions/stats.html#mean\n"
              "2\t@sum\treference/functions/stats.html#sum\n"
              "0\tGuides\t\n"
              "1\tGuide I\tguide/i/index.html\n"
              "2\tWorkfiles\tguide/i/01-workfiles.html\n"
              "3\tPages\tguide/i/01-workfiles.html#pages\n"
              "0\textra\textra/index.html\n"
              "1\tNotes\textra/notes.html\n");
    const std::string index = Read("index.html");
    EXPECT_NE(index.find("<p>Choose a topic.</p>"), std::string::npos) << index;
    EXPECT_NE(index.find("<a href=\"guide/i/index.html\">Guide I</a>"), std::string::npos) << index;
    EXPECT_NE(Read("guide/i/index.html").find("<a href=\"01-workfiles.html\">Workfiles</a>"), std::string::npos);
}

TEST_F(DocsGeneratorTest, ASourceThatIsNotUtf8IsRefusedByFileAndLine) {
    // The byte 0xEF opens a three-byte UTF-8 sequence, and the "v" after it cannot continue one.
    // It stands on the third line, counting the empty one, which gives the 3 in the message.
    Write("reference/commands/bad.md", "# BAD\n\nna\xefve\n");
    docs::SourceTree tree;
    std::string error;
    EXPECT_FALSE(docs::ReadSources(root_ + "/src", &tree, &error));
    EXPECT_EQ(error, "reference/commands/bad.md:3: not UTF-8 text");
}

TEST(DocsMarkdown, InlineMarkersAndAnchors) {
    // The cases pair each marker with text that must stay as it is: asterisks inside code,
    // underscores within a word, escaped or spaced asterisks, and a tick that is never closed.
    // Among links, a relative .md target becomes .html, while a bare anchor and a web address
    // ending in .md are kept.
    struct Case {
        const char* source;
        const char* html;
    } cases[] = {
        {"`a*b*` and *c*", "<code>a*b*</code> and <em>c</em>"},
        {"snake_case_name", "snake_case_name"},
        {"\\*not\\* emphasis", "*not* emphasis"},
        {"**strong** `x<y`", "<strong>strong</strong> <code>x&lt;y</code>"},
        {"an `unclosed tick", "an `unclosed tick"},
        {"[far](../x/y.md) [near](#here) [web](https://example.org/a.md)",
         "<a href=\"../x/y.html\">far</a> <a href=\"#here\">near</a> <a href=\"https://example.org/a.md\">web</a>"},
        {"2 * 3 * 4", "2 * 3 * 4"},
    };
    for (const Case& c : cases) {
        const docs::Page page = docs::ParsePage("a/b/page.md", c.source);
        const std::string html = docs::RenderHtml(page, "a/b/page.html");
        // The paragraph tags are part of the search, so the whole paragraph must match and stray
        // text before or after the expected HTML fails the case.
        EXPECT_NE(html.find(std::string("<p>") + c.html + "</p>"), std::string::npos) << c.source << "\n" << html;
    }
    // Anchors are lower case, lose the @ and the parentheses and have hyphens for spaces. They
    // must be unique within a page, so the second Syntax heading becomes syntax-1.
    const docs::Page page = docs::ParsePage("f.md", "# @movav\n## Syntax\n## Syntax\n## Data members (read only)\n");
    ASSERT_EQ(page.blocks.size(), 4u);
    EXPECT_EQ(page.title, "@movav");
    EXPECT_EQ(page.blocks[0].anchor, "movav");
    EXPECT_EQ(page.blocks[1].anchor, "syntax");
    EXPECT_EQ(page.blocks[2].anchor, "syntax-1");
    EXPECT_EQ(page.blocks[3].anchor, "data-members-read-only");
}

TEST(DocsMarkdown, NestedListsAndContinuationLines) {
    const docs::Page page =
        docs::ParsePage("l.md", "- one\n  more of one\n  - inner\n- two\n\n1. first\n2. second\n\nafter\n");
    // Three blocks: the bulleted list, the numbered list and the closing paragraph. The counts are
    // asserted, not just expected, where an index below depends on them.
    ASSERT_EQ(page.blocks.size(), 3u);
    ASSERT_EQ(page.blocks[0].items.size(), 2u);
    // The indented second line belongs to the item and is joined to it with one space; the
    // indented dash after it starts a child item instead.
    EXPECT_EQ(page.blocks[0].items[0].text, "one more of one");
    ASSERT_EQ(page.blocks[0].items[0].children.size(), 1u);
    EXPECT_EQ(page.blocks[0].items[0].children[0].text, "inner");
    EXPECT_TRUE(page.blocks[1].ordered);
    EXPECT_EQ(page.blocks[1].items.size(), 2u);
    EXPECT_EQ(page.blocks[2].kind, docs::Block::kParagraph);
}

TEST_F(DocsGeneratorTest, AFolderWithEntriesListsEachPageBeforeTheEntriesOfItsName) {
    // An object's page, then the folder of its entries (and theirs), then
    // the next object; a folder named as no page is not an object's.
    for (const char* path : {"objects/equation.md", "objects/equation/wald.md", "objects/equation/hettest.md",
                             "objects/equation/hettest/notes.md", "objects/series.md", "objects/series/stats.md",
                             "objects/stray/page.md"})
        Write("../entries/" + std::string(path), "# " + std::string(path) + "\n");
    docs::SourceTree tree;
    std::string error;
    // This tree has no index.md and is still read without an error.
    ASSERT_TRUE(docs::ReadSources(root_ + "/entries", &tree, &error)) << error;
    std::vector<std::string> order;
    // The expected order puts hettest before wald although wald was written first, so it does not
    // depend on the order in which the files were made.
    for (const docs::Page* page : tree.InFolderWithEntries("objects/")) order.push_back(page->path);
    EXPECT_EQ(order, (std::vector<std::string>{"objects/equation.md", "objects/equation/hettest.md",
                                               "objects/equation/hettest/notes.md", "objects/equation/wald.md",
                                               "objects/series.md", "objects/series/stats.md"}));
}

TEST_F(DocsGeneratorTest, ThePdfHoldsTheTextAndItsContentsNameThePages) {
    int status = 0;
    Run("command -v pdftotext", &status);
    if (status != 0) GTEST_SKIP() << "pdftotext is not installed";
    docs::PdfDocument document;
    document.title = "Fixture Reference";
    // With this depth the contents list the parts and the titles of their pages, but not the
    // headings inside a page such as Options or @mean.
    document.contentsDepth = 1;
    docs::PdfPart commands{"Command Reference", tree_.InFolder("reference/commands/"), false};
    docs::PdfPart functions{"Function Reference", tree_.InFolder("reference/functions/"), false};
    // A part without pages must still get its heading, a contents line and a sentence saying that
    // it is empty.
    docs::PdfPart empty{"Matrix Reference", {}, false};
    document.parts = {commands, functions, empty};
    const std::string pdf = root_ + "/fixture.pdf";
    std::string error;
    ASSERT_TRUE(docs::WritePdf(document, pdf, &error)) << error;

    const std::string text = Run("pdftotext -layout '" + pdf + "' -", &status);
    ASSERT_EQ(status, 0);
    for (const char* words : {"Fixture Reference", "Estimates ls y c x by least squares", "w=series",
                              "weights | counts", "if !n < 3 then", "The mean.", "This part has no entries yet."})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    // Each part starts a page, and the contents name the page each heading
    // is on.
    struct Case {
        const char* heading;
        const char* body;
    } cases[] = {{"Command Reference", "Estimates ls y c x"},
                 {"LS", "Estimates ls y c x"},
                 {"Function Reference", "The mean."},
                 {"Matrix Reference", "This part has no entries yet."}};
    // The contents are expected on the second page, so only that page is extracted; otherwise a
    // heading in the text could be taken for a contents line.
    const std::string contents = Run("pdftotext -layout -f 2 -l 2 '" + pdf + "' -", &status);
    for (const Case& c : cases) {
        std::smatch match;
        // The heading must start its line and be followed by spaces and a number up to the line's
        // end. The first group is only the line start, so the page number is the second. The
        // heading goes into the pattern unescaped, which works while the cases hold just letters
        // and spaces.
        const std::regex line("(^|\\n) *" + std::string(c.heading) + " +([0-9]+) *\\n");
        ASSERT_TRUE(std::regex_search(contents, match, line)) << c.heading << "\n" << contents;
        const std::string page = match[2];
        // The number from the contents is used as a position in the file, and the footer is then
        // compared with it, so all three must agree; page numbering therefore counts from the
        // first page of the file.
        const std::string onPage = Run("pdftotext -layout -f " + page + " -l " + page + " '" + pdf + "' -", &status);
        EXPECT_NE(onPage.find(c.heading), std::string::npos) << c.heading << " on page " << page;
        EXPECT_NE(onPage.find(c.body), std::string::npos) << c.heading << " on page " << page << "\n" << onPage;
        EXPECT_TRUE(std::regex_search(onPage, std::regex("Fixture Reference +" + page + " *\\n")))
            << "the footer numbers page " << page << "\n" << onPage;
    }
    // Every contents line and the link to @mean lead to a destination of
    // the file; a link to a page the document does not hold is plain text.
    std::ifstream file(pdf, std::ios::binary);
    // The file is searched as raw bytes, so the link entries must stand in it uncompressed, with
    // their names in parentheses. The extra parentheses around the first iterator keep this line
    // from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string dests = Run("pdfinfo -dests '" + pdf + "'", &status);
    ASSERT_EQ(status, 0);
    int links = 0;
    const std::regex dest("/Dest \\(([^)]*)\\)");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), dest); it != std::sregex_iterator(); ++it) {
        ++links;
        // pdfinfo prints destination names in quotes; searching with the quotes prevents a name
        // from matching as part of a longer one.
        EXPECT_NE(dests.find("\"" + (*it)[1].str() + "\""), std::string::npos) << (*it)[1] << " is no destination";
    }
    // The count keeps the loop from passing on no matches at all. Three parts and the pages LS and
    // Statistics make five contents lines; the link to @mean is the sixth, and the link to the
    // guide adds none because its page is not in this document.
    EXPECT_EQ(links, 6) << "five contents lines and the link of LS";
}

// A picture line of a source: its page shows the picture (copied beside
// it in the help) with the caption below, between the paragraphs around
// it; the PDF draws it; a picture that is not there stops the help,
// naming the source and the file.
TEST_F(DocsGeneratorTest, APictureShowsInItsPageAndThePdfAndAMissingOneIsNamed) {
    // A 40 by 40 pixel PNG, written with Python's zlib and struct.
    static const char kPng[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x28\x00\x00\x00\x28\x08\x02\x00\x00\x00\x03\x9c\x2f\x3a\x00\x00\x00\x2f\x49\x44\x41\x54\x78\xda\xed\xcd\x31\x0d\x00\x00\x08\x03\xb0\x69\x99\x7f\x29\x88\xc2\x04\x09\x4f\x93\xfe\xcd\xb4\x2f\x22\x16\x8b\xc5\x62\xb1\x58\x2c\x16\x8b\xc5\x62\xb1\x58\x2c\x16\xdf\x59\x37\x7a\xa4\x5b\xa9\x74\x1e\x61\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    // The array contains zero bytes, at which a string built from the pointer alone would end, so
    // the length is given; one is taken off for the terminator of the literal.
    const std::string png(kPng, sizeof kPng - 1);
    // No blank lines surround the picture line, so it must end the paragraph above and start a new
    // one below by itself.
    Write("guide/i/02-graphs.md", "# Graphs\n\nBefore the picture.\n![The Nile's *level*](pictures/nile.png)\n"
                                  "After the picture.\n");
    {
        const fs::path file = fs::path(root_) / "src/guide/i/pictures/nile.png";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << png;
    }
    // tree_ was read before the picture page existed, so the sources are read again and the help
    // is written over the one from SetUp.
    docs::SourceTree tree;
    std::string error;
    ASSERT_TRUE(docs::ReadSources(root_ + "/src", &tree, &error)) << error;
    ASSERT_TRUE(docs::WriteHelpFiles(tree, root_ + "/help", &error)) << error;
    const std::string html = Read("guide/i/02-graphs.html");
    // The caption keeps its emphasis as markup, while the alt attribute holds the same words with
    // the markers removed.
    EXPECT_NE(html.find("<p>Before the picture.</p>\n<p class=\"picture\"><img src=\"pictures/nile.png\" "
                        "alt=\"The Nile's level\"><br>\n<small>The Nile's <em>level</em></small></p>\n"
                        "<p>After the picture.</p>"),
              std::string::npos)
        << html;
    std::ifstream copied(fs::path(root_) / "help/guide/i/pictures/nile.png", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>()), png);

    int status = 0;
    Run("command -v pdfimages", &status);
    // A condition instead of a skip, because the check of the missing picture below has to run
    // without pdfimages too.
    if (status == 0) {
        docs::PdfDocument document;
        document.title = "Fixture Guide";
        document.sourceFolder = tree.folder;
        document.parts = {docs::PdfPart{"", tree.InFolder("guide/i/"), true}};
        const std::string pdf = root_ + "/guide.pdf";
        ASSERT_TRUE(docs::WritePdf(document, pdf, &error)) << error;
        const std::string images = Run("pdfimages -list '" + pdf + "'", &status);
        // These are the width and height columns of the listing, with the tool's own padding,
        // matching the 40 by 40 picture.
        EXPECT_NE(images.find(" 40    40 "), std::string::npos) << "the picture is not drawn:\n" << images;
    }

    // Added only now, since a source with a missing picture would have made the earlier
    // WriteHelpFiles fail.
    Write("guide/i/03-tables.md", "# Tables\n\n![A table](pictures/none.png)\n");
    docs::SourceTree broken;
    // Reading succeeds although the picture is missing; it is writing the help that notices. The
    // output goes to a folder of its own, apart from the help already checked.
    ASSERT_TRUE(docs::ReadSources(root_ + "/src", &broken, &error)) << error;
    EXPECT_FALSE(docs::WriteHelpFiles(broken, root_ + "/help2", &error));
    EXPECT_NE(error.find("guide/i/03-tables.md"), std::string::npos) << error;
    EXPECT_NE(error.find("pictures/none.png"), std::string::npos) << error;
}

}  // namespace
