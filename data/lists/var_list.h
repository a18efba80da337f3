// var_list, the ordered list of references to workfile objects behind every
// group, coefficient list and list of regressors, instruments or members:
// each member is an object of the current page with a signed shift (the lag
// of a series, the linear element index of a vector or matrix element) and
// the text it was written as. Estimators read the members' values through
// one pointer per member (GetDataPointers), without copying series.
//
// Ownership: the list holds one reference to each member object while it is
// a member and releases it when the member goes; members made for the list
// (automatic series of expressions) carry the auto-delete bit and die with
// their last reference. Every operation returns at once (0, -1 or null)
// while an error is pending, except the destructor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/type_codes.h"
#include "data/lists/group_report_spec.h"
#include "data/lists/list_item_parts.h"
#include "matrix/objects/matrix_objects.h"

class series;
class sample;
class vstring;
class command;

// Member kinds: the type code every member must have.
inline constexpr int kListKindAny = 0;
inline constexpr int kListKindNumeric = 36;  // any matrix-like object with numeric elements
inline constexpr int kListKindCoefficient = 43;
inline constexpr int kListKindSeries = 44;

// The position that appends (every negative position does too). A fixed
// insertion point such as 32000 would put members of longer lists in the
// middle.
inline constexpr int kAppendPosition = INT32_MAX;

// Expression modes of AddItem.
inline constexpr int kItemNamesOnly = 0;
inline constexpr int kItemExpressions = 1;
inline constexpr int kItemUndefinedNames = 2;

// One member of a list.
struct VarListEntry {
    nobject* object = nullptr;  // referenced while a member; never null
    int32_t shift = 0;          // lag of a series, linear index of an element
    std::string writtenText;    // the member as written: X(-1), C, B(2), M(1,2)
    std::string label;          // empty: none (the condition of an @EXPAND dummy)
    std::unique_ptr<CellFormat> displayFormat;  // made on demand for groups
    // The member's own format words (parts 0 to 2) as last taken into
    // displayFormat: while the record still holds them, nobody set the
    // column's format and it follows the member's.
    uint16_t followedWords[3] = {0, 0, 0};
    std::unique_ptr<GroupMemberRowSpec> rowSpec;  // the member's rows of the group's table view
    int8_t sortMarker = 0;      // 0, or +-1, +-2, +-3 for the sort keys
};

// The settings of one AddItem call; the defaults are those of the list
// parsers (names, lags, TO ranges, expressions and the constant C; no
// creation, no duplicates, no wildcards).
struct ListItemSettings {
    bool create = false;      // a valid undefined name becomes a new series
    bool duplicates = false;  // add even when an equal member exists
    int position = -1;        // insertion index; negative appends
    bool constant = true;     // the item C adds the page's coefficient vector C
    int expressionMode = kItemExpressions;
    bool ranges = true;       // lag ranges with TO
    bool own = false;         // series made for undefined names die with the list
    bool wildcards = false;   // names with * or ? select matching objects
    // Undefined valid names become placeholder members and automatic series
    // are of the resolver's context kind.
    class var_list* context = nullptr;
};

class var_list : public nvMatrix {
public:
    var_list(int memberKind, int capacity);
    // Releases the members with the pending error put aside.
    ~var_list() override;
    var_list(const var_list&) = delete;
    var_list& operator=(const var_list&) = delete;

    int GetTypeCode() const override { return kTypeMatVecList; }

    // Members with definitions or links are brought up to date; the
    // pointer table is rebuilt when one changed. 1 when one did.
    int NeedsRecalculation();
    int BringUpToDate() override;
    // The member objects, each once.
    int ListReferencedObjects(objectList& list, object* target, int flag) override;

    // --- storage -----------------------------------------------------------------
    int Count() const { return static_cast<int>(entries_.size()); }
    int Capacity() const { return capacity_; }
    int MemberKind() const { return memberKind_; }
    // Callers must not pass n below the count.
    void SetCapacity(int n);
    // When full, grows to count + max(count / 5, 24).
    void EnsureCapacity();
    // Capacity = count.
    void Compact();

