// Object arguments of COPY, DELETE and RENAME: name, page\name,
// workfile\page\name or :name, resolved to an open page and a name.
#pragma once

#include "core/text/vstring.h"

class workbook;
class workfile;

struct ObjectLocation {
    workbook* book = nullptr;  // the workbook of the page, null for a page on its own
    workfile* page = nullptr;
    vstring name;              // upper case
};

// Resolves the argument against the current workfile. An empty name, or a
// lone "*" when the default holds no wildcard, takes the default name. The
// database forms (with "::") are refused with error 9800 naming the
// command until databases exist; a page that is not open, or more than
// one leading colon, is error 1752 with the argument as detail.
bool ParseObjectLocation(const vstring& argument, const vstring& defaultName, const char* commandWord,
                         ObjectLocation* location);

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
