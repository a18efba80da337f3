// Queries of the database library: a where text is read into a syntax tree
// of and, or, not and comparisons, which is written out as SQL over a fixed
// list of fields with every value bound as a parameter, so that no text of
// a query reaches the SQL itself. Also the query fields of a stored
// record, read from the page header that the record writer puts first.
#include <fnmatch.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/text/text_case.h"
#include "database/oxdb/oxdb.h"
#include "database/oxdb/oxdb_internal.h"

namespace oxdb {
namespace {

// --- the fields ------------------------------------------------------------------------

enum class FieldKind { Text, Number, Frequency };
struct Field {
    const char* name;
    const char* column;
    FieldKind kind;
};
const Field kFields[] = {
    {"name", "name", FieldKind::Text},
    {"type", "type", FieldKind::Text},
    {"freq", "freq", FieldKind::Frequency},
    {"start", "start", FieldKind::Text},
    {"end", "\"end\"", FieldKind::Text},
    {"obs", "obs", FieldKind::Number},
    {"description", "description", FieldKind::Text},
    {"label", "label", FieldKind::Text},
    {"last_write", "last_write", FieldKind::Text},
    {"last_update", "last_update", FieldKind::Text},
    {"is_generated", "is_generated", FieldKind::Number},
};

const Field* FindField(const std::string& name) {
    const std::string key = LowerAscii(name);
    for (const Field& field : kFields)
        if (key == field.name) return &field;
    return nullptr;
}

bool QueryError(const std::string& message) { return Fail(OXDB_ERR_QUERY, message) == 0; }

// --- the where text --------------------------------------------------------------------

struct Token {
    enum Kind { End, Word, Quoted, Operator, Open, Close } kind = End;
    std::string text;
};

std::vector<Token> Tokenise(const std::string& text, bool* ok) {
    std::vector<Token> tokens;
    size_t i = 0;
    *ok = true;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '(' || c == ')') {
            tokens.push_back({c == '(' ? Token::Open : Token::Close, std::string(1, c)});
            ++i;
        } else if (c == '=' || c == '<' || c == '>' || c == '!') {
            std::string op(1, c);
            if (i + 1 < text.size() && (text[i + 1] == '=' || (c == '<' && text[i + 1] == '>'))) op += text[i + 1];
            if (op == "!") {
                *ok = false;
                return tokens;
            }
            tokens.push_back({Token::Operator, op});
            i += op.size();
        } else if (c == '"' || c == '\'') {
            // A doubled quote inside stands for one.
            std::string value;
            size_t j = i + 1;
            bool closed = false;
            while (j < text.size()) {
                if (text[j] == c) {
                    if (j + 1 < text.size() && text[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += text[j++];
            }
            if (!closed) {
                *ok = false;
                return tokens;
            }
            tokens.push_back({Token::Quoted, value});
            i = j;
        } else {
            size_t j = i;
            while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) &&
                   std::strchr("()=<>!\"'", text[j]) == nullptr)
                ++j;
            tokens.push_back({Token::Word, text.substr(i, j - i)});
            i = j;
        }
    }
    tokens.push_back({Token::End, ""});
    return tokens;
}

struct Node {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::vector<std::unique_ptr<Node>> children;
    const Field* field = nullptr;
    std::string op;  // =, <>, <, >, <=, >=, matches
    std::string value;
};

class WhereParser {
public:
    explicit WhereParser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    std::unique_ptr<Node> Parse() {
        auto node = ParseOr();
        if (node && Peek().kind != Token::End) {
            QueryError("unexpected '" + Peek().text + "' in the query condition");
            return nullptr;
        }
        return node;
    }

private:
    const Token& Peek() const { return tokens_[position_]; }
    bool IsWord(const char* word) const { return Peek().kind == Token::Word && LowerAscii(Peek().text) == word; }

    std::unique_ptr<Node> Joined(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right) {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->children.push_back(std::move(left));
        node->children.push_back(std::move(right));
        return node;
    }

