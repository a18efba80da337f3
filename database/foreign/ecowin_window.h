// The "EcoWin Query" window of an open EcoWin database, as a model without
// a display: the window (TEcoWinBase) with its start-up message and least
// size, its pane (TEcoWinSub) hosting the vendor's series browser, and the
// event sink through which the browser reports a selection or asks to
// close. The browser is reached through SeriesBrowser, which a provider
// registered for the database library's browse object makes; no vendor
// browser exists on this system, so without a provider the window does not
// open (477 "format not available"). Selected series become rows of the
// database, from where they are fetched like any row.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/foreign/safe_array_accessor.h"

class oxDatabase;
class TEcoWinBase;
class TEcoWinSub;

// The event interface of the browser: three events after the counted
// reference handling, the first unused.
class SeriesBrowserEvents {
public:
    virtual ~SeriesBrowserEvents() = default;
    virtual int FirstEvent() = 0;
    virtual int SelectionChanged() = 0;
    virtual int CloseRequested() = 0;
};

// The browse object of an open database. Shared, as the component's
// counted references are: the host and the browser's own caller may both
// hold it while an event runs.
class SeriesBrowser {
public:
    virtual ~SeriesBrowser() = default;
    // Connects the sink to the browser's events; false when the browser has
    // no event source.
    virtual bool Advise(const std::shared_ptr<SeriesBrowserEvents>& sink) = 0;
    virtual void Unadvise() = 0;
    virtual bool HasSelection() = 0;
    // The selected series codes: one text, or an array of texts.
    virtual BrowserValue Selection() = 0;
};

// Makes the browse object of the database; null when the library has none
// for it (the library's error is then pending).
using SeriesBrowserProvider = std::function<std::shared_ptr<SeriesBrowser>(oxDatabase& database)>;
// Registers the provider (an empty one unregisters); the previous one back.
SeriesBrowserProvider RegisterSeriesBrowserProvider(SeriesBrowserProvider provider);

// The sink: the second event imports the selection, the third closes the
// window.
class CMtickSeriesBrowseUIEvents : public SeriesBrowserEvents {
public:
    explicit CMtickSeriesBrowseUIEvents(TEcoWinSub* pane) : pane_(pane) {}
    int FirstEvent() override { return 0; }
    int SelectionChanged() override;
    int CloseRequested() override;
    // The pane is gone: later events do nothing.
    void Detach() { pane_ = nullptr; }

private:
    TEcoWinSub* pane_;
};

class TEcoWinSub {
public:
    TEcoWinSub(TEcoWinBase* window, oxDatabase* database) : window_(window), database_(database) {}
    ~TEcoWinSub();
    // The control over the client area, the browse object from the
    // provider and the sink connected to it; 1.
    int InitPane();
    // The second event: the selected series become rows of the database
    // (codes "ew:ABC" give ABC, "db:abc" DB\ABC; a listed name is skipped);
    // an error reading a series' fields is shown and ends the import.
    void ImportSelection();
    // WM_SIZE: the control fills the new client area.
    void OnSize(int width, int height);
    // WM_CLOSE: the database forgets the window, the sink is disconnected,
    // and the browse object released.
    void OnClose();

    TEcoWinBase* Window() const { return window_; }
    bool HasBrowser() const { return browser_ != nullptr; }
    bool HasEvents() const { return connected_; }
    // The control's rectangle: (0, 0, width, height) of the client area.
    int controlWidth = 0, controlHeight = 0;
    static constexpr int kControlId = 10000;

private:
    TEcoWinBase* window_;
    oxDatabase* database_;
    std::shared_ptr<SeriesBrowser> browser_;
    std::shared_ptr<CMtickSeriesBrowseUIEvents> sink_;
    bool connected_ = false;
};

class TEcoWinBase {
public:
    explicit TEcoWinBase(oxDatabase* database) : database_(database) {}
    ~TEcoWinBase();
    static constexpr const char* kTitle = "EcoWin Query";

    // A line of the start-up message: where it is written and what.
    struct PaintedText {
        int x, y;
        std::string text;
    };
    std::vector<PaintedText> StartupMessage() const;
    // The pane, recorded as the database's window; the browser starts in it.
    TEcoWinSub* CreatePane();
    // WM_GETMINMAXINFO: 650 by 500 the first time, 50 by 50 afterwards, so
    // that the window opens large and may then be made smaller.
    void OnGetMinMaxInfo(int* minimumWidth, int* minimumHeight);
    // Brought to the top when the query is asked again.
    void BringToTop() { ++raisedCount; }

    oxDatabase* Database() const { return database_; }
    TEcoWinSub* Pane() const { return pane_.get(); }
    int raisedCount = 0;

private:
    oxDatabase* database_;
    std::unique_ptr<TEcoWinSub> pane_;
    int minimumWidth_ = 650, minimumHeight_ = 500;
};

// The open browse windows, in the order they were opened.
const std::vector<std::unique_ptr<TEcoWinBase>>& EcoWinWindows();
// Closes the window (its pane's WM_CLOSE, then the window goes).
void CloseEcoWinWindow(TEcoWinBase* window);
void CloseAllEcoWinWindows();

// The query of an EcoWin database: its rows emptied when asked, and its
// browse window opened, or brought to the top when it is open already.
// 477 "format not available" without a browser provider.
bool OpenEcoWinBrowser(oxDatabase* database, bool clearRows);

// The row name of a browser's series code.
std::string EcoWinRowName(const std::string& code);
