// A clean window kit for each test: a fresh frame, a scripted driver whose
// notices are collected, a clock the test moves, counted beeps and cursor
// changes, real workfiles of one page, and no windows or workfiles left from
// earlier tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "ui/kit/base_window.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/dialog.h"
#include "ui/kit/frontend.h"
#include "ui/kit/nob_window.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/shell_services.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/window_kit.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workbook.h"
#include "support/scoped_hook.h"

namespace uitest {

// An open workfile of that name with one annual page, named pageName when
// one is given; the test's tear-down closes every workfile still open.
workbook* MakeBook(const char* name, const char* pageName = nullptr);

struct KitState {
    long long clock = 100000;
    int beeps = 0;
    int cursorChanges = 0;
    bool programRunning = false;
    bool statusOutputOn = true;
    std::vector<std::string> notices;
};
KitState& State();

// A plain window with a pane and no object, of a given kind.
class PlainWindow : public TBaseWindow {
public:
    PlainWindow(const char* type, const char* name, int kind = kWindowBase)
        : TBaseWindow(nullptr, type, name, nullptr, 0) {
        SetKind(kind);
    }
    TSubWindow* ShowViewCode(int, int) override {
        TSubWindow* pane = CreatePaneWindow(new TSubWindow(this, nullptr), this);
        SetPane(pane);
        return pane;
    }
    bool IsModified() override { return modified; }
    bool NeedsUpdate() override { return stale || TBaseWindow::NeedsUpdate(); }
    void Update() override {
        ++updates;
        stale = false;
        TBaseWindow::Update();
    }
    bool modified = false;
    bool stale = false;
    int updates = 0;
};

// Creates and shows a plain window (registered in the open-window list).
PlainWindow* OpenPlainWindow(const char* type, const char* name, int kind = kWindowBase);

// A terminal front end over in-memory streams, the current front end for
// its lifetime (the one before comes back after): it reads the answers given and keeps what it wrote.
class MemoryTerminal {
public:
    explicit MemoryTerminal(const std::string& answers);
    ~MemoryTerminal();
    MemoryTerminal(const MemoryTerminal&) = delete;
    MemoryTerminal& operator=(const MemoryTerminal&) = delete;
    // Everything written so far.
    std::string Output();
    // The next line of the answers not yet read, without its end: what the
    // command line would read next.
    std::string NextLine();

private:
    std::string answers_;
    FILE* input_;
    char* written_ = nullptr;
    size_t writtenSize_ = 0;
    FILE* output_;
    TerminalFrontend driver_;
    Frontend* previous_;
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a command window the frame knows.
    TBaseWindow* MakeCommandWindow();

    ScriptedFrontend driver;

private:
    // The fakes of the clock, beep and cursor and of the program state,
    // set from SetUp to TearDown.
    std::optional<ScopedHook<SetShellServices, CurrentShellServices>> shellServices_;
    std::optional<ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess>> programState_;
};

}  // namespace uitest
