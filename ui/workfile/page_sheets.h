// The property sheets of the page commands: the page of the destination
// ("WF_DESTINATION", "Page Destination") that copy, stack and unstack
// share, PAGECOPY's sheet with its extract page ("WF_EXTRACT0" by link,
// "WF_EXTRACT1" by value, "Extract Spec"), and PAGEAPPEND's sheet with its
// page ("WF_APPEND", "Append Spec"), and the pages of PAGESTACK
// ("WF_STACK", "Stack Workfile") and PAGEUNSTACK ("WF_UNSTACK", "Unstack
// Workfile").
#pragma once

#include "ui/kit/property_sheet.h"

#include <string>
#include <vector>

class workbook;
struct AppendSpec;
struct CopySpec;
struct StackSpec;
struct UnstackSpec;
struct DestSpec;

class WFDestSpecPage : public TPropertyPage {
public:
    WFDestSpecPage(TPropertySheet* sheet, DestSpec* destination);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    // The workfile edit follows the choice: the current workfile's name
    // while it is chosen (closed), empty for a new one typed in.
    void ShowChoice(bool newWorkfile, bool wasNew);

    DestSpec* destination_;
};

class WFExtractPage : public TPropertyPage {
public:
    WFExtractPage(TPropertySheet* sheet, CopySpec* spec, long long observations, long long included);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    // The random size's label and edit for the mode: "Obs" and the count,
    // "%" and the percentage; closed without a random mode.
    void ShowRandom(int mode);

    CopySpec* spec_;
    double percentage_ = 10.0;
    long long count_;
};

class WFAppendSpecPage : public TPropertyPage {
public:
    WFAppendSpecPage(TPropertySheet* sheet, AppendSpec* spec);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    // The pages of the chosen workfile, one preselected as the source.
    void ChooseWorkfile(int index);
    void ChoosePage(int index);

    AppendSpec* spec_;
    std::vector<workbook*> books_;
};

class WFStackPage : public TPropertyPage {
public:
    WFStackPage(TPropertySheet* sheet, StackSpec* spec);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    StackSpec* spec_;
};

class WFUnstackPage : public TPropertyPage {
public:
    WFUnstackPage(TPropertySheet* sheet, UnstackSpec* spec);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    UnstackSpec* spec_;
};

// The sheets of PAGESTACK ("Workfile Stack") and PAGEUNSTACK ("Workfile
// Unstack"), each with the destination page; 1 on OK with the settings
// filled.
int RunPageStackSheet(StackSpec& spec);
int RunPageUnstackSheet(UnstackSpec& spec);
// The names of the objects selected in the current workfile's window (the
// active workfile window when it shows that workfile); none without one.
std::vector<std::string> SelectedObjectNames();
// PAGEAPPEND's sheet ("Workfile Append") over its settings; 1 on OK with
// the source chosen.
int RunPageAppendSheet(AppendSpec& spec);
// PAGECOPY's sheet ("Workfile Copy By Link" or "Workfile Copy By Value")
// over the settings of the page of that many observations, the current
// sample including included of them; 1 on OK with the settings filled.
int RunPageCopySheet(CopySpec& spec, long long observations, long long included);
