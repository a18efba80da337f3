// The dataset dialogs: the "Table read specification" sheet (the columns of
// the table with their type boxes and pattern selection, the map tables,
// and the observation filter) and DtableDialog, which chooses or types the
// table, description or query of a dataset with a preview of its columns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/kit/list_control.h"
#include "ui/kit/property_sheet.h"

class Dataset;
class Dataset_r;
class Datatable_r;
class DatasetSpec;
struct WriteSheetItems;

// Control ids of the list pages.
enum DatasetListPageControl {
    kDsetList = 2560,
    kDsetCount = 2562,
    kDsetCaption = 2564,
    kDsetPattern = 2565,
    kDsetSelect = 2566,
    kDsetUnselect = 2567,
    kDsetHint = 2569,
    kDsetNumericBox = 2570,
    kDsetAlphaBox = 2571,
    kDsetDatesBox = 2572,
    kDsetTypeGroup = 2573,
    kDsetSeriesLink = 2574,
    kDsetAlphaLink = 2575,
    kDsetMapChoice = 2580,
    kDsetFilterEdit = 2590,
    kDsetFilterPreview = 2591,
    kDsetSampleEdit = 2595,
    kDsetWriteLabels = 2596,
    kDsetWriteValues = 2597,
    kDsetMapNumeric = 2598,
    kDsetMapCharacter = 2599,
    kDsetMapBoth = 2608,
};

// Control ids of the table dialog.
enum DatasetTableControl {
    kDtableCombo = 2600,
    kDtableEdit = 2601,
    kDtableListMode = 2602,
    kDtableTextMode = 2603,
    kDtableCount = 2604,
    kDtableGroup = 2605,
    kDtableBuildQuery = 2606,
    kDtablePreview = 2607,
};

// The columns of a dataset table as list rows: name, type and label. An
// item can be checked only when it is a text, number or date.
class CListCtrl_Dtable : public CListCtrlEx {
public:
    // Fills the rows from the table; the types are 1 text, 2 number, 3 date.
    void Fill(Datatable_r& table, std::vector<unsigned char>* selection);
    // Rows of name, type text and description with their types.
    void FillRows(const std::vector<std::string>& names, const std::vector<int>& types,
                  const std::vector<std::string>& descriptions, std::vector<unsigned char>* selection);
    const std::vector<int>& Types() const { return types_; }
    // The table goes before the list: its rows keep their texts, and sort
    // in the text order.
    void ForgetTable() { table_ = nullptr; }

protected:
    // The columns of a table sort in the order the library gives.
    bool SortOrder(int column, bool ascending, std::vector<int>* order) override;

private:
    std::vector<int> types_;
    Datatable_r* table_ = nullptr;
};

// The count text of a list page: "3 of 10 variables selected".
std::string SelectionCountText(int selected, int total, const std::string& caption);

// Base of the list pages: the items, their selection bytes (the caller's),
// the pattern edit and the type boxes.
class Data_selPage : public TPropertyPage {
public:
    Data_selPage(TPropertySheet* sheet, const char* templateName, const std::string& caption);
    int OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    // Marks (mode 1) or unmarks (mode 2) the items whose names match the
    // pattern edit, among the items whose type is ticked.
    virtual void SelectByPattern(int mode);
    void UpdateCountText();
    // Bit t-1 for each ticked type t (1 text, 2 number, 3 date).
    virtual int TypeMask() const;
    CListCtrl_Dtable& List() { return list_; }

protected:
    void RefreshList();
    std::string caption_;
    std::vector<unsigned char>* selection_ = nullptr;
    CListCtrl_Dtable list_;
};

// The columns of a dataset table for a read.
class Data_VarselPage : public Data_selPage {
public:
    Data_VarselPage(TPropertySheet* sheet, Datatable_r& table);
    int OnInitDialog() override;

private:
    Datatable_r& table_;
};

// The series of the page for a write.
class Data_SerselPage : public Data_selPage {
public:
    Data_SerselPage(TPropertySheet* sheet, WriteSheetItems& items);
    int OnInitDialog() override;
    void OnControlChanged(const DialogControl& control) override;

private:
    WriteSheetItems& items_;
};

// Base of the map pages: map names with their selection bytes (the
// caller's) and the map choice of the specification.
class Data_BaseMapselPage : public Data_selPage {
public:
    Data_BaseMapselPage(TPropertySheet* sheet, std::vector<std::string>& names, std::vector<unsigned char>& marks,
                        DatasetSpec& spec, bool read);
    int OnInitDialog() override;
    void OnControlChanged(const DialogControl& control) override;
    int TypeMask() const override { return 7; }

private:
    void ShowChoice();
    std::vector<std::string>& names_;
    std::vector<unsigned char>& marks_;
    DatasetSpec& spec_;
    bool read_;
};

// The map tables of a dataset for a read.
class Data_MapselPage : public Data_BaseMapselPage {
public:
    Data_MapselPage(TPropertySheet* sheet, Dataset_r& dataset);
};

// The value maps of the page for a write.
class Data_ValMapselPage : public Data_BaseMapselPage {
public:
    Data_ValMapselPage(TPropertySheet* sheet, WriteSheetItems& items, DatasetSpec& spec);
};

// The write sample: the @SMPL text, written back when the page goes.
class Data_SmplPage : public TPropertyPage {
public:
    Data_SmplPage(TPropertySheet* sheet, DatasetSpec& spec);
    ~Data_SmplPage() override;
    int OnInitDialog() override;

private:
    DatasetSpec& spec_;
};

// The map options of a write: labels or values, and the map type.
class Data_optionPage : public TPropertyPage {
public:
    Data_optionPage(TPropertySheet* sheet, DatasetSpec& spec);
    int OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    DatasetSpec& spec_;
};

// The observation filter: the @SELECTIF text, with the table's columns.
class Data_ObsselPage : public TPropertyPage {
public:
    Data_ObsselPage(TPropertySheet* sheet, Datatable_r& table, DatasetSpec& spec);
    ~Data_ObsselPage() override;
    int OnInitDialog() override;

private:
    Datatable_r& table_;
    DatasetSpec& spec_;
    CListCtrl_Dtable preview_;
};

// The table dialog.
class DtableDialog : public TDialog {
public:
    struct Result {
        int listMode = 1;
        std::string comboText;
        std::string editText;
        const std::string& Text() const { return listMode ? comboText : editText; }
    };
    DtableDialog(TBaseWindow* owner, Dataset& dataset, Result& result, int read, const char* table);
    ~DtableDialog() override;
    int OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    // The preview waits for the edit to rest: the front end fires the timer
    // 1000 ms after the last key (or when the edit loses the focus).
    static constexpr int kRefreshDelayMs = 1000;
    bool TimerPending() const { return timerPending_; }
    void FireTimer();
    void FocusLeftEdit() { FireTimer(); }
    const CListCtrl_Dtable& Preview() const { return previewList_; }

private:
    void ApplyMode();
    void RefreshPreview();

    Dataset& dataset_;
    Result& result_;
    int read_;
    std::unique_ptr<Datatable_r> preview_;
    CListCtrl_Dtable previewList_;
    std::vector<std::string> tables_;
    bool timerPending_ = false;
};

// Registers the runners of the table dialog, the read and write sheets and
// the text read wizard.
void RegisterDatasetDialogsWithTheKit();
