// ODBC data sources through unixODBC: the connection (the password goes to
// the driver only), the list of tables, a query's rows read into a table,
// and the tables of a write created in one transaction. Names from the user
// are quoted identifiers and values are bound parameters, never spliced
// into SQL as they stand; a query typed as the table text runs as typed.
#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/text_case.h"
#include "import/dset/dset_dates.h"
#include "import/dset/dset_internal.h"

namespace dset {

struct OdbcConnection {
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    bool connected = false;
};

namespace {

// The driver's diagnostic of a handle, for the error message.
std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    SQLCHAR state[8] = {}, text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length) == SQL_SUCCESS ||
        length > 0)
        return reinterpret_cast<char*>(text);
    return "no message from the driver";
}

bool Succeeded(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// A connection attribute value in braces, so that ";" and "}" inside it
// cannot add attributes of their own.
std::string BracedValue(const std::string& value) {
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}') out += '}';
    }
    return out + "}";
}

// Removes PWD=... from a connection text for messages.
std::string WithoutPassword(const std::string& text) {
    std::string lower = Lower1252(text);
    size_t at = lower.find("pwd=");
    if (at == std::string::npos) return text;
    size_t end = text.find(';', at);
    return text.substr(0, at) + "PWD=***" + (end == std::string::npos ? "" : text.substr(end));
}

int ReadResult(SQLHSTMT statement, Table& table) {
    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement, &columns);
    std::vector<SQLSMALLINT> types(columns);
    std::vector<SQLULEN> declared(columns, 0);
    table.columns.assign(columns, Column());
    for (SQLSMALLINT k = 0; k < columns; ++k) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, decimals = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(statement, static_cast<SQLUSMALLINT>(k + 1), name, sizeof name, &nameLength, &type, &size,
                       &decimals, &nullable);
        Column& column = table.columns[k];
        column.name = reinterpret_cast<char*>(name);
        types[k] = type;
        declared[k] = size;
        switch (type) {
            case SQL_SMALLINT: case SQL_INTEGER: case SQL_TINYINT: case SQL_BIGINT: case SQL_REAL:
            case SQL_FLOAT: case SQL_DOUBLE: case SQL_NUMERIC: case SQL_DECIMAL: case SQL_BIT:
                column.format = {kDsElemNumber, 0, decimals, {}};
                break;
            case SQL_TYPE_DATE: case SQL_TYPE_TIMESTAMP: case SQL_DATE: case SQL_TIMESTAMP:
                column.format = {kDsElemDate, 0, -1, {}};
                break;
            case SQL_LONGVARCHAR: case SQL_WLONGVARCHAR:
                // A long text declares no width of its own.
                column.format = {kDsElemLongText, 0, -1, {}};
                break;
            default:
                column.format = {kDsElemText, 0, -1, {}};
                break;
        }
    }
    std::vector<char> buffer(65536);
    SQLRETURN r;
    while (Succeeded(r = SQLFetch(statement))) {
        for (SQLSMALLINT k = 0; k < columns; ++k) {
            Column& column = table.columns[k];
            SQLLEN indicator = 0;
            if (column.format.type == kDsElemNumber) {
                double x = 0;
                SQLGetData(statement, static_cast<SQLUSMALLINT>(k + 1), SQL_C_DOUBLE, &x, sizeof x, &indicator);
                column.numbers.push_back(indicator == SQL_NULL_DATA ? NA : x);
                continue;
            }
            // Long texts come in pieces.
            std::string text;
            for (;;) {
                SQLRETURN got = SQLGetData(statement, static_cast<SQLUSMALLINT>(k + 1), SQL_C_CHAR, buffer.data(),
                                           static_cast<SQLLEN>(buffer.size()), &indicator);
                if (!Succeeded(got) || indicator == SQL_NULL_DATA) break;
                if (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(buffer.size())) {
                    text.append(buffer.data(), buffer.size() - 1);
                    continue;
                }
                text.append(buffer.data(), static_cast<size_t>(indicator));
                break;
            }
            if (column.format.type == kDsElemDate) {
                double day = NA;
                if (indicator != SQL_NULL_DATA && !DayFromIsoText(text.substr(0, std::min<size_t>(text.size(), 19)), &day))
                    day = NA;
                column.numbers.push_back(day);
            } else {
                column.texts.push_back(text);
                column.format.width = std::max(column.format.width, static_cast<int>(text.size()));
            }
        }
        ++table.rows;
        if (table.rows % 100000 == 0 && Status(("Reading row " + std::to_string(table.rows)).c_str()))
            return Fail(kDsCancelled, "Cancelled by the user");
    }
    if (r != SQL_NO_DATA && !Succeeded(r))
        return Fail(kDsOdbcFailed, "The rows cannot be read: " + Diagnostic(SQL_HANDLE_STMT, statement));
    // A text column is as wide as its widest value, unless the source
    // declares it narrower: some sources (SQLite) keep values longer than
    // their column's declared size, and a reader that trusts the declaration
    // then finds them cut and widens its own store.
    for (SQLSMALLINT k = 0; k < columns; ++k) {
        Column& column = table.columns[k];
        if (column.format.type == kDsElemText && declared[k] > 0 &&
            declared[k] < static_cast<SQLULEN>(column.format.width))
            column.format.width = static_cast<int>(declared[k]);
    }
    return Ok();
}

