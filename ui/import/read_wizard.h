// The read wizard of text tables: a wizard sheet whose pages set how the
// file is cut into records, columns, header lines and values (the first
// text page, the delimited or fixed-width page, the last page), each change
// refreshing a preview of the first 100 records; Finish leaves the choices
// in the TextReadSpec for the option string of the read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "ui/import/read_preview_controls.h"
#include "ui/kit/property_sheet.h"

struct TextReadSpec;
class TextReadPreview;

enum ReadWizardControl {
    kWizBack = 6390,
    kWizNext = 6391,
    kWizFinish = 6392,
    kWizTitle = 6393,
    // First page.
    kWizDelimitedRadio = 6400,
    kWizFixedRadio = 6401,
    kWizFormatRadio = 6402,
    kWizLinesRadio = 6404,
    kWizCharsRadio = 6405,
    kWizValuesRadio = 6406,
    kWizLinesCount = 6407,
    kWizCharsCount = 6408,
    kWizValuesCount = 6409,
    kWizSkipLabel = 6411,
    kWizSkipEdit = 6412,
    kWizSkipUp = 6413,
    kWizSkipDown = 6414,
    kWizShowRowOptions = 6415,
    kWizAdvanced = 6416,
    // The instruction texts the row options replace.
    kWizInstructions = 6417,
    kWizLinesLabel = 6418,
    kWizCharsLabel = 6419,
    kWizValuesLabel = 6420,
    // Preview.
    kWizPreview = 6424,
    kWizColumnHeader = 6425,
    // Delimited page.
    kWizStandardRadio = 6440,
    kWizStandardList = 6441,
    kWizCustomRadio = 6442,
    kWizCustomEdit = 6443,
    kWizMultipleAsOne = 6444,
    kWizKeepQuoted = 6445,
    kWizQuoteList = 6446,
    kWizQuoteLabel = 6447,
    // Fixed-width page.
    kWizUndoBreaks = 6450,
    // Formatted page (the format edit and Update Preview also on the
    // binary page).
    kWizFormatLanguage = 6455,
    kWizFormatExample = 6456,
    kWizFormatText = 6457,
    kWizUpdatePreview = 6458,
    kWizUnformattedPreview = 6459,
    // Binary page.
    kWizBigEndian = 6500,
    kWizLittleEndian = 6501,
    kWizNullTerminated = 6502,
    kWizNullPadded = 6503,
    kWizSpacePadded = 6504,
    // HTML page.
    kWizTableList = 6470,
    // Spreadsheet page.
    kWizPredefinedRadio = 6480,
    kWizCustomRangeRadio = 6481,
    kWizRangeList = 6482,
    kWizRangeText = 6483,
    kWizSheetList = 6484,
    kWizStartCell = 6485,
    kWizEndCell = 6486,
    // Arrows moving the start cell (up, down, left, right), then the end cell.
    kWizStartUp = 6490,
    kWizEndUp = 6494,
    // Last page.
    kWizHeaderEdit = 6460,
    kWizHeaderUp = 6461,
    kWizHeaderDown = 6462,
    kWizHeaderType = 6463,
    kWizNaText = 6464,
    kWizColumnName = 6465,
    kWizColumnDescription = 6466,
    kWizColumnType = 6467,
    kWizClearColumnInfo = 6468,
    // The options dialog of the first page.
    kOptIgnoreEmpty = 6520,
    kOptRemoveComments = 6521,
    kOptCommentText = 6522,
    kOptTabSize = 6523,
};

// "Advanced" of the first page: empty lines, comments and the tab width,
// edited on a copy that OK hands back.
class AsciiOptionDialog : public TDialog {
public:
    struct Values {
        std::string commentText;
        int commentGiven = 0;
        int skipEmptyLines = 1;
        int tabWidth = 8;
    };
    AsciiOptionDialog(TBaseWindow* owner, Values& values);
    int OnInitDialog() override;
    void OnControlChanged(const DialogControl& control) override;
    bool DoDataExchange(bool save) override;

private:
    Values& values_;
};

// Base of the wizard's pages: the spec and preview (the caller's), the
// preview list, and the refresh after a pause in typing.
class AsciiDlgPage : public TPropertyPage {
public:
    AsciiDlgPage(TPropertySheet* sheet, const char* templateName, const char* title, TextReadSpec& spec,
                 TextReadPreview& preview);
    int OnInitDialog() override;
    bool OnCommand(int id) override;
    bool OnKillActive() override { return Validate(); }

