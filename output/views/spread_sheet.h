// SpreadSheet, the base of the views whose cells are computed from a data
// object on each access rather than stored: the source object (owned or
// not), the page and its current sample, the display switches kept in the
// source's flag byte 0, the index array of the observations shown and the
// stamp of the sample the rows were last built for.
//
// Class tree: SpreadSheet > MatrixTable > SeriesSpreadSheet;
// SpreadSheet > ListSpreadSheet > GroupSpreadSheet > GroupDisplaySheet;
// ListSpreadSheet > PoolSpreadSheet;
// SpreadSheet > LabeledMatrixTable; SpreadSheet > ResidTable (estimation);
// SpreadSheet > GroupReport.
#pragma once

#include <vector>

#include "core/objects/modification_stamp.h"
#include "output/table/table.h"

class nobject;
class ObservationSample;

// The first table row that shows an observation in the views with label
// rows (matrices and series).
inline constexpr int kFirstObservationRow = 21;
// The label rows 1 to 20 above it.
inline constexpr int kLabelRowCount = kFirstObservationRow - 1;

// The switches of a spreadsheet view in the source's flag byte 0. A group
// keeps its transposed layout (members down the rows) in the wide bit.
enum SpreadsheetSwitch {
    kSheetSampleOnly = 1,
    kSheetEditMode = 2,
    kSheetLabelsOff = 4,
    kSheetWide = 8,
    kSheetTransposed = 8,
};

// The cell flags of a cell outside the data: not editable, right-justified.
inline constexpr uint32_t kSheetOutsideFlags = 0x20000 | 0x2;

class SpreadSheet : public Table {
public:
    // The source is released with the view when it is owned; otherwise the
    // view must go before it. The page is not owned (null: no page).
    SpreadSheet(int columns, int rows, nobject* source, bool ownsSource, viewObject* page);
    ~SpreadSheet() override;
    SpreadSheet(const SpreadSheet&) = delete;
    SpreadSheet& operator=(const SpreadSheet&) = delete;

    nobject* Source() const { return source_; }
    // The view now releases its source (an untitled object made for it).
    void TakeSourceOwnership() { ownsSource_ = true; }
    viewObject* Page() const { return page_; }
    int Switches() const { return switches_; }
    bool HasSwitch(int bit) const { return (switches_ & bit) != 0; }
    // Sets or clears a switch here and in the source.
    void SetSwitch(int bit, bool on);
    // Writes the switches back into the source's flag byte 0.
    void SaveDisplayFlags();

    // Table::SetDimensions with rows of height 10.
    void SetDimensions(int columns, int rows, int width);

    // Entry k: the page observation shown at position k.
    const std::vector<int>& Index() const { return index_; }

    // Rebuilds the rows from the switches, the sort order and the page's
    // current sample. 1, or 0 with the error pending.
    virtual int Rebuild() { return 1; }
    // The index array over the current sample, or over the whole page, with
    // the sample switch set or cleared to match; the rows are rebuilt.
    void ShowSampleRows();
    void ShowAllRows();
    // From now on the rows are those of the current sample whatever the
    // object's switch says, and the switch is left as it is: a front end
    // that prints the view once shows what the sample holds without
    // changing the object (or marking its page changed). Rebuilds the rows.
    void KeepToSample();
    // For a sample change: nothing unless the page sample changed since the
    // rows were built. For any other reason: always rebuilds.
    int RefreshRows(bool forSampleChange);

    // --- editing (the table window calls these with its selection) ---------
    // Inserts (deleting 0) or deletes observations at the selection's
    // (left, top, right, bottom); views without observations refuse (0).
    virtual int InsertDeleteObs(const int selection[4], int deleting);
    // The sort dialog of the view; 1 when the order changed.
    virtual int SortDialog() { return 0; }
    // Shows the data in a display transform (the codes of series_display.h:
    // 0 level to 7 log difference): the object keeps it, its sort returns
    // to observation order, it is marked changed and the rows are rebuilt.
    // Views that show no series ignore it.
    virtual void SetDisplayTransform(int) {}

protected:
    // The observations 0..count-1 that the switch and sample allow, in
    // page order; the sample's stamp is taken.
    void BuildObservationIndex(int count);
    // The page sample's modification stamp (zero without a page).
    ModificationStamp PageSampleStamp() const;
    // The question before an edit outside edit mode: true to go on.
    bool ConfirmEditMode(int deleting);
    // The insert/delete dialog over the selection's first observation, its
    // count and, for a group (inGroup), whether whole rows shift; they come
    // back as edited. True to go on; false on Cancel, or with the error
    // pending for a start outside the page.
    bool AskInsertDelete(bool inGroup, int deleting, int* start, int* count, int* entireRow);

    nobject* source_;
    bool ownsSource_;
    viewObject* page_;
    int switches_ = 0;
    std::vector<int> index_;
    bool keptToSample_ = false;
    ModificationStamp stamp_;
    matCell valueCell_;
};