// Runs one statement of a write; the driver's message on failure.
int Execute(SQLHDBC connection, const std::string& sql) {
    SQLHSTMT statement;
    SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement);
    const SQLRETURN r = SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    std::string message = Succeeded(r) ? "" : Diagnostic(SQL_HANDLE_STMT, statement);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return Succeeded(r) ? Ok() : Fail(kDsOdbcFailed, "The table cannot be written: " + message);
}

// The column's SQL type: dates as timestamps holding ISO texts, texts as
// wide as their widest value.
std::string SqlType(const Column& column) {
    if (column.format.type == kDsElemDate) return "TIMESTAMP";
    if (column.IsText()) return "VARCHAR(" + std::to_string(std::max(1, column.format.width)) + ")";
    return "FLOAT";
}

// One table: the one of the same name goes first (the caller asked to
// replace it), then the new one is created and its rows inserted through
// one prepared statement.
int SaveTable(OdbcConnection& link, const Table& table, const std::vector<std::string>& existing) {
    if (table.name.empty()) return Fail(kDsBadArgument, "No table name given");
    const std::string quoted = QuotedIdentifier(table.name);
    // The table goes under the name the source gave it, which may differ in
    // case from the one asked for.
    for (const std::string& name : existing)
        if (Lower1252(name) == Lower1252(table.name)) {
            if (int status = Execute(link.connection, "DROP TABLE " + QuotedIdentifier(name))) return status;
            break;
        }
    std::string create = "CREATE TABLE " + quoted + " (";
    std::string insert = "INSERT INTO " + quoted + " VALUES (";
    for (size_t k = 0; k < table.columns.size(); ++k) {
        create += (k ? ", " : "") + QuotedIdentifier(table.columns[k].name) + " " + SqlType(table.columns[k]);
        insert += k ? ", ?" : "?";
    }
    if (int status = Execute(link.connection, create + ")")) return status;
    SQLHSTMT statement;
    SQLAllocHandle(SQL_HANDLE_STMT, link.connection, &statement);
    auto failed = [&](const char* what) {
        std::string message = Diagnostic(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return Fail(kDsOdbcFailed, std::string(what) + message);
    };
    if (!Succeeded(SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>((insert + ")").c_str())), SQL_NTS)))
        return failed("The rows cannot be written: ");
    const size_t n = table.columns.size();
    std::vector<double> numbers(n);
    std::vector<std::string> texts(n);
    std::vector<SQLLEN> lengths(n);
    for (int64_t row = 0; row < table.rows; ++row) {
        const size_t r = static_cast<size_t>(row);
        for (size_t k = 0; k < n; ++k) {
            const Column& column = table.columns[k];
            const SQLUSMALLINT parameter = static_cast<SQLUSMALLINT>(k + 1);
            SQLRETURN bound;
            if (column.IsText() || column.format.type == kDsElemDate) {
                texts[k] = column.IsText() ? (r < column.texts.size() ? column.texts[r] : "")
                                           : (IsMissing(column.numbers[r]) ? "" : IsoTextFromDay(column.numbers[r]));
                // An empty text is a missing value, as the writer flagged it.
                lengths[k] = texts[k].empty() ? SQL_NULL_DATA : static_cast<SQLLEN>(texts[k].size());
                bound = SQLBindParameter(statement, parameter, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                         std::max<SQLULEN>(1, texts[k].size()), 0, texts[k].data(),
                                         static_cast<SQLLEN>(texts[k].size()), &lengths[k]);
            } else {
                numbers[k] = column.numbers[r];
                lengths[k] = IsMissing(numbers[k]) || !std::isfinite(numbers[k]) ? SQL_NULL_DATA : 0;
                bound = SQLBindParameter(statement, parameter, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                         &numbers[k], 0, &lengths[k]);
            }
            if (!Succeeded(bound)) return failed("The rows cannot be written: ");
        }
        if (!Succeeded(SQLExecute(statement))) return failed("The rows cannot be written: ");
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return Ok();
}

}  // namespace