    // Refreshes the preview for the spec with the page's flags; a failure
    // shows the pending error and answers false.
    virtual bool RefreshPreview(bool toTop);
    // false (error 1523 shown) for a count the page refuses.
    virtual bool Validate() { return true; }
    virtual int PreviewFlags() const = 0;
    virtual void RepaintAuxiliary() {}
    static constexpr int kRefreshDelayMs = 1000;
    // A typed change waits for the timer (restarted by every change); the
    // front end fires it once the typing rests.
    void RequestRefresh(bool fromSpin);
    bool TimerPending() const { return timerPending_; }
    void FireTimer();
    int RefreshCount() const { return refreshes_; }
    // The preview list as the page shows it.
    AsciiDisplayList& Display() { return display_; }
    // Rows of the preview list (and the strips beside it) as drawn.
    platform::DeviceContext* ItemPicture(int controlId, int item) const override;
    // The column header above the preview, drawn whole; a click there picks
    // a column on the last page.
    platform::DeviceContext* StripPicture(int controlId) const override {
        return controlId == kWizColumnHeader ? ItemPicture(controlId, 0) : nullptr;
    }
    void ClickStrip(int controlId, int x, int y) override;
    virtual void ClickColumnHeader(int) {}

protected:
    // The column the page shows as selected (-1 none).
    virtual int SelectedColumn() const { return -1; }
    AsciiDisplayList display_{8, 16};
    mutable std::unique_ptr<platform::DeviceContext> picture_;
    // Error 1523 with the item, shown; false.
    bool Refuse(const char* item);
    TextReadSpec& spec_;
    TextReadPreview& preview_;
    std::string title_;
    bool timerPending_ = false;
    int refreshes_ = 0;
};

class AsciiDlgPage1 : public AsciiDlgPage {
public:
    AsciiDlgPage1(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview);
    int OnInitDialog() override;
    bool OnSetActive() override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    bool Validate() override;
    int PreviewFlags() const override;
    bool RefreshPreview(bool toTop) override;

    bool RowOptionsShown() const { return rowOptionsShown_; }

private:
    void ShowRecordType();
    void ShowRowOptions(bool shown);
    void RunAdvanced();
    bool rowOptionsShown_ = false;
};

class AsciiDlgPageDelimited : public AsciiDlgPage {
public:
    AsciiDlgPageDelimited(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview);
    int OnInitDialog() override;
    bool OnSetActive() override;
    void OnControlChanged(const DialogControl& control) override;
    int PreviewFlags() const override { return 2; }

private:
    void ShowChoices();
};

class AsciiDlgPageFixed : public AsciiDlgPage {
public:
    AsciiDlgPageFixed(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview);
    bool OnSetActive() override;
    bool OnCommand(int id) override;
    bool OnKillActive() override;
    int PreviewFlags() const override { return 257; }
    void RepaintAuxiliary() override;
    // The break editor of the preview list.
    AsciiDisplayList& Breaks() { return display_; }
    // The breaks as the spec's widths.
    void StoreBreaks();

private:
    bool shownOnce_ = false;
};

// An explicit format for text lines: its language, the format text, and a
// preview either cut by the format or of whole lines.
class AsciiDlgPageFormatted : public AsciiDlgPage {
public:
    AsciiDlgPageFormatted(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview);
    int OnInitDialog() override;
    bool OnSetActive() override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    int PreviewFlags() const override { return formattedPreview_ ? 2 : 1; }
    bool FormattedPreview() const { return formattedPreview_; }

private:
    void ShowExample();
    bool formattedPreview_ = false;
};

// Binary records: byte order, string layout, the format text and the bytes
// to skip.
class AsciiDlgPageBinary : public AsciiDlgPage {
public:
    AsciiDlgPageBinary(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview);
    int OnInitDialog() override;
    bool OnSetActive() override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    bool Validate() override;
    int PreviewFlags() const override { return formattedPreview_ ? 2 : 1; }
    bool FormattedPreview() const { return formattedPreview_; }
    // Turns the preview cut by the format on and refreshes; a failure
    // turns it off again. false without a format text (error 1525 shown).
    bool UpdateFormattedPreview();

private:
    bool formattedPreview_ = false;
};

