// Object arguments of COPY, DELETE and RENAME: name, page\name, :name,
// db::name and ::name, resolved to an open page and a name or to a
// database and a record name.
#pragma once

#include <string>

#include "core/text/vstring.h"

class workbook;
class workfile;

struct ObjectLocation {
    workbook* book = nullptr;  // the workbook of the page, null for a page on its own
    workfile* page = nullptr;
    vstring name;              // upper case; on the database side a page part stays in front
    bool isDatabase = false;
    std::string databaseName;  // as typed, unquoted; "_DEF_DB_" for the default database
};

// Resolves the argument against the current workfile. An empty name, or a
// lone "*" when the default holds no wildcard, takes the default name.
// One or three leading colons name the current workfile, two or four the
// default database; db::name is the database db unless an open workfile
// bears that name. A page that is not open, more than four leading
// colons, or a database part after three or four is error 1752 with the
// argument as detail. The typed argument, when given, keeps the case of a
// database path.
bool ParseObjectLocation(const vstring& argument, const vstring& defaultName, const char* commandWord,
                         ObjectLocation* location, const char* typedArgument = nullptr);

// Makes the page current, as its workbook's active page when it has one.
void MakeLocationCurrent(workbook* book, workfile* page);

// The current workfile and its active page, put back when it ends.
class CurrentLocationScope {
public:
    CurrentLocationScope();
    ~CurrentLocationScope();
    CurrentLocationScope(const CurrentLocationScope&) = delete;
    CurrentLocationScope& operator=(const CurrentLocationScope&) = delete;

private:
    workfile* current_;
    workbook* book_;
    workfile* page_;
};
