// series_list, the group: a named list of series (numeric, alphanumeric or
// linked), each possibly lagged or written as an expression. It adds to the
// variable list the group's type code, member checks, its member text (what
// a saved group keeps), covariances and correlations over a sample,
// stacking, selection and sorting of members.
#pragma once

#include <string>

#include "data/lists/var_list.h"

class SampleSelection;

class series_list : public var_list {
public:
    explicit series_list(int capacity = 30);
    // The source's members; with convertLags a lagged member becomes a new
    // unnamed series holding its shifted values (owned by the group).
    series_list(const var_list& source, bool convertLags);
    ~series_list() override;

    int GetTypeCode() const override { return 38; }
    // An empty group has the page's observations as columns.
    int GetCols() override;

    // 1 when 0 <= i < count and 0 <= j < the page's observations; else 0,
    // with report error 132 with the subject "(j+1,i+1)" and the detail
    // "group " and the name.
    bool CheckIndex(int i, int j, bool report) override;
    // 1 when every member holds numeric values; else 0, with report error
    // 1719 (an alphanumeric member; hint adds the @EXPAND remark) or 1720.
    int RequireNumericSeries(bool report, bool hint);
    // The members' written texts, each followed by a blank; a text with a
    // blank outside quotes and parentheses is put in parentheses. The text
    // grows as needed: every member is kept, however long.
    std::string GetMemberListText(bool includeUnnamedFormulas, bool noDuplicates) const;

    int AddSeries(nobject* member, int lag, bool own, int position, bool duplicates, const char* text) {
        return AddMember(member, lag, own, position, duplicates, text);
    }
    int AddFromList(var_list& list, int i, int extraLag);
    void AddNewSeries(int n);
    // Error 83 for a name of another type; with mustAdd error 451 when the
    // series already is a member.
    int AddSeriesName(const char* name, bool mustAdd);
    // Replaces the members by those of a definition text; error 1796 when a
    // new member depends on the group.
    void Redefine(const char* text);
    // A new group with the same members stored under the name.
    series_list* CopyAs(const char* name);

    // The covariances of the members over the observations of the sample
    // where every member is present (divisor n with divideByN, else n - 1);
    // NA throughout with fewer than two observations (one with divideByN).
    // Null after a user break. Owned by the caller.
    TriangularMatrix* GetCovarianceMatrix(const sample* over, bool divideByN);
    // Each pair over the observations where both are present (pairwise).
    TriangularMatrix* GetPairwiseCovariance(const sample* over, bool divideByN);
    // Correlations from either covariance (1 on the diagonal when defined).
    static TriangularMatrix* CorrelationFromCovariance(const TriangularMatrix& covariance);
    TriangularMatrix* GetPairwiseCorrelation(const sample* over);

    // The members' values over the sample, one member after the other
    // (missing values left out unless includeMissing); counts[i] and
    // names[i] the number and text of member i. Error 29 when nothing is
    // left; owned by the caller.
    Vector* StackValues(const sample& over, bool includeMissing, std::vector<int>* counts,
                        std::vector<std::string>* names);
    // The order of the members sorted by their names (lower case, stable);
    // false with the identity order when the width is 0.
    bool SortMembers(std::vector<int>* order, int keyWidth);
};
