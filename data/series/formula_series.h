// The dependency specification of formula and database-link series, and
// what the definitions of such series share: their description line, the
// database path of a typed name and the list of links that failed to
// refresh on load.
#pragma once

#include <string>
#include <vector>

#include "core/objects/dependency_spec.h"

class series;

// Belongs to its series' header. Modes: 0 no definition (sources only), 1
// database link, 3 formula, 4 formula kept while names in it are not yet
// defined (no values until it is applied again).
class seriesDepSpec : public RpnDepSpec {
public:
    seriesDepSpec(series* owner, const char* text, int mode, viewObject* page);

    int Mode() const { return mode_; }
    // Takes the text and mode: a formula compiles (error 9800 without the
    // expression engine), links its sources and computes the values; a
    // link keeps the text for the fetch.
    void SetSpecification(const char* text, int mode);
    // Back to no definition, keeping the dependents.
    void Clear();

protected:
    void EvaluateOwner() override;
    void FillOwnerWithMissing() override;

private:
    int mode_;
};

// "Formula: " or "DB Link: " and the text lower-cased outside double
// quotes; empty for an empty text.
vstring FormulaDescription(const char* text, bool databaseLink);
// A database name as the user typed it, as an absolute file path (".odb"
// added when it has no extension). Only ever used as a path.
std::string DatabasePathFromName(const char* name);
// The workfile reader starts each load's refresh of database links: the
// list of links that failed is emptied and the answer to the refresh
// question is set (-1 to ask when the first link comes, 0 no, 1 yes).
void StartLinkRefresh(int answer = -1);
// Whether database links are refreshed in this load: the answer given, or
// the question "The workfile contains links to external databases. Refresh
// the data now?" asked once (yes only by its Yes button, and no without a
// window kit to ask); never while a program runs.
bool AskRefreshDatabaseLinks();
// The texts of the links that failed to refresh since StartLinkRefresh,
// lower-cased.
const std::vector<std::string>& LinksThatFailedToRefresh();
// Error 1788 naming the links that failed (blank-separated, about 1,024
// characters at most), unless none did or an error is pending; the list
// is emptied.
void ReportLinkRefreshFailures();
