// series_list, the group: a named list of series (numeric, alphanumeric or
// linked), each possibly lagged or written as an expression. It adds to the
// variable list the group's type code, member checks, its member text (what
// a saved group keeps), covariances and correlations over a sample,
// stacking, selection and sorting of members.
#pragma once

#include <string>

#include "core/files/record_types.h"
#include "core/objects/type_codes.h"
#include "data/lists/var_list.h"

struct SampleSelection;
class diskBuffer;
class object;
struct ObjectClassInfo;
struct KeywordEntry;
struct OptionList;

// The codes of the group's views and procedures (group_views.def).
enum GroupViewCode {
#define GROUP_CODE(code, name) name = code,
#define GROUP_KEYWORD(word, name)
#include "data/groups/group_views.def"
};

// The keyword table of groups (the rows of group_views.def, ended by
// kEndOfKeywords).
const KeywordEntry* GroupKeywordTable();

class series_list : public var_list {
public:
    explicit series_list(int capacity = 30);
    // The source's members; with convertLags a lagged member becomes a new
    // unnamed series holding its shifted values (owned by the group).
    series_list(const var_list& source, bool convertLags);
    ~series_list() override;

    int GetTypeCode() const override { return kTypeGroup; }
    // --- views and procedures (group_views.cpp) ------------------------------------
    // The group's keyword table (group_views.def).
    const ObjectClassInfo* GetClassInfo() const override;
    int ViewCodeFromWord(const char* word) override;
    // The view of a number (a negative number: the view shown last); a group
    // without members shows its spreadsheet for every number but 2 (the
    // definition screen). A view whose library does not build it yet is
    // error 9800; numbers without a view make none. The tests and analyses
    // (7, 10 to 14, 17 to 20, 54) leave 0 as the current view once shown.
    viewObject* MakeView(int viewCode, int flag) override;
    // A view or procedure of a command with its options and argument text;
    // the code may change to the view the caller then shows.
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // The spreadsheet, correlograms, statistics and causality views keep the
    // options of their command in the flag bytes.
    int ViewReadsOptions(int viewCode) const override;
    // The cointegration, unit-root, tabulation, equality, principal
    // components and covariance views are made with their command's options
    // and arguments.
    int ViewTakesArguments(int viewCode) const override;
    // The SORT words of a spreadsheet's arguments (SortSheet).
    using var_list::SetSortKeys;
    void SetSortKeys(const vstring* keys, int count) override;
    // The @-members: @COUNT, @MAXOBS, @MINOBS and @COMOBS as scalars
    // (group_members.cpp).
    const KeywordEntry* GetMemberTable() const override;
    object* EvaluateMemberObject(const vstring& memberName) override;
    // @NAME and @SERIESNAME(i) as text: error 33 with the detail i for an
    // index outside 1 to the member count, 105 for a word the table lacks.
    vstring& EvaluateMember(const vstring& memberName) override;

    // --- spreadsheet display options (group_display.cpp) -------------------------------
    // The procedures SETJUST, SETINDENT, SETFORMAT and SETWIDTH: the first
    // option is the column range (ParseGroupColumnRange), the argument text
    // the value, set in every display record of the range. Errors: 1511 for
    // a bad range, 109, 1501, 1502, 1506 for a bad value; the records not
    // yet reached keep their settings.
    void SetColumnJustification(const OptionList& options, const vstring& arguments);
    void SetColumnIndent(const OptionList& options, const vstring& arguments);
    void SetColumnFormat(const OptionList& options, const vstring& arguments);
    void SetColumnWidth(const OptionList& options, const vstring& arguments);
    // SORT: up to three keys (a member's written text or 1-based position,
    // "-" descending, "obs" observation order ending the list); error 1553
    // for more keys, 1555 for a key that names no member.
    void SortSheet(const vstring* keys, int count);

