// ".xlsx" workbooks as grids of cells, read from their zip parts with
// libxml2 (shared strings, sheets, date styles) and written by
// libxlsxwriter.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "core/numbers/na.h"
#include "import/dset/dset_dates.h"
#include "import/dset/dset_internal.h"
#include "import/sheet_range.h"
#include "platform/file_replacement.h"

namespace dset {
namespace {

// Reads a workbook into a grid of cells and writes tables out as a new workbook. A read opens the
// zip, pairs each sheet name with its part, then loads the shared strings and date styles before
// walking the sheet's XML, because the cells refer to both by position. Each value becomes a text
// or number cell and is placed at its row and column, the rows growing only as far as needed. A
// save goes to a temporary file that takes the target's place only after the workbook has closed
// without error.
void Put(Grid& grid, size_t row, size_t column, Cell cell) {
    if (grid.size() <= row) grid.resize(row + 1);
    if (grid[row].size() <= column) grid[row].resize(column + 1);
    grid[row][column] = std::move(cell);
}

// The text is rounded to 15 significant digits while the value keeps full precision:
// 0.30000000000000004 gets the text "0.3".
Cell NumberCell(double value) {
    Cell cell;
    cell.numeric = true;
    cell.empty = false;
    cell.value = value;
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    cell.text = text;
    return cell;
}

// An empty string gives a cell marked empty, so a string cell without characters counts as no
// data.
Cell TextCell(const std::string& text) {
    Cell cell;
    cell.text = text;
    cell.empty = text.empty();
    return cell;
}

}  // namespace

namespace {

// A part larger than this is refused rather than allocated.
constexpr zip_uint64_t kMaxPartBytes = 1ull << 30;
// The sheet limits of the format: cells beyond them are refused.
constexpr size_t kMaxSheetRows = 1048576;
constexpr int kMaxSheetColumns = 16384;

// One part of the zip file; false when it is missing, damaged or too large.
// The part is read as its bytes come, not by the size the directory
// claims: a damaged size must not ask for memory the part never fills.
bool ReadZipPart(zip_t* archive, const char* name, std::string& out) {
    zip_stat_t info;
    if (zip_stat(archive, name, 0, &info) != 0) return false;
    // The directory must state a size, since the loop below uses it as its bound and the last line
    // as its check.
    if (!(info.valid & ZIP_STAT_SIZE) || info.size > kMaxPartBytes) return false;
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file) return false;
    out.clear();
    // The reservation stops at 16 MiB whatever size is claimed; a larger part grows as its bytes
    // arrive.
    out.reserve(static_cast<size_t>(std::min<zip_uint64_t>(info.size, zip_uint64_t{1} << 24)));
    char block[1 << 16];
    bool read = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, block, sizeof block);
        if (n == 0) break;
        // Checked before appending, so the text never grows past the stated size.
        if (n < 0 || out.size() + static_cast<size_t>(n) > info.size) {
            read = false;
            break;
        }
        out.append(block, static_cast<size_t>(n));
    }
    zip_fclose(file);
    // A part that ends early fails too: only a byte count equal to the stated size passes.
    return read && out.size() == info.size;
}

// A part's XML; its parser's complaints about a damaged part stay out of
// the terminal (the caller reports the part that cannot be read).
xmlDocPtr ParseXml(const std::string& text) {
    // The cast to int holds because ReadZipPart lets through at most 2^30 bytes; a limit of 2 GiB
    // or more would overflow it. Empty text yields a null document, which callers must check for.
    // The caller frees the document.
    return xmlReadMemory(text.data(), static_cast<int>(text.size()), "part.xml", nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE | XML_PARSE_NOERROR |
                             XML_PARSE_NOWARNING);
}