    std::unique_ptr<Node> ParseOr() {
        auto left = ParseAnd();
        while (left && IsWord("or")) {
            ++position_;
            auto right = ParseAnd();
            if (!right) return nullptr;
            left = Joined(Node::Or, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> ParseAnd() {
        auto left = ParseNot();
        while (left && IsWord("and")) {
            ++position_;
            auto right = ParseNot();
            if (!right) return nullptr;
            left = Joined(Node::And, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> ParseNot() {
        if (IsWord("not")) {
            ++position_;
            auto inner = ParseNot();
            if (!inner) return nullptr;
            auto node = std::make_unique<Node>();
            node->kind = Node::Not;
            node->children.push_back(std::move(inner));
            return node;
        }
        if (Peek().kind == Token::Open) {
            ++position_;
            auto inner = ParseOr();
            if (!inner) return nullptr;
            if (Peek().kind != Token::Close) {
                QueryError("a ')' is missing in the query condition");
                return nullptr;
            }
            ++position_;
            return inner;
        }
        return ParseComparison();
    }

    std::unique_ptr<Node> ParseComparison() {
        if (Peek().kind != Token::Word) {
            QueryError("a field name is missing in the query condition");
            return nullptr;
        }
        auto node = std::make_unique<Node>();
        node->field = FindField(Peek().text);
        if (!node->field) {
            QueryError("'" + Peek().text + "' is not a field of the query");
            return nullptr;
        }
        ++position_;
        if (IsWord("matches")) {
            node->op = "matches";
        } else if (Peek().kind == Token::Operator) {
            node->op = Peek().text == "!=" ? "<>" : Peek().text;
        } else {
            QueryError(std::string("a comparison is missing after ") + node->field->name);
            return nullptr;
        }
        ++position_;
        if (Peek().kind != Token::Word && Peek().kind != Token::Quoted) {
            QueryError(std::string("a value is missing after ") + node->field->name + " " + node->op);
            return nullptr;
        }
        node->value = Peek().text;
        ++position_;
        return node;
    }

    std::vector<Token> tokens_;
    size_t position_ = 0;
};

bool Emit(const Node& node, BoundCondition* out) {
    switch (node.kind) {
        case Node::And:
        case Node::Or:
            out->sql += "(";
            if (!Emit(*node.children[0], out)) return false;
            out->sql += node.kind == Node::And ? " AND " : " OR ";
            if (!Emit(*node.children[1], out)) return false;
            out->sql += ")";
            return true;
        case Node::Not:
            out->sql += "NOT (";
            if (!Emit(*node.children[0], out)) return false;
            out->sql += ")";
            return true;
        case Node::Compare:
            break;
    }
    const Field& field = *node.field;
    if (node.op == "matches") {
        out->sql += std::string("oxdb_match(?, ") + field.column + ")";
        out->textValues.push_back(node.value);
        out->isNumber.push_back(0);
        out->numberValues.push_back(0);
        return true;
    }
    if (field.kind == FieldKind::Text) {
        out->sql += std::string(field.column) + " " + node.op + " ? COLLATE NOCASE";
        out->textValues.push_back(node.value);
        out->isNumber.push_back(0);
        out->numberValues.push_back(0);
        return true;
    }
    double number = 0;
    if (field.kind == FieldKind::Frequency) {
        const int rank = FrequencyRank(node.value);
        if (rank < 0) return QueryError("'" + node.value + "' is not a frequency");
        number = rank;
        out->sql += std::string("freq_rank ") + node.op + " ?";
    } else {
        char* end = nullptr;
        number = std::strtod(node.value.c_str(), &end);
        if (node.value.empty() || *end) return QueryError("'" + node.value + "' is not a number");
        out->sql += std::string(field.column) + " " + node.op + " ?";
    }
    out->textValues.emplace_back();
    out->isNumber.push_back(1);
    out->numberValues.push_back(number);
    return true;
}

// --- record headers --------------------------------------------------------------------

int16_t Le16(const unsigned char* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
int32_t Le32(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

const char* TypeKeyword(int code) {
    switch (code) {
        case 1: return "sample";
        case 3: return "equation";
        case 4: return "graph";
        case 5: return "table";
        case 6: return "text";
        case 8: return "model";
        case 9: return "system";
        case 10: return "var";
        case 12: return "pool";
        case 13: return "sspace";
        case 14: return "logl";
        case 15: return "alpha";
        case 16: return "valmap";
        case 17: return "factor";
        case 18: return "spool";
        case 30:
        case 34:
        case 38: return "group";
        case 35: return "scalar";
        case 40: return "sym";
        case 41: return "matrix";
        case 42: return "vector";
        case 43: return "coef";
        case 44: return "series";
        case 45: return "link";
        default: return "object";
    }
}

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string CivilText(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t y = yoe + era * 400 + (m <= 2);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(y), m, d);
    return text;
}

// Frequency codes of the stored range: 0 annual, 1 quarterly, 2 monthly,
// 3 weekly, 4 five-day daily, 5 seven-day daily, 6 undated, 7 semiannual.
void DescribeRange(const unsigned char* range, int64_t obs, RecordFields* fields) {
    const int frequency = Le16(range);
    const int year = Le32(range + 6), month = Le32(range + 10), day = Le32(range + 14);
    const int64_t last = obs - 1;
    char start[32] = "", end[32] = "";
    auto periodic = [&](int perYear, char letter, bool twoDigits) {
        const int first = (month - 1) * perYear / 12;
        const int64_t index = first + last;
        const char* format = twoDigits ? "%lld%c%02lld" : "%lld%c%lld";
        std::snprintf(start, sizeof start, format, static_cast<long long>(year), letter,
                      static_cast<long long>(first + 1));
        std::snprintf(end, sizeof end, format, static_cast<long long>(year + index / perYear), letter,
                      static_cast<long long>(index % perYear + 1));
    };
    switch (frequency) {
        case 0:
            fields->freq = "A";
            std::snprintf(start, sizeof start, "%d", year);
            std::snprintf(end, sizeof end, "%lld", static_cast<long long>(year + last));
            break;
        case 7: fields->freq = "S", periodic(2, 'S', false); break;
        case 1: fields->freq = "Q", periodic(4, 'Q', false); break;
        case 2: fields->freq = "M", periodic(12, 'M', true); break;
        case 3:
        case 5: {
            fields->freq = frequency == 3 ? "W" : "7";
            const int64_t first = DaysFromCivil(year, month, day);
            std::snprintf(start, sizeof start, "%s", CivilText(first).c_str());
            std::snprintf(end, sizeof end, "%s", CivilText(first + last * (frequency == 3 ? 7 : 1)).c_str());
            break;
        }
        case 4: {
            fields->freq = "5";
            const int64_t first = DaysFromCivil(year, month, day);
            // Weekdays: 1970-01-01 was a Thursday (weekday 3 counting Monday 0).
            const int64_t weekday = ((first % 7) + 7 + 3) % 7;
            const int64_t offset = weekday < 5 ? weekday : 4;
            const int64_t monday = first - ((first % 7) + 7 + 3) % 7;
            const int64_t index = offset + last;
            std::snprintf(start, sizeof start, "%s", CivilText(first).c_str());
            std::snprintf(end, sizeof end, "%s", CivilText(monday + index / 5 * 7 + index % 5).c_str());
            break;
        }
        default:
            fields->freq = "?";
            // Numbered observations keep their first number in the year.
            std::snprintf(start, sizeof start, "%d", day == -1 ? year : 1);
            std::snprintf(end, sizeof end, "%lld", static_cast<long long>((day == -1 ? year : 1) + last));
            break;
    }
    fields->start = start;
    fields->end = end;
    fields->freqRank = FrequencyRank(fields->freq);
    fields->obs = obs;
}

struct Selection {
    sqlite3_stmt* statement = nullptr;
    int columns = 0;
};

std::map<int, Selection>& Selections() {
    static std::map<int, Selection> selections;
    return selections;
}

void MatchFunction(sqlite3_context* context, int, sqlite3_value** values) {
    const unsigned char* pattern = sqlite3_value_text(values[0]);
    const unsigned char* text = sqlite3_value_text(values[1]);
    sqlite3_result_int(context, pattern && text &&
                                    MatchesPattern(reinterpret_cast<const char*>(pattern),
                                                   reinterpret_cast<const char*>(text)));
}

// The row of the statement's current step, its fields joined by commas
// (an observation count of -1, no count, as an empty field).
std::string RowText(sqlite3_stmt* statement, int columns) {
    std::string row;
    for (int column = 0; column < columns; ++column) {
        if (column) row += ',';
        if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
            const int64_t value = sqlite3_column_int64(statement, column);
            if (value >= 0) row += std::to_string(value);
        } else if (const unsigned char* text = sqlite3_column_text(statement, column)) {
            row += reinterpret_cast<const char*>(text);
        }
    }
    return row;
}

}  // namespace

int FrequencyRank(const std::string& text) {
    const std::string key = LowerAscii(TrimmedBlanks(text, kLineBlanks));
    if (key == "?" || key == "u") return 0;
    if (key == "a") return 1;
    if (key == "s") return 2;
    if (key == "q") return 4;
    if (key == "m") return 12;
    if (key == "w") return 52;
    if (key == "5" || key == "d5" || key == "d") return 260;
    if (key == "7" || key == "d7") return 365;
    return -1;
}

bool MatchesPattern(const char* pattern, const char* text) {
    return fnmatch(pattern, text, FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}

void RegisterFunctions(sqlite3* db) {
    sqlite3_create_function(db, "oxdb_match", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, MatchFunction, nullptr,
                            nullptr);
}

bool ParseRecordHeader(const unsigned char* bytes, int64_t size, RecordFields* fields) {
    *fields = RecordFields();
    if (!bytes || size < 148) return false;
    const bool magic = std::memcmp(bytes, "Ostrel File", 12) == 0 || std::memcmp(bytes, "Ostrel File V01", 16) == 0;
    if (!magic || bytes[33] != 1) return false;
    fields->type = TypeKeyword(Le16(bytes + 46));
    // A series' range and observation count stand where a workfile page
    // keeps its own; other objects leave the count 0.
    const int32_t obs = Le32(bytes + 140);
    if (obs > 0) DescribeRange(bytes + 122, obs, fields);
    return true;
}

bool CompileWhere(const std::string& where, BoundCondition* out) {
    *out = BoundCondition();
    if (TrimmedBlanks(where, kLineBlanks).empty()) return true;
    bool ok = true;
    std::vector<Token> tokens = Tokenise(where, &ok);
    if (!ok) return QueryError("the query condition does not parse");
    WhereParser parser(std::move(tokens));
    std::unique_ptr<Node> tree = parser.Parse();
    if (!tree) return false;
    return Emit(*tree, out);
}

bool CompileFields(const std::string& fields, std::string* sql, int* count) {
    sql->clear();
    *count = 0;
    size_t start = 0;
    while (start <= fields.size()) {
        size_t comma = fields.find(',', start);
        if (comma == std::string::npos) comma = fields.size();
        const std::string item = TrimmedBlanks(fields.substr(start, comma - start), kLineBlanks);
        start = comma + 1;
        if (item.empty()) continue;
        const Field* field = FindField(item);
        if (!field) return QueryError("'" + item + "' is not a field of the query");
        if (*count) *sql += ", ";
        *sql += field->column;
        ++*count;
    }
    if (*count == 0) return QueryError("no fields to select");
    return true;
}

bool CompileOrder(const std::string& order, std::string* sql) {
    sql->clear();
    size_t start = 0;
    while (start <= order.size()) {
        size_t comma = order.find(',', start);
        if (comma == std::string::npos) comma = order.size();
        std::string item = TrimmedBlanks(order.substr(start, comma - start), kLineBlanks);
        start = comma + 1;
        if (item.empty()) continue;
        bool descending = false;
        const size_t blank = item.find_first_of(" \t");
        if (blank != std::string::npos) {
            const std::string direction = LowerAscii(TrimmedBlanks(item.substr(blank), kLineBlanks));
            if (direction == "desc" || direction == "descending") descending = true;
            else if (direction != "asc" && direction != "ascending")
                return QueryError("'" + item + "' is no order of the query");
            item = item.substr(0, blank);
        }
        const Field* field = FindField(item);
        if (!field) return QueryError("'" + item + "' is not a field of the query");
        if (!sql->empty()) *sql += ", ";
        *sql += field->kind == FieldKind::Frequency ? "freq_rank" : field->column;
        if (descending) *sql += " DESC";
    }
    return true;
}

bool BindCondition(sqlite3_stmt* statement, const BoundCondition& condition, int firstIndex) {
    for (size_t k = 0; k < condition.isNumber.size(); ++k) {
        const int index = firstIndex + static_cast<int>(k);
        if (condition.isNumber[k]) sqlite3_bind_double(statement, index, condition.numberValues[k]);
        else sqlite3_bind_text(statement, index, condition.textValues[k].c_str(), -1, SQLITE_TRANSIENT);
    }
    return true;
}

}  // namespace oxdb

using namespace oxdb;

extern "C" {

int select_record_by_search(int handle, const char* fields, const char* where, const char* order, int* selection) {
    static int nextSelection = 0;
    *selection = -1;
    Database* database = FindDatabase(handle);
    if (!database) return get_errno();
    std::string columns, ordering;
    int count = 0;
    BoundCondition condition;
    if (!CompileFields(fields ? fields : "", &columns, &count) || !CompileWhere(where ? where : "", &condition) ||
        !CompileOrder(order ? order : "", &ordering))
        return get_errno();
    std::string sql = "SELECT " + columns + " FROM records";
    if (!condition.sql.empty()) sql += " WHERE " + condition.sql;
    if (!ordering.empty()) sql += " ORDER BY " + ordering;
    Selection made;
    made.columns = count;
    if (sqlite3_prepare_v2(database->db, sql.c_str(), -1, &made.statement, nullptr) != SQLITE_OK)
        return FailSqlite(database->db, "");
    BindCondition(made.statement, condition, 1);
    *selection = nextSelection++;
    Selections()[*selection] = made;
    return 0;
}

int read_record(int selection, char* buffer, int size) {
    if (size > 0) buffer[0] = 0;
    auto found = Selections().find(selection);
    if (found == Selections().end()) return Fail(OXDB_ERR_HANDLE, "selection not open");
    const int step = sqlite3_step(found->second.statement);
    if (step == SQLITE_ROW) {
        const std::string row = RowText(found->second.statement, found->second.columns);
        std::snprintf(buffer, static_cast<size_t>(size), "%s", row.c_str());
        return 0;
    }
    sqlite3* db = sqlite3_db_handle(found->second.statement);
    sqlite3_finalize(found->second.statement);
    Selections().erase(found);
    return step == SQLITE_DONE ? 0 : FailSqlite(db, "");
}

int abort_selection(int selection) {
    auto found = Selections().find(selection);
    if (found == Selections().end()) return 0;
    sqlite3_finalize(found->second.statement);
    Selections().erase(found);
    return 0;
}

int select_record_by_name(int handle, const char* name, const char* fields, char* buffer, int size) {
    if (size > 0) buffer[0] = 0;
    Database* database = FindDatabase(handle);
    if (!database) return get_errno();
    std::string columns;
    int count = 0;
    if (!CompileFields(fields ? fields : "", &columns, &count)) return get_errno();
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT " + columns + " FROM records WHERE name = ?";
    if (sqlite3_prepare_v2(database->db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return FailSqlite(database->db, "");
    sqlite3_bind_text(statement, 1, name ? name : "", -1, SQLITE_TRANSIENT);
    int result = 0;
    if (sqlite3_step(statement) == SQLITE_ROW)
        std::snprintf(buffer, static_cast<size_t>(size), "%s", RowText(statement, count).c_str());
    else
        result = Fail(OXDB_ERR_NO_RECORD, std::string("record '") + (name ? name : "") + "' not found");
    sqlite3_finalize(statement);
    return result;
}

}  // extern "C"