class AsciiDlgPageHtml : public AsciiDlgPage {
public:
    AsciiDlgPageHtml(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview);
    int OnInitDialog() override;
    bool OnSetActive() override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    bool Validate() override;
    int PreviewFlags() const override { return 2; }
    bool RefreshPreview(bool toTop) override;

private:
    std::vector<std::string> tables_;
};

class AsciiDlgPageExcel;

// An arrow of the spreadsheet page that repeats while held: a press moves
// its cell once and sets the timer to 600 ms, each tick moves it again and
// sets 100 ms; leaving the button stops the repeat, coming back restarts
// it at 100 ms; the release stops it. The front end runs the timer.
class ExcelButton {
public:
    static constexpr int kTimerId = 991;
    static constexpr int kFirstDelayMs = 600;
    static constexpr int kRepeatDelayMs = 100;
    ExcelButton(AsciiDlgPageExcel& page, int id) : page_(page), id_(id) {}
    void Press();
    void Release();
    void PointerLeft();
    void PointerEntered();
    void FireTimer();
    bool Held() const { return held_; }
    // Drawn pressed: held with the pointer inside.
    bool ShownPressed() const { return held_ && inside_; }
    // The delay the timer runs with, 0 while it is stopped.
    int TimerDelay() const { return delay_; }

private:
    AsciiDlgPageExcel& page_;
    int id_;
    bool held_ = false;
    bool inside_ = false;
    bool moving_ = false;
    int delay_ = 0;
};

class AsciiDlgPageExcel : public AsciiDlgPage {
public:
    AsciiDlgPageExcel(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview);
    int OnInitDialog() override;
    bool OnSetActive() override;
    void OnControlChanged(const DialogControl& control) override;
    // An arrow moves its cell one row or column; nothing with a named range.
    bool OnCommand(int id) override;
    int PreviewFlags() const override { return 2; }
    // The focus leaves the range, start-cell or end-cell edit (for
    // Cancel when toCancel): an invalid entry is shown in an exclamation
    // box and false asks the front end to give the edit the focus back; a
    // valid one is rewritten in its normal form.
    bool FocusLeftEdit(int id, bool toCancel);
    // The arrow button of that id (kWizStartUp .. kWizEndUp + 3).
    ExcelButton& Arrow(int id);
    // Moves the start or end cell of a custom range one step; false with
    // a named range or none set.
    bool MoveCell(int id);
    bool UsesNamedRange() const;

private:
    void ShowMode();
    void ShowRange();
    std::vector<std::string> tables_;
    std::vector<std::string> sheets_;
    std::vector<std::unique_ptr<ExcelButton>> arrows_;
};

class AsciiDlgPage3 : public AsciiDlgPage {
public:
    AsciiDlgPage3(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview);
    int OnInitDialog() override;
    bool OnSetActive() override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    bool Validate() override;
    int PreviewFlags() const override { return 0; }
    void RepaintAuxiliary() override;
    // A click in the column-name strip at x pixels: that column becomes
    // the selected one and its info is shown.
    void ClickColumnHeader(int x) override;
    // A click in the preview list picks its column as the strip would.
    void ClickPreviewList(int x) { ClickColumnHeader(x); }

protected:
    int SelectedColumn() const override { return column_; }

private:
    void ShowHeader();
    void ShowColumnInfo();
    // A typed name or description of the selected column into its list.
    void EditColumnText(bool name, const std::string& text);
    // The selected column's name or description as the preview reports it.
    std::string ReportedText(bool name);
    int column_ = -1;
};

// The wizard sheet: for a text file pages 0 the first text page, 1 the
// delimited page, 2 the fixed-width page, 3 the last page, 4 the formatted
// page; for an HTML file, a workbook or a binary file 0 the HTML,
// spreadsheet or binary page and 1 the last page.
class AsciiReadDialog : public TPropertySheet {
public:
    AsciiReadDialog(TBaseWindow* owner, TextReadPreview& preview, TextReadSpec& spec);
    // Next and Back between the pages by the chosen column specification.
    void Next();
    void Back();
    void Finish();
    // The page of the chosen column specification after the first.
    int SecondPage() const;

private:
    TextReadSpec& spec_;
    bool twoPages_ = false;
};

// Runs the wizard over the preview and spec; true unless cancelled.
bool RunReadWizard(TextReadPreview& preview, TextReadSpec& spec, TBaseWindow* owner);
