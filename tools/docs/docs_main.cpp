// ostrel_docs DOCS EXAMPLES PROGRAM_FOLDER: lays out beside the executable
// what an install would hold of the documentation: the help topics
// ("Help Files"), the documents of the Help menu ("Docs") and the sample
// programs with their data ("Example Files").
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/docs/help_site.h"
#include "tools/docs/pdf_document.h"

namespace {

namespace fs = std::filesystem;

// One row describes one PDF. The pointers refer to string literals, so a row owns no text and can
// be copied freely.
struct DocumentRow {
    const char* file;
    const char* title;
    const char* subtitle;
    int contentsDepth;
    // Each part: its heading ("" for none) and its source, a file or a
    // folder ending in "/".
    std::vector<std::pair<const char*, const char*>> parts;
};

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Row order is the order the documents are written in.
const std::vector<DocumentRow>& Documents() {
    static const std::vector<DocumentRow> rows = {
        {"Readme.pdf", "Ostrel 6 Read Me", "What Ostrel is, how to start it, and where things are", 2,
         {{"", "readme.md"}}},
        {"Ostrel 6 Users Guide I.pdf", "Ostrel 6 User's Guide I",
         "A first analysis; workfiles, data, samples, links and value maps, series and groups, graphs, tables, "
         "spools, programming, databases and statistics by group", 2,
         {{"", "guide/i/"}}},
        {"Ostrel 6 Users Guide II.pdf", "Ostrel 6 User's Guide II",
         "Least squares, ARCH, discrete, censored and quantile models, tests, forecasting, systems and VARs, "
         "panels, state space and likelihood, models and simulation, seasonal adjustment, GMM, pools, factor "
         "analysis, ARMA errors and smoothing", 2,
         {{"", "guide/ii/"}}},
        {"Ostrel 6 Command Ref.pdf", "Ostrel 6 Command and Programming Reference",
         "Commands, functions, objects, matrices and programs", 1,
         {{"Command Reference", "reference/commands/"},
          {"Function Reference", "reference/functions/"},
          {"Object Reference", "reference/objects/"},
          {"Matrix Reference", "reference/matrix.md"},
          {"Programming Reference", "reference/programming.md"}}},
    };
    return rows;
}

// Turns each row into a PdfDocument and writes it, stopping at the first failure. Documents
// written before that one stay on disk.
bool WriteDocuments(const docs::SourceTree& tree, const fs::path& folder, std::string* error) {
    std::error_code code;
    fs::create_directories(folder, code);
    for (const DocumentRow& row : Documents()) {
        docs::PdfDocument document;
        document.title = row.title;
        document.subtitle = row.subtitle;
        document.contentsDepth = row.contentsDepth;
        document.sourceFolder = tree.folder;
        for (const auto& [heading, source] : row.parts) {
            docs::PdfPart part;
            part.heading = heading;
            const std::string path = source;
            // The trailing slash alone decides between folder and file, so a folder named without
            // it would be looked up as a single source.
            if (!path.empty() && path.back() == '/') {
                part.pages = tree.InFolderWithEntries(path);
                // Only a part without a heading sets this: "guide/i/" with "" gives true,
                // "reference/commands/" under "Command Reference" gives false.
                part.pagePerSource = part.heading.empty();
            } else if (const docs::Page* page = tree.Find(path)) {
                part.pages.push_back(page);
            }
            // A part whose source was not found is still added, with its heading and no pages.
            document.parts.push_back(part);
        }
        if (!docs::WritePdf(document, (folder / row.file).string(), error)) return false;
    }
    return true;
}

// Replaces the target with a fresh copy of the examples. Removing it first keeps samples deleted
// from the source from lingering in the result.
bool CopyExamples(const fs::path& examples, const fs::path& target, std::string* error) {
    std::error_code code;
    fs::remove_all(target, code);
    // Having no examples folder counts as success; the target is then simply absent.
    if (!fs::is_directory(examples, code)) return true;
    fs::copy(examples, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, code);
    if (code) {
        *error = "cannot copy " + examples.string() + " to " + target.string() + ": " + code.message();
        return false;
    }
    return true;
}

}  // namespace

// Exits with 2 for a wrong argument count, 1 when a step fails and 0 when all is written.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DOCS EXAMPLES PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path program(argv[3]);
    docs::SourceTree tree;
    std::string error;
    // The order matters: ReadSources fills the tree that the next two steps read. The || chain
    // stops at the first failure, so error holds that step's reason.
    if (!docs::ReadSources(argv[1], &tree, &error) ||
        !docs::WriteHelpFiles(tree, (program / "Help Files").string(), &error) ||
        !WriteDocuments(tree, program / "Docs", &error) || !CopyExamples(argv[2], program / "Example Files", &error)) {
        std::fprintf(stderr, "ostrel_docs: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
