// The spreadsheet views of groups, computed cell by cell from the members.
//
// GroupSpreadSheet: (0,0) reads "obs"; row 0 holds the members' written
// texts, column 0 the observations' date texts, and one spare column after
// the last member takes a new series typed into it. With the transposed
// switch the members run down the rows and the observations across.
// Columns = members + 2 and rows = observations + 1 (the other way round
// when transposed). The observations are those of the index array: the
// page's, or the current sample's with the sample switch, in the group's
// sort order.
//
// GroupDisplaySheet shows only the observations of a given sample.
#pragma once

#include <string>
#include <vector>

#include "output/views/spread_sheet.h"

class series;
class series_list;
class var_list;

// The views over the members of a list.
class ListSpreadSheet : public SpreadSheet {
public:
    ListSpreadSheet(int columns, int rows, var_list* list, viewObject* page);

protected:
    var_list* list_;
};

class GroupSpreadSheet : public ListSpreadSheet {
public:
    // The group is not owned; the view goes before it.
    GroupSpreadSheet(series_list* shown, viewObject* page);

    cell* GetCell(int column, int row) override;
    // A typed text: a member's value, a member's heading (the text replaces
    // the member), or the spare column (a new member).
    void SetTextChars(int column, int row, const char* chars) override;
    // A text typed into the spare column with the kind of series to make
    // (1 alpha, 3 numeric holding dates, -1 by the text, otherwise
    // numeric). 1 when stored.
    int SetCellTextAs(int column, int row, const char* chars, int kind);
    // A pasted text: kind 1 text, 2 number, 3 date decides the kind of a
    // series made in the spare column.
    void SetTextCharsAlias(int column, int row, const char* chars, int kind) override {
        SetCellTextAs(column, row, chars, kind);
    }
    // 1 alpha, 3 numeric shown as dates, 2 other numeric; 0 outside the
    // members.
    int GetColumnKind(int column) override;
    // A member column's width is kept in the member's display record.
    void SetColumnWidth(int column, int width) override;
    int Rebuild() override;
    // Rebuilds from the group, and answers 0 only when the number of
    // series, the row count and the visible row count are all what the
    // pane recorded (the pane can then keep its layout), else 1. The
    // refresh mark is cleared either way.
    int RefreshTest(int recordedRows, int recordedVisibleRows) override;

    int InsertDeleteObs(const int selection[4], int deleting) override;
    // The "GROUP_SORT" dialog; 1 when the order changed.
    int SortDialog() override;
    void SetDisplayTransform(int code) override;
    // The transform the members are shown in: the group's, level when it
    // keeps none.
    int ShownTransform() const;
    // Keys: 1-based members, negative descending, 0 observation order;
    // observationDescending orders the observations where they are a key.
    void SetSortOrder(int key1, int key2, int key3, int observationDescending);
    // Before a paste of columns x rows at the selection's corner: asks when
    // 51 or more new series would be made. 1 to go on.
    int ConfirmPaste(int column, int row, int pastedColumns, int pastedRows);
    // Asks for names or expressions and inserts each before member column
    // (1-based table column; past the last member appends). A word that
    // names nothing opens "TAB_GRP_INVLD_NAME": a corrected text is tried
    // again, a chosen kind makes a new series of the word's name, Cancel
    // skips the word and Cancel All takes out what this insert added.
    // The number of members added.
    int InsertSeries(int column);
    // Moves count member columns from firstColumn (1-based table column) to
    // before toColumn; error 1597 for a run starting at column 0.
    int MoveMembers(int firstColumn, int count, int toColumn);

    bool Transposed() const { return HasSwitch(kSheetTransposed); }
    // The member a cell belongs to (Count() for the spare column), -1 for
    // the label column or row.
    int MemberAt(int column, int row) const;
    // The index position a cell shows, -1 for the heading.
    int PositionAt(int column, int row) const;
    series_list* Group() const { return group_; }

protected:
    // The observations shown, before sorting (GroupDisplaySheet: its sample).
    virtual void BuildIndex();
    void SortIndex();
    void LayOut();
    // The member's series when it takes typed values (stored, unlagged).
    series* EditableMember(int member);
    // The value cell of member i at observation obs.
    cell* ValueCell(int member, int obs);
    cell* HeadingCell(int member);
    // Replaces member i by the text typed into its heading.
    void ReplaceMember(int member, const char* text);
    // A new member from the spare column: its heading, or a value.
    int AddTypedMember(const char* text, int position, int kind, bool heading);

    series_list* group_;
    strRefCell text_;
    // The number of members the last layout made room for (-1 before it).
    int laidOutMembers_ = -1;
};

class GroupDisplaySheet : public GroupSpreadSheet {
public:
    GroupDisplaySheet(series_list* shown, viewObject* page) : GroupSpreadSheet(shown, page) {}
    // Shows only the observations the sample includes (a mask of one byte
    // per page observation, or a first and last observation).
    void SetSample(const std::vector<int>& observations);

protected:
    void BuildIndex() override;

private:
    std::vector<int> shown_;
    bool hasSample_ = false;
};

// The spreadsheet view of the group on the current page, owned by the
// caller; null with an error pending.
GroupSpreadSheet* MakeGroupSpreadsheet(series_list* shown);
// The view over the observations of a sample text of the current page.
GroupDisplaySheet* MakeGroupDisplaySheet(series_list* shown, const char* sampleText);
