// Stata, SPSS and SAS files through ReadStat: every variable, value and
// value-label set read into tables, and tables written back as dta, sav
// and SAS transport files.
#include <fcntl.h>
#include <readstat.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>

#include "core/numbers/na.h"
#include "core/text/text_case.h"
#include "core/threads/share_out.h"
#include "import/dset/dset_internal.h"
#include "platform/file_replacement.h"

namespace dset {
namespace {

// How a package's display format keeps dates: the day number of its zero
// and the unit of its values in days.
struct DateScale {
    // A stored value v stands for day zero + v * daysPerUnit. With a unit of 1/86400 and a stored
    // value of 129600, that is one and a half days after zero.
    double zero = 0;
    double daysPerUnit = 0;  // 0: not a date
};

// Compares byte by byte without copying either text. A text shorter than the prefix does not
// match, and the casts to unsigned char matter because toupper is undefined for negative char
// values.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t k = 0; k < n; ++k)
        if (std::toupper(static_cast<unsigned char>(text[k])) != std::toupper(static_cast<unsigned char>(prefix[k])))
            return false;
    return true;
}

// Works from the display format alone, since the packages store dates as ordinary numbers. A
// result whose daysPerUnit is 0 tells OnVariable to make a plain number column.
DateScale DateScaleOf(int code, const std::string& format) {
    DateScale scale;
    if (code == kDsFormatStata) {
        // These are prefix tests, so "%tdD_m_Y" counts as a day format too. Stata formats that
        // match none of the three, such as "%tm" for months, leave the values as the plain numbers
        // they are in the file.
        if (StartsWithNoCase(format, "%td") || StartsWithNoCase(format, "%d")) scale = {kDay1960, 1};
        else if (StartsWithNoCase(format, "%tc")) scale = {kDay1960, 1.0 / 86400000.0};
        return scale;
    }
    std::string upper = Upper1252(format);
    const bool spss = code == kDsFormatSpss || code == kDsFormatSpssPortable;
    const double zero = spss ? kDay1582 : kDay1960;
    // The formats with a time of day must be tested before the list below, because "DATETIME20"
    // also starts with "DATE". Taken as a SAS date, 86400 would mean 86400 days instead of the one
    // day that its seconds make.
    if (StartsWithNoCase(upper, "DATETIME") || StartsWithNoCase(upper, "YMDHMS") ||
        StartsWithNoCase(upper, "E8601DT")) {
        return {zero, 1.0 / 86400.0};
    }
    // The entries are prefixes, so a width behind the name does no harm: "DATE9" and "DATE11" both
    // match "DATE".
    static const char* const kDateFormats[] = {"DATE", "ADATE", "EDATE", "SDATE", "JDATE", "MMDDYY", "DDMMYY",
                                               "YYMMDD", "E8601DA", "WEEKDATE", "WORDDATE", "NLDATE", "MONYY",
                                               "YYMON", "MOYR", "QYR", "WKYR"};
    for (const char* prefix : kDateFormats) {
        if (StartsWithNoCase(upper, prefix)) {
            // SPSS keeps dates in seconds as well.
            return {zero, spss ? 1.0 / 86400.0 : 1.0};
        }
    }
    return scale;
}

// The state of one parse, handed to the handlers as their void* context. It works in two modes:
// with into null it builds its own table in data, and with into set it fills a range of rows in a
// table that other threads fill at the same time.
struct ReadContext {
    int code = 0;
    std::vector<Table>* tables = nullptr;
    Table data;
    // Indexed like the columns. A part fills its own copy from the variables it meets, so the
    // threads share no scales.
    std::vector<DateScale> scales;
    // Value-label sets by name. The map is sorted, so the label tables are handed out in name
    // order.
    std::map<std::string, Table> maps;
    std::string error;
    // The row of the last status text, which spaces these texts 100000 rows apart.
    int64_t reported = 0;
    bool definedMissing = false;
    // A part of the rows read beside another: its first row in the file,
    // the base of the row numbers ReadStat hands out (-1 until the first
    // value shows whether they count from the file or from the part), and
    // no status texts (they belong to the interface thread).
    long rowOffset = 0;
    long rowBase = 0;
    bool quiet = false;
    // A part writes its values into the rows of a table sized beforehand
    // (into), keeping the widths of its texts apart until the parts meet.
    Table* into = nullptr;
    // The longest text seen in each column, in bytes. ReadStatLoad sizes it to the column count
    // before the part starts, and OnValue indexes it without a check of its own.
    std::vector<int> widths;
    // Why a damaged file stopped the parse: the handlers ask ReadStat to
    // stop, which it reports as the user's, so the reason is kept here.
    std::string damage;
    // The file's size and the variables its header counts: room for the
    // rows the header claims is taken only when the file can hold them.
    int64_t fileBytes = 0;
    int64_t variables = 0;
};

// Whether the file's bytes can hold this many rows of its variables (a
// value takes at least a byte); a damaged count must not ask for memory.
bool FileHoldsRows(const ReadContext& read, int64_t rows) {
    // The floor of 1 keeps the division valid when the header gives a variable count of zero or
    // less, or when none has been seen yet.
    const int64_t variables = std::max<int64_t>(read.variables, 1);
    // A file of 1000 bytes with 10 variables can hold at most 100 rows. Dividing the size, rather
    // than multiplying the rows, cannot overflow however large the claimed count is.
    return rows >= 0 && rows <= read.fileBytes / variables;
}

// Stops the parse of a damaged file with its reason.
int Damaged(ReadContext& read, std::string reason) {
    // The first reason is kept, as later ones may be mere consequences of it.
    if (read.damage.empty()) read.damage = std::move(reason);
    // ReadStat turns this into READSTAT_ERROR_USER_ABORT, the same code a cancel by the user
    // gives. ReadStatLoad tells the two apart by looking at damage first.
    return READSTAT_HANDLER_ABORT;
}

// The file mapped into memory: ReadStat's reads become copies, without a
// system call for each row.
struct MappedFile {
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    // Stays between 0 and size. MappedSeek refuses to leave that range and MappedRead stops at its
    // end.
    size_t position = 0;
    int fd = -1;
};

// ReadStat's open handler: a negative result reports failure. The descriptor stays open beside the
// mapping until MappedClose releases both.
int MappedOpen(const char* path, void* context) {
    MappedFile& file = *static_cast<MappedFile*>(context);
    file.fd = ::open(path, O_RDONLY);
    if (file.fd < 0) return -1;
    struct stat info;
    if (fstat(file.fd, &info) != 0) return -1;
    file.size = static_cast<size_t>(info.st_size);
    file.position = 0;
    // mmap refuses a length of zero, so an empty file opens with bytes null. MappedRead then
    // returns 0 without touching the pointer.
    if (file.size > 0) {
        void* map = ::mmap(nullptr, file.size, PROT_READ, MAP_PRIVATE, file.fd, 0);
        if (map == MAP_FAILED) return -1;
        ::madvise(map, file.size, MADV_SEQUENTIAL);
        file.bytes = static_cast<const unsigned char*>(map);
    }
    return file.fd;
}

// Resets what it releases, so that a second call finds nothing left to do.
int MappedClose(void* context) {
    MappedFile& file = *static_cast<MappedFile*>(context);
    if (file.bytes) ::munmap(const_cast<unsigned char*>(file.bytes), file.size);
    if (file.fd >= 0) ::close(file.fd);
    file.bytes = nullptr;
    file.fd = -1;
    return 0;
}

// Stricter than lseek: a target past the end fails instead of being accepted. An offset in a
// damaged header therefore shows up as a seek error, and the subtraction in MappedRead cannot wrap
// around.
readstat_off_t MappedSeek(readstat_off_t offset, readstat_io_flags_t whence, void* context) {
    MappedFile& file = *static_cast<MappedFile*>(context);
    long long base = whence == READSTAT_SEEK_SET ? 0 : whence == READSTAT_SEEK_CUR ? static_cast<long long>(file.position)
                                                                                : static_cast<long long>(file.size);
    const long long target = base + offset;
    if (target < 0 || target > static_cast<long long>(file.size)) return -1;
    file.position = static_cast<size_t>(target);
    return target;
}

ssize_t MappedRead(void* buffer, size_t n, void* context) {
    MappedFile& file = *static_cast<MappedFile*>(context);
    // Near the end the count is cut short, as read() does: with size 100, position 90 and n 20,
    // ten bytes are copied and 10 is returned. At the end itself the result is 0.
    const size_t k = std::min(n, file.size - file.position);
    if (k) std::memcpy(buffer, file.bytes + file.position, k);
    file.position += k;
    return static_cast<ssize_t>(k);
}

// ReadStat's progress calls are answered with nothing, because OnValue counts rows and gives the
// status texts itself.
readstat_error_t MappedUpdate(long, readstat_progress_handler, void*, void*) { return READSTAT_OK; }

int OnMetadata(readstat_metadata_t* metadata, void* context) {
    ReadContext& read = *static_cast<ReadContext*>(context);
    // A part leaves here before touching anything, as its table already has its description and
    // columns.
    if (read.into) return READSTAT_HANDLER_OK;
    const int64_t rows = readstat_get_row_count(metadata);
    const char* label = readstat_get_file_label(metadata);
    if (label) read.data.description = label;
    const char* name = readstat_get_table_name(metadata);
    // A table name stored in the file replaces the one ReadStatLoad made from the path; an empty
    // one does not.
    if (name && *name) read.data.name = name;
    // A count of zero or less is passed over. It is a hint for reserving memory, and ReadStatLoad
    // sets the final count from the lengths of the columns.
    if (rows > 0) read.data.rows = rows;
    // Must be known before OnVariable runs, since FileHoldsRows divides by it.
    read.variables = readstat_get_var_count(metadata);
    return READSTAT_HANDLER_OK;
}

int OnMetadataCount(readstat_metadata_t* metadata, void* context) {
    *static_cast<int64_t*>(context) = readstat_get_row_count(metadata);
    // Aborting here ends the parse right after the header, so asking for the row count costs no
    // pass over the data.
    return READSTAT_HANDLER_ABORT;
}

// Turns a variable's description into an empty column and its date scale, both at the same index.
// OnValue depends on this having run for a variable before its first value arrives.
int OnVariable(int index, readstat_variable_t* variable, const char* labels, void* context) {
    ReadContext& read = *static_cast<ReadContext*>(context);
    if (index < 0) return Damaged(read, "a variable has a negative number");
    // Several parts may be in here at once, so the shared columns are looked at but not changed; a
    // variable beyond them means that the file gave this part a different header.
    if (read.into) {
        if (static_cast<size_t>(index) >= read.into->columns.size())
            return Damaged(read, "its parts hold different variables");
        // The columns exist: only the dates' scale is needed here.
        if (static_cast<int>(read.scales.size()) <= index) read.scales.resize(index + 1);
        const char* format = readstat_variable_get_format(variable);
        if (readstat_variable_get_type_class(variable) != READSTAT_TYPE_CLASS_STRING)
            read.scales[index] = DateScaleOf(read.code, format ? format : "");
        return READSTAT_HANDLER_OK;
    }
    // ReadStat gives no name (null) for a name field whose first byte is 0.
    const char* name = readstat_variable_get_name(variable);
    // Refusing empty names here gives them a single meaning later: a column still unnamed after
    // the parse is a gap that no description filled.
    if (!name || !*name) return Damaged(read, "variable " + std::to_string(index + 1) + " has no name");
    Column column;
    column.name = name;
    const char* label = readstat_variable_get_label(variable);
    if (label) column.label = label;
    // The name of a value-label set, matched later with the keys of maps. The set itself may
    // arrive after the values, so it cannot be looked up yet.
    if (labels) column.mapName = labels;
    const char* format = readstat_variable_get_format(variable);
    std::string formatText = format ? format : "";
    // A format longer than the display buffer is cut to fit and still ends in a null byte.
    std::snprintf(column.format.display, sizeof column.format.display, "%s", formatText.c_str());
    DateScale scale;
    if (readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING) {
        column.format.type = kDsElemText;
        // The declared width is a starting point: OnValue raises it when a longer text turns up.
        column.format.width = static_cast<int>(readstat_variable_get_storage_width(variable));
    } else {
        scale = DateScaleOf(read.code, formatText);
        column.format.type = scale.daysPerUnit != 0 ? kDsElemDate : kDsElemNumber;
        column.format.width = 0;
    }
    // Growing to index + 1 allows numbers that arrive with gaps. The columns in between stay
    // nameless and are caught at the end of ReadStatLoad.
    if (static_cast<int>(read.data.columns.size()) <= index) read.data.columns.resize(index + 1);
    if (static_cast<int>(read.scales.size()) <= index) read.scales.resize(index + 1);
    const int64_t rows = std::max<int64_t>(read.data.rows, 0);
    // A row count the file cannot hold is not reserved for. The parse still goes on, and the
    // columns grow with the values that really arrive.
    if (FileHoldsRows(read, rows)) {
        if (column.IsText()) column.texts.reserve(rows);
        else column.numbers.reserve(rows);
    }
    read.data.columns[index] = std::move(column);
    read.scales[index] = scale;
    return READSTAT_HANDLER_OK;
}

// Called once for each cell. The into branch writes to a fixed place in a table of full size,
// needing no lock because the parts cover separate rows; the other branch lets its own columns
// grow as values come.
int OnValue(int row, readstat_variable_t* variable, readstat_value_t value, void* context) {
    ReadContext& read = *static_cast<ReadContext*>(context);
    const int index = readstat_variable_get_index(variable);
    const size_t columns = read.into ? read.into->columns.size() : read.data.columns.size();
    // Both sizes are checked because the columns and the scales are separate vectors, and in a
    // part they even belong to different objects.
    if (index < 0 || static_cast<size_t>(index) >= columns || static_cast<size_t>(index) >= read.scales.size())
        return Damaged(read, "a value belongs to no variable");
    if (row < 0) return Damaged(read, "a row number is negative");
    // Suppose a part starts at row 50000. If its first value has row 50000, the base becomes
    // 50000; if it has row 0, the base becomes 0. Either way row - rowBase + rowOffset gives
    // 50000, the right place in the whole table.
    if (read.rowBase < 0) read.rowBase = row >= read.rowOffset ? read.rowOffset : 0;
    if (read.into) {
        Column& column = read.into->columns[static_cast<size_t>(index)];
        const size_t at = static_cast<size_t>(row - read.rowBase + read.rowOffset);
        if (column.IsText()) {
            // A row beyond the table is dropped. Growing the column would move its memory while
            // other parts are writing to it.
            if (at >= column.texts.size()) return READSTAT_HANDLER_OK;
            const char* text = readstat_string_value(value);
            if (text) column.texts[at] = text;
            // The width goes to the part's own list, not to column.format, which the threads
            // share. ReadStatLoad takes the maximum when the parts have finished.
            read.widths[index] = std::max(read.widths[index], static_cast<int>(column.texts[at].size()));
        } else {
            if (at >= column.numbers.size()) return READSTAT_HANDLER_OK;
            double x = NA;
            // Missing values that a file defines for itself need no test in this branch, as only
            // Stata files are read in parts.
            if (!value.is_system_missing && !value.is_tagged_missing) {
                x = value.type == READSTAT_TYPE_DOUBLE ? value.v.double_value : readstat_double_value(value);
                const DateScale& scale = read.scales[index];
                // Turns the file's unit into day numbers. A Stata "%tc" value of 43200000
                // milliseconds becomes zero + 0.5, noon of the first day.
                if (scale.daysPerUnit != 0) x = scale.zero + x * scale.daysPerUnit;
            }
            column.numbers[at] = x;
        }
        // Testing the first column alone keeps this to one check a row.
        if (!read.quiet && index == 0 && row - read.reported >= 100000) {
            read.reported = row;
            // A true result from Status is the user's wish to stop. No damage is recorded, so
            // ReadStatLoad reports it as a cancel.
            if (Status(("Reading row " + std::to_string(row + 1)).c_str())) return READSTAT_HANDLER_ABORT;
        }
        return READSTAT_HANDLER_OK;
    }
    Column& column = read.data.columns[index];
    // Parses that build their own table start at row 0, so rowBase is 0 here and this is the row
    // itself.
    const size_t at = static_cast<size_t>(row - read.rowBase);
    if (column.IsText()) {
        // Rows skipped on the way are left as empty texts.
        if (column.texts.size() <= at) column.texts.resize(at + 1);
        const char* text = readstat_string_value(value);
        if (text) column.texts[at] = text;
        column.format.width = std::max(column.format.width, static_cast<int>(column.texts[at].size()));
    } else {
        double x = NA;
        // Only SPSS files define missing values of their own.
        const bool missing = value.is_system_missing || value.is_tagged_missing ||
                             (read.definedMissing && readstat_value_is_defined_missing(value, variable));
        if (!missing) {
            x = value.type == READSTAT_TYPE_DOUBLE ? value.v.double_value : readstat_double_value(value);
            const DateScale& scale = read.scales[index];
            if (scale.daysPerUnit != 0) x = scale.zero + x * scale.daysPerUnit;
        }
        // Rows normally arrive in order, which makes this a plain append into the reserved memory.
        if (column.numbers.size() == at) column.numbers.push_back(x);
        else {
            // Fills a gap with NA: with 3 numbers present and a value for row 5, rows 3 and 4
            // become NA and row 5 is appended. A row that was already there is overwritten.
            if (column.numbers.size() < at) column.numbers.resize(at, NA);
            if (column.numbers.size() == at) column.numbers.push_back(x);
            else column.numbers[at] = x;
        }
    }
    if (!read.quiet && index == 0 && row - read.reported >= 100000) {
        read.reported = row;
        if (Status(("Reading row " + std::to_string(row + 1)).c_str())) return READSTAT_HANDLER_ABORT;
    }
    return READSTAT_HANDLER_OK;
}

// Gathers the pairs of a set into a table of two columns, "value" and "label". Pairs of different
// sets may come mixed, as the set's name finds the right table each time.
int OnValueLabel(const char* set, readstat_value_t value, const char* label, void* context) {
    ReadContext& read = *static_cast<ReadContext*>(context);
    // A set without a name is one that no variable can name.
    if (!set || !*set) return READSTAT_HANDLER_OK;
    Table& map = read.maps[set];
    // The first pair of a set lays out its table, and the class of that first value decides
    // whether the value column holds texts or numbers.
    if (map.columns.empty()) {
        map.name = set;
        // Kind 1 marks a table of value labels. ReadStatSave tells these from the data table by
        // it.
        map.kind = 1;
        map.columns.resize(2);
        map.columns[0].name = "value";
        map.columns[1].name = "label";
        map.columns[1].format = {kDsElemText, 0, -1, {}};
        const bool text = readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING;
        map.columns[0].format = text ? DsVarFormat{kDsElemText, 0, -1, {}} : DsVarFormat{kDsElemNumber, 0, -1, {}};
    }
    Column& values = map.columns[0];
    if (values.IsText()) {
        const char* text = readstat_string_value(value);
        values.texts.push_back(text ? text : "");
        values.format.width = std::max(values.format.width, static_cast<int>(values.texts.back().size()));
    } else {
        values.numbers.push_back(readstat_value_is_system_missing(value) ? NA : readstat_double_value(value));
    }
    map.columns[1].texts.push_back(label ? label : "");
    map.columns[1].format.width = std::max(map.columns[1].format.width, static_cast<int>(map.columns[1].texts.back().size()));
    // Kept equal to the length of both columns, which ReadStatSave relies on when it walks the
    // pairs.
    ++map.rows;
    return READSTAT_HANDLER_OK;
}

void OnError(const char* message, void* context) {
    ReadContext& read = *static_cast<ReadContext*>(context);
    // Keeps the first message. ReadStatLoad prefers it to the general text of the error code.
    if (message && read.error.empty()) read.error = message;
}

std::string TrimmedMessage(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

namespace {

// ReadStat keeps a pointer to mapped, so the caller must keep it alive until the parser is done.
// Both callers declare it before the parser and free the parser before they return.
readstat_parser_t* NewParser(MappedFile& mapped) {
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_open_handler(parser, MappedOpen);
    readstat_set_close_handler(parser, MappedClose);
    readstat_set_seek_handler(parser, MappedSeek);
    readstat_set_read_handler(parser, MappedRead);
    readstat_set_update_handler(parser, MappedUpdate);
    readstat_set_io_ctx(parser, &mapped);
    return parser;
}

// A code that is none of the four named formats is read as a SAS transport file.
readstat_error_t Parse(readstat_parser_t* parser, int code, const std::string& path, void* context) {
    switch (code) {
        case kDsFormatStata: return readstat_parse_dta(parser, path.c_str(), context);
        case kDsFormatSpss: return readstat_parse_sav(parser, path.c_str(), context);
        case kDsFormatSpssPortable: return readstat_parse_por(parser, path.c_str(), context);
        case kDsFormatSas: return readstat_parse_sas7bdat(parser, path.c_str(), context);
        default: return readstat_parse_xport(parser, path.c_str(), context);
    }
}

// Reads the rows from offset on, at most limit of them (0: all).
readstat_error_t ParseRows(int code, const std::string& path, ReadContext& read, long offset, long limit) {
    // A mapping for each call gives parts that run at the same time a file position of their own.
    MappedFile mapped;
    readstat_parser_t* parser = NewParser(mapped);
    readstat_set_metadata_handler(parser, OnMetadata);
    readstat_set_variable_handler(parser, OnVariable);
    readstat_set_value_handler(parser, OnValue);
    readstat_set_value_label_handler(parser, OnValueLabel);
    readstat_set_error_handler(parser, OnError);
    if (offset > 0) readstat_set_row_offset(parser, offset);
    if (limit > 0) readstat_set_row_limit(parser, limit);
    read.rowOffset = offset;
    // A parse from the start knows its base at once. With an offset, the -1 leaves the decision to
    // the first value in OnValue.
    read.rowBase = offset > 0 ? -1 : 0;
    read.definedMissing = code == kDsFormatSpss || code == kDsFormatSpssPortable;
    const readstat_error_t error = Parse(parser, code, path, &read);
    readstat_parser_free(parser);
    return error;
}

// The rows a Stata file says it holds; -1 when its header cannot be read.
int64_t StataRowCount(const std::string& path) {
    MappedFile mapped;
    readstat_parser_t* parser = NewParser(mapped);
    int64_t rows = -1;
    readstat_set_metadata_handler(parser, OnMetadataCount);
    // The result is ignored on purpose: success ends in an abort from OnMetadataCount. What counts
    // is whether rows was set, and a file that fails earlier leaves it at -1.
    readstat_parse_dta(parser, path.c_str(), &rows);
    readstat_parser_free(parser);
    return rows;
}

// The data rows of a Stata file (releases 117 to 119, low byte first) whose
// variables are all numbers, read straight from its data section: the rows
// are fixed records, so no parser is needed between the bytes and the
// columns. False, with nothing changed, when the file is not of that form
// or its sections do not tie up; the caller then reads it through
// ReadStat. Missing values (".", ".a" to ".z") above each type's largest
// number become NA, as ReadStat marks them.
uint32_t Bytes4(const unsigned char* b) {
    // The widening comes before the shifts, because a byte of 0x80 or more shifted by 24 as an int
    // would run into the sign bit. Building the number from bytes also makes the result
    // independent of the machine's own byte order.
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}
uint64_t Bytes8(const unsigned char* b) { return Bytes4(b) | static_cast<uint64_t>(Bytes4(b + 4)) << 32; }

// Walks the file with a cursor, at, that its helpers move forward after a successful match or
// read. The fixed tags between the fields serve as checkpoints: a wrong length or offset makes the
// next tag fail to match.
class StataRows {
public:
    // The scales and the table's columns come from a ReadStat parse of the same file, and Read
    // compares their number with the header before using them.
    bool Read(const std::string& path, int64_t rows, const std::vector<DateScale>& scales, Table& table);
    // Set (Read false) when the status handler asked to stop.
    bool cancelled = false;

private:
    // Testing n against size_ - at, after at itself, cannot overflow even when at is a wild offset
    // from the file. A read that returns fewer bytes than asked for counts as a failure.
    bool Fetch(uint64_t at, void* out, size_t n) {
        return at <= size_ && n <= size_ - at && ::pread(fd_, out, n, static_cast<off_t>(at)) == static_cast<ssize_t>(n);
    }
    // Compares the tag without its null byte and moves past it on a match. Tags of more than 64
    // bytes are refused; the longest one used here has 39.
    bool Expect(uint64_t& at, const char* tag) {
        const size_t n = std::strlen(tag);
        char bytes[64];
        if (n > sizeof bytes || !Fetch(at, bytes, n) || std::memcmp(bytes, tag, n) != 0) return false;
        at += n;
        return true;
    }
    template <class T>
    bool Number(uint64_t& at, T* out) {
        unsigned char bytes[sizeof(T)];
        if (!Fetch(at, bytes, sizeof bytes)) return false;
        uint64_t value = 0;
        // Starts from the last byte, since the lowest comes first in the file: the bytes 34 12
        // (hex) give 0x12 and then 0x1234.
        for (size_t k = sizeof bytes; k-- > 0;) value = value << 8 | bytes[k];
        *out = static_cast<T>(value);
        at += sizeof bytes;
        return true;
    }
    int fd_ = -1;
    uint64_t size_ = 0;
};

bool StataRows::Read(const std::string& path, int64_t rows, const std::vector<DateScale>& scales, Table& table) {
    fd_ = ::open(path.c_str(), O_RDONLY);
    if (fd_ < 0) return false;
    // Closes the descriptor on each of the many returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd_};
    struct stat info;
    if (fstat(fd_, &info) != 0) return false;
    size_ = static_cast<uint64_t>(info.st_size);
    uint64_t at = 0;
    char release[3];
    if (!Expect(at, "<stata_dta><header><release>") || !Fetch(at, release, 3)) return false;
    // The release stands as three digits, so "118" gives 100 + 10 + 8.
    const int version = (release[0] - '0') * 100 + (release[1] - '0') * 10 + (release[2] - '0');
    if (version < 117 || version > 119) return false;
    at += 3;
    // LSF means low byte first. A file written high byte first says MSF here, fails the match and
    // is left to ReadStat, so Number needs to know just one order.
    if (!Expect(at, "</release><byteorder>LSF</byteorder><K>")) return false;
    uint64_t variables = 0, count = 0;
    // The variable count takes four bytes in release 119 and two in the releases before it.
    if (version == 119) {
        uint32_t k = 0;
        if (!Number(at, &k)) return false;
        variables = k;
    } else {
        uint16_t k = 0;
        if (!Number(at, &k)) return false;
        variables = k;
    }
    if (!Expect(at, "</K><N>")) return false;
    // The row count takes four bytes in release 117 and eight in the later ones.
    if (version == 117) {
        uint32_t n = 0;
        if (!Number(at, &n)) return false;
        count = n;
    } else if (!Number(at, &count)) {
        return false;
    }
    // The loops below index the columns and the scales by the header's variable numbers, so the
    // sizes must agree before going on. The row count must be the one ReadStat reported too.
    if (variables != table.columns.size() || variables != scales.size() || count != static_cast<uint64_t>(rows))
        return false;
    if (!Expect(at, "</N><label>")) return false;
    uint64_t labelSize = 0;
    // The label's length is one byte in release 117 and two afterwards; it counts bytes, so it can
    // be added to the cursor directly.
    if (version == 117) {
        uint8_t n = 0;
        if (!Number(at, &n)) return false;
        labelSize = n;
    } else {
        uint16_t n = 0;
        if (!Number(at, &n)) return false;
        labelSize = n;
    }
    at += labelSize;
    if (!Expect(at, "</label><timestamp>")) return false;
    uint8_t stampSize = 0;
    if (!Number(at, &stampSize)) return false;
    at += stampSize;
    if (!Expect(at, "</timestamp></header><map>")) return false;
    // Offsets of the file's sections, counted from its start. The two used below are each
    // confirmed by the tag found there.
    uint64_t map[14];
    for (uint64_t& offset : map)
        if (!Number(at, &offset)) return false;
    // The variable types: numbers only, each of its fixed width.
    at = map[2];
    if (!Expect(at, "<variable_types>")) return false;
    std::vector<uint16_t> types(variables);
    std::vector<size_t> offsets(variables);
    size_t width = 0;
    for (uint64_t k = 0; k < variables; ++k) {
        if (!Number(at, &types[k])) return false;
        // Each value starts where the one before it ends, with no padding. An int, a double and a
        // byte give the offsets 0, 2 and 10 and a row width of 11.
        offsets[k] = width;
        switch (types[k]) {
            case 65530: width += 1; break;  // byte
            case 65529: width += 2; break;  // int
            case 65528: width += 4; break;  // long
            case 65527: width += 4; break;  // float
            case 65526: width += 8; break;  // double
            default: return false;          // a text
        }
        // ReadStat's view of the column must agree that it holds numbers, because the decoded
        // values go into numbers.
        if (table.columns[k].IsText()) return false;
    }
    uint64_t data = map[9];
    // Moves data past the tag to the first row, and proves on the way that data is not beyond
    // size_, which the subtraction below needs.
    if (!Expect(data, "<data>")) return false;
    // A width of 0, from a file without variables, must be caught before the division. Dividing
    // avoids count * width, which a huge count could overflow; once this test has passed, the
    // product is known to fit.
    if (width == 0 || count > (size_ - data) / width) return false;
    uint64_t end = data + count * width;
    // The closing tag must stand exactly behind the last row. This ties the count and the computed
    // width to the file: one wrong byte in the width would miss it.
    if (!Expect(end, "</data>")) return false;

    std::vector<double*> out(variables);
    for (uint64_t k = 0; k < variables; ++k) {
        std::vector<double>& numbers = table.columns[k].numbers;
        // Drops the first row left by the ReadStat parse, which is read again below.
        numbers.clear();
        numbers.reserve(static_cast<size_t>(count));
        // The advice comes between reserve and resize because resize is what first writes to the
        // memory.
        AdviseHugePages(numbers.data(), numbers.capacity() * sizeof(double));
        numbers.resize(static_cast<size_t>(count));
        // The columns do not grow after this point, so the pointers stay valid throughout the
        // decoding.
        out[k] = numbers.data();
    }
    // Blocks of whole rows, decoded a row at a time.
    const size_t blockRows = std::max<size_t>(1, (size_t{4} << 20) / width);
    std::vector<unsigned char> block(blockRows * width);
    uint64_t reported = 0;
    for (uint64_t row = 0; row < count;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(blockRows, count - row));
        if (!Fetch(data + row * width, block.data(), n * width)) return false;
        // Within a block the work goes column by column, so the switch on the type runs once for a
        // column and block rather than for each value.
        for (uint64_t k = 0; k < variables; ++k) {
            const unsigned char* p = block.data() + offsets[k];
            double* to = out[k] + row;
            const DateScale& scale = scales[k];
            // Takes one column out of the block: p starts at its value in the first row and moves
            // on by a whole row width. Each decoder passed in gets its own instance of the loop.
            auto put = [&](auto decode) {
                for (size_t r = 0; r < n; ++r, p += width) {
                    double x = decode(p);
                    // NA is left alone; other values of a date column are turned into day numbers
                    // just as OnValue does it.
                    if (!IsMissing(x) && scale.daysPerUnit != 0) x = scale.zero + x * scale.daysPerUnit;
                    to[r] = x;
                }
            };
            switch (types[k]) {
                case 65530:
                    put([](const unsigned char* b) {
                        // Through the signed type, the byte FF becomes -1, while 65 (hex) becomes
                        // 101, which is past the limit of 100 and so missing.
                        const int8_t v = static_cast<int8_t>(b[0]);
                        return v > 100 ? NA : static_cast<double>(v);
                    });
                    break;
                case 65529:
                    put([](const unsigned char* b) {
                        // The two bytes are joined as an int and then narrowed to get the sign: FF
                        // FF is 65535 and becomes -1.
                        const int16_t v = static_cast<int16_t>(b[0] | b[1] << 8);
                        return v > 32740 ? NA : static_cast<double>(v);
                    });
                    break;
                case 65528:
                    put([](const unsigned char* b) {
                        const int32_t v = static_cast<int32_t>(Bytes4(b));
                        return v > 2147483620 ? NA : static_cast<double>(v);
                    });
                    break;
                case 65527:
                    put([](const unsigned char* b) {
                        const float v = std::bit_cast<float>(Bytes4(b));
                        // The limit is given as a bit pattern because it must be exact: the next
                        // float above it is already a missing value.
                        return v > std::bit_cast<float>(0x7effffffu) ? NA : static_cast<double>(v);
                    });
                    break;
                default:
                    put([](const unsigned char* b) {
                        const double v = std::bit_cast<double>(Bytes8(b));
                        // The same exact limit for doubles, whose missing values begin just above
                        // this pattern.
                        return v > std::bit_cast<double>(0x7fdfffffffffffffull) ? NA : v;
                    });
                    break;
            }
        }
        row += n;
        // Checked once a block, so the texts come at block ends at least 100000 rows apart. After
        // the last block there is nothing left to announce or stop.
        if (row - reported >= 100000 && row < count) {
            reported = row;
            if (Status(("Reading row " + std::to_string(row + 1)).c_str())) {
                // Without this mark the caller would take the false result for an unsuitable file
                // and start reading it again through ReadStat.
                cancelled = true;
                return false;
            }
        }
    }
    table.rows = static_cast<int64_t>(count);
    return true;
}

// Whether every column holds numbers and every value-label set the columns
// name was read.
bool NumbersWithTheirMaps(const ReadContext& read) {
    for (const Column& column : read.data.columns) {
        if (column.IsText()) return false;
        // The columns come from a parse limited to one row. If that parse did not deliver a set
        // that a column names, the direct way is given up, because it reads no labels itself.
        if (!column.mapName.empty() && read.maps.find(column.mapName) == read.maps.end()) return false;
    }
    return true;
}

// Stata files of many rows are read in parts at once, up to four: their
// rows have one width, so each later part starts by a seek. A part holds at
// least half this many rows.
constexpr int64_t kRowsForTwoParts = 200000;
constexpr unsigned kMostParts = 4;

}  // namespace

// Takes one of three ways: straight from the data section for Stata files of numbers only, in
// parallel parts for large Stata files, or in one ReadStat parse. They meet again at the error
// checks, and tables is added to only after these have passed, with the data table ahead of its
// label sets.
int ReadStatLoad(int code, const std::string& path, std::vector<Table>& tables) {
    ReadContext read;
    read.code = code;
    read.tables = &tables;
    const size_t slash = path.find_last_of('/');
    read.data.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = read.data.name.find_last_of('.');
    // Removes the last extension: "a.b.sav" becomes "a.b". A name whose only dot is its first
    // character stays whole, as nothing would be left of it.
    if (dot != std::string::npos && dot > 0) read.data.name.resize(dot);
    readstat_error_t error = READSTAT_OK;
    struct stat info;
    // A size of 0 after a failed stat merely prevents reserving memory; the parse that follows
    // reports the failure.
    read.fileBytes = ::stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
    // For formats other than Stata the -1 rules out both faster ways below.
    const int64_t total = code == kDsFormatStata ? StataRowCount(path) : -1;
    // May be 0 when the number is not known, which then leads to the single parse.
    const unsigned cores = std::thread::hardware_concurrency();
    bool direct = false;
    if (total > 0) {
        // Numbers only: ReadStat reads the header, the first row and the
        // value labels, the rows come straight from the data section.
        ReadContext head;
        // The attempt gets a context of its own, so when it fails, read is still as it was for the
        // ways below.
        head.code = code;
        head.fileBytes = read.fileBytes;
        head.tables = &tables;
        head.data.name = read.data.name;
        StataRows rows;
        // The order matters: the first parse fills the columns and scales that rows.Read needs,
        // and the check of the label sets spares reading the data when it would be of no use.
        if (ParseRows(code, path, head, 0, 1) == READSTAT_OK && NumbersWithTheirMaps(head) &&
            rows.Read(path, total, head.scales, head.data)) {
            read = std::move(head);
            direct = true;
        }
        if (rows.cancelled) return Fail(kDsCancelled, "Cancelled by the user");
    }
    // Parts are sized by the header's count: only one the file can hold.
    if (!direct && total >= kRowsForTwoParts && cores > 1 && total <= read.fileBytes) {
        // The header and the first row give the columns, sized for every
        // row; then each part writes its rows in place.
        error = ParseRows(code, path, read, 0, 1);
        // Three limits apply: the cores, four parts, and 100000 rows a part. With 8 cores, 250000
        // rows make 2 parts and 450000 make 4. The test for kRowsForTwoParts above ensures at
        // least 2.
        const size_t partCount = static_cast<size_t>(
            std::min<int64_t>({static_cast<int64_t>(std::min(cores, kMostParts)), total / (kRowsForTwoParts / 2)}));
        std::vector<ReadContext> parts(partCount);
        for (size_t p = 0; p < partCount; ++p) {
            parts[p].code = code;
            // The parts all point to this one table, so its columns must not be added to, moved or
            // resized while they run.
            parts[p].into = &read.data;
            parts[p].widths.assign(read.data.columns.size(), 0);
            // Status texts belong to the interface thread: only the first
            // part, read there, gives them.
            parts[p].quiet = p > 0;
        }
        if (error == READSTAT_OK) {
            for (Column& column : read.data.columns) {
                if (column.IsText()) {
                    // Gives each row its place before the threads start. The row read for the
                    // header is wiped as well, and the first part reads it again.
                    column.texts.assign(static_cast<size_t>(total), std::string());
                } else {
                    column.numbers.clear();
                    column.numbers.reserve(static_cast<size_t>(total));
                    AdviseHugePages(column.numbers.data(), column.numbers.capacity() * sizeof(double));
                    column.numbers.assign(static_cast<size_t>(total), NA);
                }
            }
            // A part ends where the next begins, so no row is lost or read twice. For 250001 rows
            // in 2 parts the starts are 0, 125000 and 250001, which makes 125000 and 125001 rows.
            auto firstRow = [&](size_t p) {
                return static_cast<long>(total * static_cast<int64_t>(p) / static_cast<int64_t>(partCount));
            };
            std::vector<readstat_error_t> errors(partCount, READSTAT_OK);
            auto readPart = [&](size_t p) {
                // A part writes just its own context and its own slot of errors, besides its own
                // rows of the table.
                errors[p] = ParseRows(code, path, parts[p], firstRow(p), firstRow(p + 1) - firstRow(p));
            };
            ShareOut(partCount, partCount, readPart);
            // The failed part that comes first in the file decides the message, whichever failed
            // first in time.
            for (size_t p = 0; p < partCount && error == READSTAT_OK; ++p) {
                if (errors[p] != READSTAT_OK) {
                    error = errors[p];
                    read.error = parts[p].error;
                    read.damage = parts[p].damage;
                }
            }
        }
        if (error == READSTAT_OK) {
            // The value labels stand behind the data: whichever part read them.
            for (ReadContext& part : parts)
                if (read.maps.empty() && !part.maps.empty()) read.maps = std::move(part.maps);
            // Brings the widths together now that no thread writes them; the declared width
            // remains the minimum.
            for (size_t k = 0; k < read.data.columns.size(); ++k) {
                Column& column = read.data.columns[k];
                if (!column.IsText()) continue;
                for (const ReadContext& part : parts) column.format.width = std::max(column.format.width, part.widths[k]);
            }
        }
    } else if (!direct) {
        error = ParseRows(code, path, read, 0, 0);
    }
    // Must come before the test for an abort. Damaged stops the parse with that same code, and the
    // damage would otherwise be reported as a cancel.
    if (!read.damage.empty()) return Fail(kDsReadFailed, "Unable to read '" + path + "': " + read.damage);
    if (error == READSTAT_ERROR_USER_ABORT) return Fail(kDsCancelled, "Cancelled by the user");
    if (error != READSTAT_OK) {
        // A read or seek past the end is a file cut short, or one whose
        // header points beyond it; the library's own text for it reports
        // the errno of a read that did not fail ("Success").
        if (error == READSTAT_ERROR_READ || error == READSTAT_ERROR_SEEK)
            return Fail(kDsReadFailed, "Unable to read '" + path + "': the file is short or damaged (it ends before the data it describes)");
        std::string message = read.error.empty() ? readstat_error_message(error) : TrimmedMessage(read.error);
        return Fail(kDsReadFailed, "Unable to read '" + path + "': " + message);
    }
    // Rows that the file did not count up front are those its values filled.
    int64_t rows = 0;
    // The longest column decides, as a parse may leave some columns shorter than others.
    for (const Column& column : read.data.columns)
        rows = std::max<int64_t>(rows, column.IsText() ? column.texts.size() : column.numbers.size());
    read.data.rows = rows;
    // A variable the file never described leaves its column without a name.
    for (size_t k = 0; k < read.data.columns.size(); ++k)
        if (read.data.columns[k].name.empty())
            return Fail(kDsReadFailed, "Unable to read '" + path + "': variable " + std::to_string(k + 1) + " has no name");
    // Brings the columns to one length, so that a row number is valid in each of them. The places
    // added are empty texts or NA.
    for (Column& column : read.data.columns) {
        if (column.IsText()) column.texts.resize(rows);
        else column.numbers.resize(rows, NA);
    }
    tables.push_back(std::move(read.data));
    for (auto& entry : read.maps) tables.push_back(std::move(entry.second));
    return Ok();
}

namespace {

// write() may take fewer bytes than it was given, so the rest is offered again until everything is
// out. A result of 0 counts as failure too, since the loop could otherwise go on forever.
ssize_t WriteBytes(const void* bytes, size_t n, void* context) {
    const int fd = *static_cast<int*>(context);
    const char* p = static_cast<const char*>(bytes);
    size_t done = 0;
    while (done < n) {
        const ssize_t k = ::write(fd, p + done, n - done);
        if (k <= 0) return -1;
        done += static_cast<size_t>(k);
    }
    return static_cast<ssize_t>(n);
}

// Whether the column can be stored as Stata's long. Its values above 2147483620 stand for missing,
// so the limit lies below that of int32. Missing values are passed over, which means that a column
// with nothing else in it qualifies.
bool AllIntegers(const Column& column) {
    for (double x : column.numbers)
        if (!IsMissing(x) && (x != std::floor(x) || std::fabs(x) > 2147483620.0)) return false;
    return true;
}

struct WriteError {
    std::string message;
};
void OnWriteError(const char* message, void* context) {
    WriteError& error = *static_cast<WriteError*>(context);
    if (message && error.message.empty()) error.message = message;
}

}  // namespace

// Writes the first table that is not a set of value labels, and the sets its columns name. The
// order follows ReadStat's needs: label sets exist before the variables that refer to them, and
// the variables before writing begins, when the header goes out.
int ReadStatSave(int code, const std::string& path, const std::vector<Table>& tables) {
    const Table* data = nullptr;
    std::map<std::string, const Table*> maps;
    for (const Table& table : tables) {
        // Names are compared in lower case, here and at each lookup below. Of two sets whose names
        // differ only in case, the later one is kept.
        if (table.kind == 1) maps[Lower1252(table.name)] = &table;
        else if (!data) data = &table;
    }
    if (!data) return Fail(kDsWriteFailed, "Nothing to write");
    platform::FileReplacement replacement;
    if (!replacement.Begin(path)) return Fail(kDsCannotOpen, "Unable to create '" + path + "'");
    // Kept in a variable because ReadStat receives its address as the context, which WriteBytes
    // turns back into a descriptor.
    int fd = replacement.Descriptor();
    readstat_writer_t* writer = readstat_writer_init();
    readstat_set_data_writer(writer, WriteBytes);
    WriteError writeError;
    readstat_writer_set_error_handler(writer, OnWriteError);
    if (code == kDsFormatStata) readstat_writer_set_file_format_version(writer, 118);
    if (code == kDsFormatSasTransport) readstat_writer_set_file_format_version(writer, 5);
    if (!data->description.empty()) readstat_writer_set_file_label(writer, data->description.c_str());

    // Which columns have a map, and whether they are written as integers
    // (Stata keeps value labels on integers only).
    std::vector<const Table*> columnMaps(data->columns.size(), nullptr);
    std::vector<bool> asInteger(data->columns.size(), false);
    std::map<std::string, readstat_label_set_t*> sets;
    for (size_t k = 0; k < data->columns.size(); ++k) {
        const Column& column = data->columns[k];
        if (column.mapName.empty() || code == kDsFormatSasTransport) continue;
        auto found = maps.find(Lower1252(column.mapName));
        if (found == maps.end()) continue;
        const Table& map = *found->second;
        // A label set has one value type, so it must match the column's. The size test protects
        // the use of columns 0 and 1 below.
        if (map.columns.size() < 2 || map.columns[0].IsText() != column.IsText()) continue;
        // If either the column or the set's values are not whole numbers, the column is written
        // without labels, so that no value has to be rounded for them.
        if (code == kDsFormatStata && (column.IsText() || !AllIntegers(column) || !AllIntegers(map.columns[0])))
            continue;
        columnMaps[k] = &map;
        asInteger[k] = code == kDsFormatStata;
    }
    for (size_t k = 0; k < data->columns.size(); ++k) {
        const Table* map = columnMaps[k];
        // Several columns may share a set, which is added to the file once.
        if (!map || sets.count(Lower1252(map->name))) continue;
        const bool text = map->columns[0].IsText();
        readstat_type_t type = text ? READSTAT_TYPE_STRING : asInteger[k] ? READSTAT_TYPE_INT32 : READSTAT_TYPE_DOUBLE;
        readstat_label_set_t* set = readstat_add_label_set(writer, type, map->name.c_str());
        for (int64_t r = 0; r < map->rows; ++r) {
            const char* label = map->columns[1].texts[r].c_str();
            if (text) readstat_label_string_value(set, map->columns[0].texts[r].c_str(), label);
            else if (type == READSTAT_TYPE_INT32)
                readstat_label_int32_value(set, static_cast<int32_t>(map->columns[0].numbers[r]), label);
            else readstat_label_double_value(set, map->columns[0].numbers[r], label);
        }
        sets[Lower1252(map->name)] = set;
    }
    std::vector<readstat_variable_t*> variables;
    for (size_t k = 0; k < data->columns.size(); ++k) {
        const Column& column = data->columns[k];
        readstat_variable_t* variable;
        if (column.IsText()) {
            // A column holding nothing but empty texts has width 0, while the variable needs at
            // least one byte.
            variable = readstat_add_variable(writer, column.name.c_str(), READSTAT_TYPE_STRING,
                                             std::max(1, column.format.width));
        } else {
            variable = readstat_add_variable(writer, column.name.c_str(),
                                             asInteger[k] ? READSTAT_TYPE_INT32 : READSTAT_TYPE_DOUBLE, 8);
        }
        if (!column.label.empty()) readstat_variable_set_label(variable, column.label.c_str());
        if (column.format.type == kDsElemDate) {
            const char* format = code == kDsFormatStata ? "%td" : code == kDsFormatSpss ? "DATE11" : "DATE9";
            readstat_variable_set_format(variable, format);
        }
        // The entry exists already, as the loop over columnMaps above added a set for each map
        // found there.
        if (columnMaps[k]) readstat_variable_set_label_set(variable, sets[Lower1252(columnMaps[k]->name)]);
        variables.push_back(variable);
    }
    readstat_error_t error;
    const long rows = static_cast<long>(data->rows);
    if (code == kDsFormatStata) error = readstat_begin_writing_dta(writer, &fd, rows);
    else if (code == kDsFormatSpss) error = readstat_begin_writing_sav(writer, &fd, rows);
    else error = readstat_begin_writing_xport(writer, &fd, rows);
    // The error is part of both loop conditions, so the first failure ends the writing and its
    // code reaches the message below.
    for (long r = 0; r < rows && error == READSTAT_OK; ++r) {
        error = readstat_begin_row(writer);
        for (size_t k = 0; k < data->columns.size() && error == READSTAT_OK; ++k) {
            const Column& column = data->columns[k];
            if (column.IsText()) {
                error = readstat_insert_string_value(writer, variables[k], column.texts[r].c_str());
                continue;
            }
            double x = column.numbers[r];
            // Infinite values have no counterpart here and are written as missing.
            if (IsMissing(x) || !std::isfinite(x)) {
                error = readstat_insert_missing_value(writer, variables[k]);
                continue;
            }
            if (column.format.type == kDsElemDate) {
                // The reverse of DateScaleOf: day kDay1582 + 1.5 goes to SPSS as 129600 seconds,
                // while the other formats get days counted from kDay1960.
                x = code == kDsFormatSpss ? (x - kDay1582) * 86400.0 : x - kDay1960;
                // "%td" counts whole days, so the time of day is dropped. floor keeps this right
                // before the zero day as well: -0.5 becomes -1, the day it belongs to, where a
                // cast would give 0.
                if (code == kDsFormatStata) x = std::floor(x);
            }
            if (asInteger[k]) error = readstat_insert_int32_value(writer, variables[k], static_cast<int32_t>(x));
            else error = readstat_insert_double_value(writer, variables[k], x);
        }
        if (error == READSTAT_OK) error = readstat_end_row(writer);
    }
    // The ending is written only after all rows have gone through, and its own failure is caught
    // by the same check below.
    if (error == READSTAT_OK) error = readstat_end_writing(writer);
    readstat_writer_free(writer);
    if (error != READSTAT_OK) {
        // After a failure the partly written output is given up instead of being committed.
        replacement.Discard();
        std::string message = writeError.message.empty() ? readstat_error_message(error) : TrimmedMessage(writeError.message);
        return Fail(kDsWriteFailed, "Unable to write '" + path + "': " + message);
    }
    // The commit comes last, after ReadStat has written its final bytes and the writer is gone,
    // and it can still fail by itself.
    if (!replacement.Commit()) return Fail(kDsWriteFailed, "Unable to write '" + path + "'");
    return Ok();
}

}  // namespace dset