    // --- the cointegration view (group_cointegration.cpp) --------------------------------
    // The Johansen test of the members (error 29 without members, the
    // numeric-series check) through GroupCointegrationAccess.
    viewObject* ShowCointegration(const OptionList& options, const vstring& arguments);
    // The trend case kept in byte 2, and the lag text of a test that names
    // none: "1 b" for the lag end b kept in byte 3 (plus one), or by the
    // sample's observations (1 up to 60, 2 up to 100, else 4); "0 0" for 0.
    int GetDefaultCointTrend() const;
    std::string GetDefaultCointLags(int observations) const;
    // Keeps a test's trend case in byte 2 (above its multiple of 7) and the
    // last word of its option command, an integer n of 0 to 24, as n + 1 in
    // byte 3 (0 otherwise).
    void StoreCointOptions(int trendCase, const std::string& optionCommand);
    // The covariance analysis, correlation and principal-components views,
    // which take their options and arguments when they are made.
    static bool IsCovarianceView(int viewCode) {
        return viewCode == kGroupViewPrincipalComponents || viewCode == kGroupViewMakePrincipalComponents ||
               viewCode == kGroupViewCorrelation || viewCode == kGroupViewCovariance;
    }

    // A named group follows its members: naming it links them as its
    // sources (a group dependency specification).
    int Rename(const char* name, int check, int state) override;
    // Replaces any specification by a group dependency specification;
    // nothing after an out-of-memory error.
    void MakeDependencySpec(const char* text, int kind, viewObject* page) override;

    // The group record (type 30): the member text (unnamed formulas
    // included, duplicates kept) and the names of the objects the members
    // refer to, each a 32-bit little-endian length and its bytes. Every
    // member is written, however long the text.
    int Write(diskBuffer* stream, void* context) override;
    // The members of a group record, read back with names that do not exist
    // becoming placeholder members. Null (error set) on a short record.
    static series_list* ReadRecord(diskBuffer* stream);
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
    // The display format of member i, made on first use from the member's
    // own with the spreadsheet-view fields of a fresh format; its format
    // words follow the member's until something sets them here (the group's
    // SETFORMAT, the table options). For any other i the group's own format.
    CellFormat& GetElementFormat(int i);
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
    // Selection bytes (one per member) from include and exclude patterns on
    // the names of the series the members stand for; members whose type the
    // options leave out keep their byte. scheme 0 by value type (numeric
    // with numericOption, alphanumeric with textOption), 1 by type code
    // (links with linkOption), 2 by type code with links by their value
    // type (linkFlags bit 0 numeric, bit 1 alphanumeric). mode 0 selects a
    // match of an include and no exclude pattern, 1 adds matches of an
    // include pattern, 2 keeps selected members matching no exclude pattern.
    void SelectMembers(std::vector<unsigned char>* selection, const char* include, const char* exclude,
                       bool numericOption, bool textOption, bool linkOption, int linkFlags, int scheme, int mode);
    // The order of the members sorted by their names (lower case, stable);
    // false with the identity order when the width is 0.
    bool SortMembers(std::vector<int>* order, int keyWidth);

private:
    // The view of a number, after the checks of MakeView.
    viewObject* MakeNumberedView(int viewCode, int flag);
    TriangularMatrix* PairwiseMatrix(const sample* over, bool divideByN, bool correlation);
};

// The member list text of a group (series_list) for the expansion of group
// names in specification text: the members' written texts, unnamed formulas
// included and duplicates kept, separated by blanks. Null for an object that
// is no group. The text stays valid until the next call on the thread.
const char* GroupMemberListText(nobject* group);

// The column range of a group's display procedures: "@ALL" (every member and
// the group-wide record, first 0 and last the member count), a member's
// written text, two of them joined by ":" (put in order), or a table cell
// range whose columns (or rows only) give the range. Error 1511 and false
// for a missing text, a range that names rows with columns, or one that
// cannot be read.
bool ParseGroupColumnRange(series_list& group, const char* text, int* first, int* last);
