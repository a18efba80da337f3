// The walk over open windows that re-renders those older than the data they
// show, the rules for when it may run, the saved focus state every walk
// restores, and the list of open workfiles with their windows.
#pragma once

#include "ui/kit/base_window.h"

class nobject;

// The most windows one collection holds; the rest are neither refreshed
// nor found.
constexpr int kRegistryCapacity = 128;
// The most workfiles open at once.
constexpr int kMaxOpenWorkfiles = 31;

class WindowRegistry {
public:
    // Collects from the open-window list, in creation order: kind 1 the
    // object windows (of the workbook, or all), 2 the workfile windows, 3 the
    // text, program and database windows but the command window, 0 every
    // window of the workbook plus the database windows (or every window).
    int Collect(workbook* filter, int kind);
    int CollectProgramWindows();
    TBaseWindow* FindObjectWindow(workbook* filter, nobject* object, int kind);
    int CountWindows();
    void UpdateStale(workbook* filter);
    void UpdateAll(workbook* filter);
    void NotifyPanes(workbook* filter);
    // Closes the object windows of a workbook (or of its current page),
    // asking about untitled objects; answer holds the last answer (160 stops
    // the questions). 1 when every window was closed.
    int CloseObjectWindows(workbook* book, int& answer, bool pageOnly);
    // The object is about to go: every open window that holds it gives its
    // reference back and closes, asking nothing and reading nothing of the
    // object but what giving back takes. The number closed.
    int CloseWindowsOfObject(nobject* object);
    // The page is about to go, all it holds still whole: every object
    // window made on it closes asking nothing, whatever it shows (an
    // untitled object that is the window's alone goes with it), and the
    // other windows forget the page. The number closed.
    int CloseWindowsOfPage(const workfile* page);

    int Count() const { return count_; }
    TBaseWindow* At(int index) const { return windows_[index]; }

private:
    void Add(TBaseWindow* window);

    TBaseWindow* windows_[kRegistryCapacity] = {};
    int count_ = 0;
    workbook* filter_ = nullptr;
};

WindowRegistry& TheWindowRegistry();

// The nesting of refresh walks; nothing refreshes while it is above 0.
int& WindowUpdateDepth();
// Whether a refresh may run now (no modal dialog, no walk, status output on).
bool RefreshMayRun();

// Refreshes the stale windows (only those of the current workfile with
// currentOnly). A pending error is kept aside and put back.
int UpdateStaleWindows(int currentOnly);
int UpdateAllWindows(int currentOnly);
// Refreshes one window when it is out of date.
void UpdateWindowIfStale(TBaseWindow* window);
int WindowUpdateStaleWindows(TBaseWindow* window, int currentOnly);
int WindowUpdateAllWindows(TBaseWindow* window, int currentOnly);

// The workfile window whose workfile window commands act on.
TBaseWindow* ActiveWorkfileWindow();
void SetActiveWorkfileWindow(TBaseWindow* window);

// The focus state saved around walks and questions and restored after them.
class FocusState {
public:
    FocusState();
    // Restores when Restore was not called, so the nesting count returns on
    // every path.
    ~FocusState() { Restore(); }
    FocusState(const FocusState&) = delete;
    FocusState& operator=(const FocusState&) = delete;
    void Restore();
    static int NestingCount();

private:
    workbook* book_ = nullptr;
    workfile* page_ = nullptr;
    TBaseWindow* currentWindow_ = nullptr;
    TBaseWindow* focusWindow_ = nullptr;
    TBaseWindow* keyboardFocus_ = nullptr;
    bool restored_ = false;
};

class OpenWorkfileList {
public:
    struct Entry {
        workbook* book = nullptr;
        TBaseWindow* window = nullptr;
    };
    // 0 with an error pending; 1 while at most 30 are open; else error 21.
    int CanAdd();
    void Add(workbook* book, TBaseWindow* window);
    void Remove(workbook* book);
    // Drops the entry of a workfile that closed by itself (its workbook is
    // already gone and is not touched).
    void Forget(const workbook* book);
    // Drops the entry of a workfile window that goes.
    void ForgetWindow(const TBaseWindow* window);
    TBaseWindow* FindWindow(workbook* book);
    workbook* FindByName(const char* name);
    TBaseWindow* FindWindowByName(const char* name);
    void Activate(int index);
    // Makes the workfile (optionally "name page") current; error 182 when
    // none matches.
    int Select(const char* text);
    int Count() const { return count_; }
    const Entry& At(int index) const { return entries_[index]; }
    void Clear() { count_ = 0; }

private:
    Entry entries_[kMaxOpenWorkfiles];
    int count_ = 0;
};

OpenWorkfileList& TheOpenWorkfiles();
