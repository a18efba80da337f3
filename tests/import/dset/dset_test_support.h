// Test support of the dataset library: a table read whole through the
// library's calls, with every cell as a number or a text.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "import/dset/dset.h"

struct ReadTable {
    std::vector<std::string> names;
    std::vector<std::string> labels;
    std::vector<std::string> maps;
    std::vector<int> types;  // DsDecodedType
    std::vector<std::vector<double>> numbers;      // per column, NA for text columns
    std::vector<std::vector<std::string>> texts;   // per column, empty for number columns
    int64_t rows = 0;
    std::string resolved;
};

inline std::string LibraryMessage() {
    char message[256] = {};
    int code = 0;
    DsGetErrMsg(message, sizeof message, &code);
    return std::to_string(code) + " " + message;
}

// Opens the table of the dataset and reads every cell by DsReadRow and
// DsReadElem; the status of the first failing call.
inline int ReadWholeTable(DsDataset* dataset, const char* text, int kind, ReadTable& out) {
    DsTable* table = nullptr;
    int status = DsOpenTable(&table, dataset, text, kind, 0);
    if (status) return status;
    char resolved[2048];
    int64_t modified = 0;
    DsGetOpenTableInfo(table, resolved, sizeof resolved, &modified);
    out.resolved = resolved;
    int count = 0;
    DsGetVarCount(table, &count);
    DsGetRowCount(table, &out.rows);
    for (int k = 0; k < count; ++k) {
        char name[64], label[256], map[64];
        DsVarFormat format;
        DsGetVar(table, k, name, sizeof name, label, sizeof label, map, sizeof map, &format);
        int type = 0, width = 0;
        DsDecodeVarFormat(&type, &width, &format);
        out.names.push_back(name);
        out.labels.push_back(label);
        out.maps.push_back(map);
        out.types.push_back(type);
    }
    out.numbers.assign(count, {});
    out.texts.assign(count, {});
    int more = 0;
    while ((status = DsReadRow(table, &more)) == 0 && more) {
        for (int k = 0; k < count; ++k) {
            int elementStatus = 0, spare = 0;
            if (out.types[k] == kDsTypeNumber || out.types[k] == kDsTypeDate) {
                double value = 0;
                DsElementFormat format{out.types[k] == kDsTypeDate ? kDsElemDate : kDsElemNumber, 8};
                status = DsReadElem(table, &elementStatus, k, &format, &value, &spare);
                out.numbers[k].push_back(value);
            } else {
                char buffer[512];
                DsElementFormat format{kDsElemText, sizeof buffer};
                status = DsReadElem(table, &elementStatus, k, &format, buffer, &spare);
                out.texts[k].push_back(buffer);
            }
            if (status) break;
        }
        if (status) break;
    }
    DsCloseTable(table);
    return status;
}

inline void ExpectColumn(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k) {
        if (IsMissing(want[k])) EXPECT_TRUE(IsMissing(got[k])) << what << " [" << k << "] = " << got[k];
        else EXPECT_DOUBLE_EQ(got[k], want[k]) << what << " [" << k << "]";
    }
}

// The rows of a query as the sqlite3 shell prints them ("a|b", NULL empty),
// read by SQLite itself.
inline std::vector<std::string> SqliteRows(const std::string& database, const std::string& query) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"cannot open " + database};
    }
    char* failure = nullptr;
    auto collect = [](void* out, int n, char** values, char**) {
        std::string row;
        for (int k = 0; k < n; ++k) row += (k ? "|" : "") + std::string(values[k] ? values[k] : "");
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        return 0;
    };
    if (sqlite3_exec(db, query.c_str(), collect, &rows, &failure) != SQLITE_OK) rows = {failure ? failure : "failed"};
    sqlite3_free(failure);
    sqlite3_close(db);
    return rows;
}