    // --- access (0-based) --------------------------------------------------------
    // Null with error 132 (subject "(i+1)", detail the list's name) outside
    // 0..count-1.
    nobject* GetMember(int i);
    // The series member i stands for; i must be valid. Null for a member
    // that is no series (the constant C of a list of regressors).
    series* GetMemberSeries(int i);
    // The same, but a member that is no series is error 805 naming it, for
    // views that need every member's values.
    series* GetMemberSeriesOrError(int i);
    const VarListEntry& Entry(int i) const { return entries_[static_cast<size_t>(i)]; }
    // For the list's own records (texts, formats, row specifications); the
    // object and shift change only through the member operations.
    VarListEntry& MutableEntry(int i) { return entries_[static_cast<size_t>(i)]; }
    // A temporary copy of the written text (no range check).
    vstring& GetMemberName(int i) const;
    vstring& GetMemberLabel(int i);
    void SetMemberLabel(int i, const char* text);
    vstring& GetMemberLabelOrText(int i) const;
    void SetMemberText(int i, const char* text);
    // The object's display name when it has one and the shift is 0, else the
    // written text.
    vstring& GetMemberDisplayName(int i);
    int GetMemberLag(int i) override { return entries_[static_cast<size_t>(i)].shift; }
    // The smallest shift and 0; the largest shift and 0.
    int GetMinLag() override;
    int GetMaxLag() override;
    vstring& GetRowLabel(int i, bool written);
    bool HasMember(const object* target) const;
    bool HasAlphaMember() const;
    bool HasLinkMember() const;
    // First index whose written text equals the text (object-name order), -1.
    int FindMemberText(const char* text) const;
    // Binary search over written texts kept in ascending order; -1 when absent.
    int FindSortedMemberText(const char* text) const;
    // The index of the last member written exactly "C", or -1 when there is
    // none: a list whose constant is its first member answers 0, one without
    // a constant -1, so that a caller adding C never adds it twice.
    int FindConstant() const;
    // 1 when the page's RESID series is a member (error 406 with report).
    int ContainsResid(bool report);

    // --- changing members ---------------------------------------------------------
    // The index of the member. Without duplicates the first member with the
    // same object and shift is the answer. text null: the written text is
    // generated ("C" for the page's C, the series' lagged reference text, or
    // name(shift)). A negative position appends. With own, the object gets
    // the auto-delete bit (it then dies with its last reference).
    virtual int AddMember(nobject* member, int shift, bool own, int position, bool duplicates, const char* text);
    // Error 500 for a bad index.
    void RemoveMember(int i);
    void ReleaseMembers();
    // Error 500 when from >= count.
    void MoveMembers(int from, int n, int to);
    void ReplaceMemberObject(nobject* oldObject, nobject* newObject, bool unlaggedOnly, bool firstOnly);
    // Every member whose written text names the object (whatever its lag)
    // stands for it from now on; the number of members changed.
    int RepointMembersNamed(const char* name, nobject* target);
    // The source's members, labels, display formats and table-view records;
    // a group with a dependency specification links its new members.
    void CopyMembers(const var_list& source);
    // Stamps one member object, or every one, with a time read from a file.
    void SetMemberModificationTime(int i, uint32_t time);
    void SetMembersModificationTime(uint32_t time);
    // The member object survives the list (foreign data read into a group's
    // series): its automatic release is cleared, except for unnamed formula
    // and database-link series, which exist only for the list.
    void KeepMember(int i);

    // --- table-view settings ------------------------------------------------------------
    // The settings of the group's formatted table; null when none.
    GroupReportSpec* GetReportSpec() const { return reportSpec_.get(); }
    // Made with the page's defaults on first use.
    GroupReportSpec& GetReportSpecOrDefault();
    // Replaces the settings (the old ones are deleted); null removes them.
    void SetReportSpec(std::unique_ptr<GroupReportSpec> spec);
    // Member i's row specification, made with the defaults on first use;
    // null with error 132 for a bad index.
    GroupMemberRowSpec* GetMemberRowSpec(int i);
    // The label of a member's first (0) or second (1) row and a member's
    // heading mark the group modified; the title does not.
    void SetMemberRowLabel(const char* text, int member, int row);
    void SetMemberHeading(const char* text, int member);
    void SetReportTitle(const char* text);