int OdbcSave(OdbcConnection& link, const std::vector<Table>& tables, const std::vector<std::string>& existing) {
    // One transaction: a write that fails on the way leaves the source as
    // it was, the tables it replaces included.
    if (!Succeeded(SQLSetConnectAttr(link.connection, SQL_ATTR_AUTOCOMMIT,
                                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF)), 0)))
        return Fail(kDsOdbcFailed, "The source cannot take a write as one transaction: " +
                                       Diagnostic(SQL_HANDLE_DBC, link.connection));
    int status = Ok();
    for (const Table& table : tables)
        if ((status = SaveTable(link, table, existing)) != 0) break;
    if (status == 0 && !Succeeded(SQLEndTran(SQL_HANDLE_DBC, link.connection, SQL_COMMIT)))
        status = Fail(kDsOdbcFailed, "The write cannot be committed: " + Diagnostic(SQL_HANDLE_DBC, link.connection));
    if (status != 0) {
        // The failure's message stays the one the library holds.
        SQLEndTran(SQL_HANDLE_DBC, link.connection, SQL_ROLLBACK);
    }
    SQLSetConnectAttr(link.connection, SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_ON)), 0);
    return status;
}

std::string QuotedIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

bool LooksLikeQuery(const std::string& text) {
    size_t a = 0;
    while (a < text.size() && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    const std::string head = Lower1252(text.substr(a, 7));
    return head.rfind("select", 0) == 0 && (head.size() == 6 || std::isspace(static_cast<unsigned char>(head[6]))) ;
}

void OdbcDeleter::operator()(OdbcConnection* connection) const {
    OdbcDisconnect(connection);
    delete connection;
}

int OdbcConnect(OdbcPointer& out, const std::string& source, const std::string& user,
                const char* password, int timeout) {
    OdbcPointer link(new OdbcConnection);
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &link->environment)))
        return Fail(kDsOdbcFailed, "The ODBC driver manager cannot be started");
    SQLSetEnvAttr(link->environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, link->environment, &link->connection);
    if (timeout > 0)
        SQLSetConnectAttr(link->connection, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout)), 0);
    // A bare name is a data source; a text with "=" is a connection text.
    std::string text = source.find('=') == std::string::npos ? "DSN=" + BracedValue(source) : source;
    if (!user.empty()) text += ";UID=" + BracedValue(user);
    std::string full = text;
    if (password && *password) full += ";PWD=" + BracedValue(password);
    SQLCHAR completed[1024];
    SQLSMALLINT completedLength = 0;
    SQLRETURN r = SQLDriverConnect(link->connection, nullptr,
                                   reinterpret_cast<SQLCHAR*>(const_cast<char*>(full.c_str())), SQL_NTS, completed,
                                   sizeof completed, &completedLength, SQL_DRIVER_NOPROMPT);
    // The text with the password is wiped before it goes.
    std::fill(full.begin(), full.end(), '\0');
    std::memset(completed, 0, sizeof completed);
    if (!Succeeded(r)) {
        std::string message = WithoutPassword(Diagnostic(SQL_HANDLE_DBC, link->connection));
        return Fail(kDsOdbcFailed, "Unable to connect to '" + WithoutPassword(source) + "': " + message);
    }
    link->connected = true;
    out = std::move(link);
    return Ok();
}

void OdbcDisconnect(OdbcConnection* link) {
    if (!link) return;
    if (link->connected) SQLDisconnect(link->connection);
    if (link->connection != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, link->connection);
    if (link->environment != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, link->environment);
    link->connected = false;
    link->connection = SQL_NULL_HDBC;
    link->environment = SQL_NULL_HENV;
}

int OdbcTables(OdbcConnection& link, std::vector<std::string>& names) {
    SQLHSTMT statement;
    SQLAllocHandle(SQL_HANDLE_STMT, link.connection, &statement);
    SQLRETURN r = SQLTables(statement, nullptr, 0, nullptr, 0, nullptr, 0,
                            reinterpret_cast<SQLCHAR*>(const_cast<char*>("TABLE,VIEW")), SQL_NTS);
    if (!Succeeded(r)) {
        std::string message = Diagnostic(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return Fail(kDsOdbcFailed, "The tables cannot be listed: " + message);
    }
    SQLCHAR name[256];
    SQLLEN indicator;
    while (Succeeded(SQLFetch(statement))) {
        if (Succeeded(SQLGetData(statement, 3, SQL_C_CHAR, name, sizeof name, &indicator)) && indicator > 0)
            names.emplace_back(reinterpret_cast<char*>(name));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return Ok();
}

int OdbcQuery(OdbcConnection& link, const std::string& sql, Table& table) {
    SQLHSTMT statement;
    SQLAllocHandle(SQL_HANDLE_STMT, link.connection, &statement);
    SQLRETURN r = SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    if (!Succeeded(r)) {
        std::string message = Diagnostic(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return Fail(kDsOdbcFailed, "The query failed: " + message);
    }
    const int status = ReadResult(statement, table);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return status;
}

}  // namespace dset