// The type is tested first, so text and comment nodes between elements never match. The name
// compared is the local one, without its namespace prefix.
bool Named(xmlNodePtr node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// A missing attribute and an empty one both come back as "", so callers cannot tell them apart.
// The string libxml2 allocates is copied and freed here.
std::string Attribute(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Joins the text of the node and all its descendants. A null node gives "", which lets callers
// pass the result of Child straight in.
std::string Content(xmlNodePtr node) {
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Looks at direct children only and returns the first match. A null node is accepted and gives
// null, so lookups can be chained.
xmlNodePtr Child(xmlNodePtr node, const char* name) {
    for (xmlNodePtr child = node ? node->children : nullptr; child; child = child->next)
        if (Named(child, name)) return child;
    return nullptr;
}

// names[i] and parts[i] describe the same sheet and must be filled together. The destructor closes
// the archive, so every early return of the functions using it releases the zip.
struct Workbook {
    zip_t* archive = nullptr;
    std::vector<std::string> names;
    std::vector<std::string> parts;
    bool date1904 = false;  // serials count from 1 January 1904
    ~Workbook() {
        if (archive) zip_close(archive);
    }
};

// The sheets in their order with the zip parts they live in.
int OpenWorkbook(const std::string& path, Workbook& book) {
    int error = 0;
    book.archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!book.archive) return Fail(kDsCannotOpen, "Unable to read '" + path + "' as an Excel 2007 file");
    std::string workbook, relations;
    if (!ReadZipPart(book.archive, "xl/workbook.xml", workbook))
        return Fail(kDsReadFailed, "'" + path + "' holds no workbook");
    // The result is ignored on purpose: without this part the text stays empty, no targets are
    // found and the sheets fall back to their numbered part names.
    ReadZipPart(book.archive, "xl/_rels/workbook.xml.rels", relations);
    std::vector<std::pair<std::string, std::string>> targets;
    if (xmlDocPtr doc = ParseXml(relations)) {
        for (xmlNodePtr node = xmlDocGetRootElement(doc)->children; node; node = node->next)
            if (Named(node, "Relationship")) targets.emplace_back(Attribute(node, "Id"), Attribute(node, "Target"));
        xmlFreeDoc(doc);
    }
    xmlDocPtr doc = ParseXml(workbook);
    if (!doc) return Fail(kDsReadFailed, "The workbook of '" + path + "' cannot be read");
    if (xmlNodePtr properties = Child(xmlDocGetRootElement(doc), "workbookPr")) {
        const std::string mode = Attribute(properties, "date1904");
        book.date1904 = mode == "1" || mode == "true";
    }
    xmlNodePtr sheets = Child(xmlDocGetRootElement(doc), "sheets");
    int index = 0;
    for (xmlNodePtr node = sheets ? sheets->children : nullptr; node; node = node->next) {
        if (!Named(node, "sheet")) continue;
        ++index;
        book.names.push_back(Attribute(node, "name"));
        // The relationship id is told apart by its namespace, so it is looked up with that rather
        // than through Attribute.
        xmlChar* id = xmlGetNsProp(node, reinterpret_cast<const xmlChar*>("id"),
                                   reinterpret_cast<const xmlChar*>(
                                       "http://schemas.openxmlformats.org/officeDocument/2006/relationships"));
        // The fallback when no relationship matches: the third sheet element is taken to live in
        // "xl/worksheets/sheet3.xml".
        std::string part = "xl/worksheets/sheet" + std::to_string(index) + ".xml";
        if (id) {
            for (const auto& target : targets) {
                if (target.first != reinterpret_cast<const char*>(id)) continue;
                // Targets are relative to "xl/" unless they start with a slash, and zip names have
                // no leading slash. Both "worksheets/sheet2.xml" and "/xl/worksheets/sheet2.xml"
                // become "xl/worksheets/sheet2.xml".
                part = target.second[0] == '/' ? target.second.substr(1) : "xl/" + target.second;
            }
            xmlFree(id);
        }
        book.parts.push_back(part);
    }
    xmlFreeDoc(doc);
    return Ok();
}

// Built-in number formats 14 to 22 and 45 to 47 show dates and times; a
// custom format shows one when its code has a day or year field.
std::vector<bool> DateStyles(zip_t* archive) {
    // Entry i answers for the cell style with index i, the number a cell carries in its "s"
    // attribute. When the styles cannot be read the list is empty and no cell counts as a date.
    std::vector<bool> dates;
    std::string text;
    if (!ReadZipPart(archive, "xl/styles.xml", text)) return dates;
    xmlDocPtr doc = ParseXml(text);
    if (!doc) return dates;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    std::set<int> dateFormats = {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47};
    // Custom formats must be collected before the cell styles are walked, because each style is
    // judged by looking up its format id in this set.
    if (xmlNodePtr formats = Child(root, "numFmts")) {
        for (xmlNodePtr node = formats->children; node; node = node->next) {
            if (!Named(node, "numFmt")) continue;
            if (NumberFormatShowsDate(Attribute(node, "formatCode")))
                dateFormats.insert(std::atoi(Attribute(node, "numFmtId").c_str()));
        }
    }
    if (xmlNodePtr cells = Child(root, "cellXfs")) {
        // Every xf adds an entry, date or not; leaving one out would shift the styles after it.
        for (xmlNodePtr node = cells->children; node; node = node->next)
            if (Named(node, "xf")) dates.push_back(dateFormats.count(std::atoi(Attribute(node, "numFmtId").c_str())) > 0);
    }
    xmlFreeDoc(doc);
    return dates;
}

// Cells name these strings by position, counted from 0. A missing or unreadable part gives an
// empty list, and then each shared string cell becomes empty.
std::vector<std::string> SharedStrings(zip_t* archive) {
    std::vector<std::string> strings;
    std::string text;
    if (!ReadZipPart(archive, "xl/sharedStrings.xml", text)) return strings;
    xmlDocPtr doc = ParseXml(text);
    if (!doc) return strings;
    for (xmlNodePtr node = xmlDocGetRootElement(doc)->children; node; node = node->next) {
        if (!Named(node, "si")) continue;
        // Rich text runs are joined; phonetic runs are left out.
        std::string value;
        for (xmlNodePtr part = node->children; part; part = part->next) {
            if (Named(part, "t")) value += Content(part);
            else if (Named(part, "r")) value += Content(Child(part, "t"));
        }
        // Added even when empty, so that later strings keep their positions.
        strings.push_back(value);
    }
    xmlFreeDoc(doc);
    return strings;
}

}  // namespace

// The names are assigned only once the workbook has opened; on failure the caller's list is left
// as it was.
int XlsxSheetNames(const std::string& path, std::vector<std::string>& names) {
    Workbook book;
    if (int status = OpenWorkbook(path, book)) return status;
    names = book.names;
    return Ok();
}

// The sheet index counts from 0 in workbook order, as in the list from XlsxSheetNames. Cells are
// put into the grid as they are read, so its contents are complete only when the result is Ok.
int XlsxGrid(const std::string& path, int sheet, Grid& grid) {
    Workbook book;
    if (int status = OpenWorkbook(path, book)) return status;
    if (sheet < 0 || sheet >= static_cast<int>(book.parts.size())) return Fail(kDsNoSuchTable, "No such sheet");
    std::string text;
    if (!ReadZipPart(book.archive, book.parts[sheet].c_str(), text))
        return Fail(kDsReadFailed, "Sheet '" + book.names[sheet] + "' of '" + path + "' cannot be read");
    const std::vector<std::string> strings = SharedStrings(book.archive);
    const std::vector<bool> dateStyles = DateStyles(book.archive);
    xmlDocPtr doc = ParseXml(text);
    if (!doc) return Fail(kDsReadFailed, "Sheet '" + book.names[sheet] + "' of '" + path + "' cannot be read");
    xmlNodePtr data = Child(xmlDocGetRootElement(doc), "sheetData");
    size_t nextRow = 0;
    for (xmlNodePtr row = data ? data->children : nullptr; row; row = row->next) {
        if (!Named(row, "row")) continue;
        const std::string number = Attribute(row, "r");
        // Row numbers in the file count from 1: "5" gives index 4. A row without a number follows
        // the one before it, and a number below 1 is taken as the first row.
        size_t r = number.empty() ? nextRow : static_cast<size_t>(std::max(1, std::atoi(number.c_str())) - 1);
        nextRow = r + 1;
        if (r >= kMaxSheetRows) {
            xmlFreeDoc(doc);
            return Fail(kDsReadFailed, "Sheet '" + book.names[sheet] + "' of '" + path + "' has a row past the last");
        }
        size_t nextColumn = 0;
        for (xmlNodePtr c = row->children; c; c = c->next) {
            if (!Named(c, "c")) continue;
            const std::string reference = Attribute(c, "r");
            // Starts as the column after the previous cell, which is where a cell without a
            // reference belongs. Only the column of a reference is used; the row comes from the
            // enclosing row element.
            int cellRow = 0, cellColumn = static_cast<int>(nextColumn);
            if (!reference.empty()) ParseCellRef(reference.c_str(), &cellRow, &cellColumn, true);
            if (cellColumn < 0 || cellColumn >= kMaxSheetColumns) continue;
            // Moved on before the value is looked at, so a styled but empty B2 still makes a
            // following cell without a reference land in column C.
            nextColumn = static_cast<size_t>(cellColumn) + 1;
            const std::string type = Attribute(c, "t");
            const std::string style = Attribute(c, "s");
            xmlNodePtr valueNode = Child(c, "v");
            std::string value = valueNode ? Content(valueNode) : "";
            Cell cell;
            if (type == "s") {
                // An index outside the list gives an empty cell; a negative one turns into a huge
                // size_t and fails the same test.
                const size_t k = static_cast<size_t>(std::atol(value.c_str()));
                cell = TextCell(k < strings.size() ? strings[k] : "");
            } else if (type == "inlineStr") {
                xmlNodePtr is = Child(c, "is");
                cell = TextCell(is ? Content(is) : "");
            } else if (type == "str" || type == "e") {
                // Text results of formulas and error values such as "#DIV/0!" are both kept as
                // text.
                cell = TextCell(value);
            } else if (type == "b") {
                cell = NumberCell(value == "1" ? 1 : 0);
            } else if (!value.empty()) {
                char* end = nullptr;
                const double x = std::strtod(value.c_str(), &end);
                cell = NumberCell(x);
                const size_t s = style.empty() ? 0 : static_cast<size_t>(std::atol(style.c_str()));
                if (!style.empty() && s < dateStyles.size() && dateStyles[s]) {
                    cell.date = true;
                    // Serial 0 of the 1904 system is the same day as serial 1462 of the other,
                    // hence the shift. Only the value becomes a date number; the text still shows
                    // the serial from the file.
                    cell.value = kDay1899 + (book.date1904 ? 1462 : 0) + x;
                }
            } else {
                // A cell without a value is not put into the grid, so formatting alone does not
                // lengthen a row.
                continue;
            }
            Put(grid, r, static_cast<size_t>(cellColumn), cell);
        }
    }
    xmlFreeDoc(doc);
    // Rows stay as long as their last cell: a short row reads as empty
    // cells to the right, and one far cell costs no square of cells.
    return Ok();
}

// Tables become sheets in their order, names in the first row and data below. Tables of kind 1 are
// passed over.
int XlsxSave(const std::string& path, const std::vector<Table>& tables) {
    platform::FileReplacement replacement;
    if (!replacement.Begin(path)) return Fail(kDsCannotOpen, "Unable to create '" + path + "'");
    lxw_workbook* book = workbook_new(replacement.TemporaryPath().c_str());
    if (!book) return Fail(kDsCannotOpen, "Unable to create '" + path + "'");
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    bool any = false;
    for (const Table& table : tables) {
        if (table.kind == 1) continue;
        any = true;
        std::string name = table.name.substr(0, 31);
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.empty() ? nullptr : name.c_str());
        // libxlsxwriter refuses a name that is invalid or already used, for instance when two
        // names agree in their first 31 characters; the sheet then gets an automatic name.
        if (!sheet) sheet = workbook_add_worksheet(book, nullptr);
        for (size_t k = 0; k < table.columns.size(); ++k)
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(k), table.columns[k].name.c_str(), nullptr);
        // The names take one of the 1048576 sheet rows, which leaves 1048575 for data.
        for (int64_t r = 0; r < table.rows && r < 1048575; ++r) {
            const lxw_row_t row = static_cast<lxw_row_t>(r + 1);
            for (size_t k = 0; k < table.columns.size(); ++k) {
                const Column& column = table.columns[k];
                const lxw_col_t col = static_cast<lxw_col_t>(k);
                if (column.IsText()) {
                    // Empty texts, like missing and non-finite numbers below, write no cell at
                    // all.
                    if (!column.texts[r].empty()) worksheet_write_string(sheet, row, col, column.texts[r].c_str(), nullptr);
                } else if (!IsMissing(column.numbers[r]) && std::isfinite(column.numbers[r])) {
                    // The reverse of the reading step: the day number becomes a serial again. No
                    // 1904 shift is needed, as the workbook is written with the default date
                    // system.
                    if (column.format.type == kDsElemDate)
                        worksheet_write_number(sheet, row, col, column.numbers[r] - kDay1899, dateFormat);
                    else worksheet_write_number(sheet, row, col, column.numbers[r], nullptr);
                }
            }
        }
    }
    // A workbook needs at least one sheet, even when no table was written.
    if (!any) workbook_add_worksheet(book, nullptr);
    // Closing is what writes the file, and it also frees the workbook with its sheets and formats.
    // It must come before Commit, and none of them may be used after it.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        replacement.Discard();
        return Fail(kDsWriteFailed, std::string("Unable to write '") + path + "': " + lxw_strerror(error));
    }
    if (!replacement.Commit()) return Fail(kDsWriteFailed, "Unable to write '" + path + "'");
    return Ok();
}

}  // namespace dset