    // --- values through the element pointers -------------------------------------------
    // One pointer per member: member i's value at observation j is element j
    // of pointer i (the shift already applied). Built on first need and
    // cached; every change of the members drops it. Null for an empty list.
    double** GetDataPointers(int offset) override;
    double** BuildPointerTable(int offset) override;
    // The address of member i's value at observation j (j + shift inside the
    // member), else null.
    double* ElementAt(int i, int j) override;
    // Members in the outer index, observations in the inner one.
    int GetColumnCount() override { return Count(); }
    int GetRowCount() override { return GetCols(); }
    // The column count of the first member (0 for an empty list).
    virtual int GetCols();
    void DropPointers() {
        pointers_.clear();
        DropTable();
    }
    void GatherMemberValues(Vector& values);
    void AssignMemberValues(const Vector& values, bool mark, Vector* saved);
    int EnsureIncreasing(int first, int last, bool force, double* firstBad, double step);
    // The smallest number of current-sample observations at which a member
    // is present; -1 for an empty list or on error.
    int GetMinValidCount();

    // --- sort keys -----------------------------------------------------------------------
    using nobject::SetSortKeys;
    void SetSortKeys(int k1, int k2, int k3, int option);
    void GetSortKeys(int* k1, int* k2, int* k3, int* option) const;
    int SortOption() const { return sortOption_; }

    // --- list items (list_items.cpp) ---------------------------------------------------------
    // One item of list text: a name with a lag, a TO range, C, a group or
    // group element, a wildcard, a page-qualified name, @EXPAND or an
    // expression. The index of the member added or found (the last for items
    // adding several), count - 1 when C is skipped, 0 with an error set.
    int AddItem(const char* item, const ListItemSettings& settings);
    // The same for an item split already (SplitListItem); error 216 for
    // more than 20 arguments.
    int AddSplitItem(ListItemParts item, const ListItemSettings& settings);
    // Every word of the text through AddItem (appending, constant and ranges
    // on); stops at the first error; compacts the storage when all went well.
    void AddItems(const char* text, bool create, bool duplicates, int expressionMode, bool wildcards,
                  var_list* context);
    // The same loop; lists of kind 44 through AddItem, others AddNamedItem.
    void ParseItems(const char* text, bool create, bool duplicates, int expressionMode);
    int AddText(const char* text, bool create, bool duplicates, int position, bool constant, int expressionMode);
    // C(first) to C(first+n-1).
    void AddCoefRange(int n, int first);
    // An item naming an object of the member kind, with at most two
    // arguments (an element of a vector or matrix, the lag of a series).
    int AddNamedItem(const char* item, bool report, bool duplicates, int position);
    // The same for an item split already; error 216 for more than two
    // arguments.
    int AddNamedSplitItem(const ListItemParts& item, bool report, bool duplicates, int position);
    // A named object of the type code (44 series, 15 alphanumeric series):
    // error 6 when it is missing (with create, a new one of that name and,
    // for text, width), 72 for another type, 83 for a type that is neither;
    // a group adds its members by name. A text series narrower than the
    // width is widened. The index, or the count for a group.
    int AddObjectByName(const char* name, int typeCode, bool create, int textWidth);
    // Removes, for each word, the first member written exactly so.
    void DropItems(command& words);

    // --- @EXPAND (expand_dummies.cpp) -------------------------------------------------------
    // The dummies of one @EXPAND item over the sample (null: the current
    // sample with the item's own sample text, missing classifiers excluded).
    void AddExpandDummies(const char* item, sample* over);
    // The series that the words of a specification refer to: the
    // classifiers of @EXPAND words (and the other factors of an
    // interaction), the first argument of @LEV; AR, MA, SAR, SMA, PDL and
    // @DYN words are skipped.
    void AddSpecificationSeries(const char* text);
    // The @EXPAND items of an estimation expanded over the estimation
    // sample: the sample text's observations where the list, the expand
    // items' series (back to the lag order) and the other text's series
    // are present.
    void AddEstimationExpandDummies(const char* expandItems, const char* otherText, int lagOrder,
                                    const char* sampleText);

protected:
    void AddWords(const char* text, const ListItemSettings& settings, bool byItem);
    int AddCandidate(nobject* candidate, int shift, bool own, const char* name, const ListItemSettings& settings,
                     bool placeholder);
    void ReportBadIndex(int i);

    std::vector<VarListEntry> entries_;
    std::vector<double*> pointers_;
    std::vector<double> missingColumn_;  // NA values for members that store none
    int capacity_ = 0;
    int memberKind_ = 0;
    int8_t sortOption_ = 0;
    std::unique_ptr<GroupReportSpec> reportSpec_;
};

// A copy of the current page's sample (every observation of the page when
// it has none), owned by the caller.
std::unique_ptr<sample> CurrentSampleCopy();

// Builds the written text of a series member: its lagged reference text.
vstring& SeriesMemberText(nobject* member, int shift);
