// HTML files as grids: every <table> of the page (libxml2's HTML parser) is
// a table named Table1, Table2, ... in document order; its rows are its
// <tr> elements and its cells their <td> and <th> texts, with colspan
// cells repeated empty.
#include <libxml/HTMLparser.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/numbers/na.h"
#include "import/dset/dset_internal.h"

namespace dset {
namespace {

// Reads an HTML page into a libxml2 tree and turns one of its tables into a rectangular grid of
// typed cells. Listing the names and loading a grid each parse the page anew and share one tree
// walk, so position k in the walk means the same table in both. The node pointers gathered on the
// way belong to the document, which is therefore freed only after the last cell is read.
bool IsElement(xmlNodePtr node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Visits a node before its children, so an outer table comes ahead of those nested in it. A null
// node, as from a page without a root, adds nothing.
void CollectTables(xmlNodePtr node, std::vector<xmlNodePtr>& tables) {
    for (; node; node = node->next) {
        if (IsElement(node, "table")) tables.push_back(node);
        CollectTables(node->children, tables);
    }
}

// The rows of a table, not those of tables nested in its cells.
void CollectRows(xmlNodePtr node, std::vector<xmlNodePtr>& rows) {
    for (; node; node = node->next) {
        if (IsElement(node, "table")) continue;
        // A row is not searched further, while wrappers such as tbody are descended into.
        if (IsElement(node, "tr")) rows.push_back(node);
        else CollectRows(node->children, rows);
    }
}

std::string CellText(xmlNodePtr cell) {
    xmlChar* content = xmlNodeGetContent(cell);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    // White space runs become one blank; blanks at the ends go.
    std::string out;
    bool blank = false;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0) {
            // A blank is only noted here and written before the next visible character, so " a \n
            // b " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += static_cast<char>(c);
    }
    return out;
}

// The caller frees the document. Broken markup is repaired where possible, and the parser may not
// use the network.
htmlDocPtr ReadPage(const std::string& path) {
    return htmlReadFile(path.c_str(), nullptr,
                        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
}

}  // namespace

int HtmlTableNames(const std::string& path, std::vector<std::string>& names) {
    htmlDocPtr doc = ReadPage(path);
    if (!doc) return Fail(kDsCannotOpen, "Unable to read '" + path + "' as an HTML file");
    std::vector<xmlNodePtr> tables;
    CollectTables(xmlDocGetRootElement(doc), tables);
    for (size_t k = 0; k < tables.size(); ++k) names.push_back("Table" + std::to_string(k + 1));
    xmlFreeDoc(doc);
    if (names.empty()) return Fail(kDsNoSuchTable, "'" + path + "' holds no table");
    return Ok();
}

// The index counts from 0, so Table1 is table 0.
int HtmlGrid(const std::string& path, int table, Grid& grid) {
    htmlDocPtr doc = ReadPage(path);
    if (!doc) return Fail(kDsCannotOpen, "Unable to read '" + path + "' as an HTML file");
    std::vector<xmlNodePtr> tables;
    CollectTables(xmlDocGetRootElement(doc), tables);
    if (table < 0 || table >= static_cast<int>(tables.size())) {
        xmlFreeDoc(doc);
        return Fail(kDsNoSuchTable, "No such table");
    }
    std::vector<xmlNodePtr> rows;
    // The walk starts at the children because CollectRows skips a table node itself.
    CollectRows(tables[table]->children, rows);
    size_t width = 0;
    for (xmlNodePtr row : rows) {
        std::vector<Cell> cells;
        for (xmlNodePtr cell = row->children; cell; cell = cell->next) {
            if (!IsElement(cell, "td") && !IsElement(cell, "th")) continue;
            Cell value;
            value.text = CellText(cell);
            value.empty = value.text.empty();
            if (!value.empty) {
                char* end = nullptr;
                const double x = std::strtod(value.text.c_str(), &end);
                // The whole text must parse: "12" is a number, "12 kg" stays text, and so do "inf"
                // and "nan", which strtod accepts.
                if (end && *end == 0 && std::isfinite(x)) {
                    value.numeric = true;
                    value.value = x;
                } else if (value.text == "NA") {
                    value.numeric = true;
                    value.value = NA;
                }
            }
            cells.push_back(value);
            xmlChar* span = xmlGetProp(cell, reinterpret_cast<const xmlChar*>("colspan"));
            // A colspan of 3 adds two empty cells; zero, a negative or a non-number adds none.
            int extra = span ? std::atoi(reinterpret_cast<const char*>(span)) - 1 : 0;
            xmlFree(span);
            // The cap keeps a huge colspan in the page from filling memory.
            for (int k = 0; k < extra && k < 1000; ++k) cells.push_back(Cell());
        }
        width = std::max(width, cells.size());
        grid.push_back(std::move(cells));
    }
    // Short rows get empty cells at the end, since the width is known only after the last row.
    for (auto& row : grid) row.resize(width);
    xmlFreeDoc(doc);
    return Ok();
}

}  // namespace dset
