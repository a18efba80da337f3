// The shared test fixture of the window kit (linked into the ui tests).
#include "ui_fixture.h"

#include <strings.h>

#include <cstdlib>

#include "core/settings/program_settings.h"
#include "core/text/temp_strings.h"
#include "data/dates/date_calendar.h"
#include "ui/kit/dialog_template.h"
#include "workfile/workfile_startup.h"

namespace uitest {

// One KitState serves the whole process: the hooks below are plain functions without a context
// argument, so they can reach a test's clock, counters and flags only through here.
KitState& State() {
    static KitState state;
    return state;
}

namespace {

long long FakeClock() { return State().clock; }
void CountBeep() { ++State().beeps; }
void CountCursor(CursorKind) { ++State().cursorChanges; }
bool ProgramRunning() { return State().programRunning; }
bool StatusOutputOn() { return State().statusOutputOn; }
void CollectNotice(const std::string&, const std::string& text) { State().notices.push_back(text); }

// Deleting a book must take it out of the open list, or the loop would not end. The current
// workfile is cleared afterwards so that it cannot point into a deleted book.
void CloseAllWorkbooks() {
    while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
    SetCurrentWorkfile(nullptr);
}

void CloseAllWindows() {
    while (OpenWindowCount() > 0) OpenWindowAt(OpenWindowCount() - 1)->DestroyAndUnregister();
}

}  // namespace

workbook* MakeBook(const char* name, const char* pageName) {
    auto* page = new workfile;
    {
        // InitPage runs with the new page as the current one; 1990 to 1999 gives ten annual
        // observations.
        CurrentPageScope current(page);
        page->InitPage(kFrequencyAnnual, "1990", "1999", 1, 0);
    }
    if (pageName) page->SetNameText(pageName);
    auto* book = new workbook(page);
    book->SetWorkfileName(name);
    RegisterWorkbook(book);
    return book;
}

PlainWindow* OpenPlainWindow(const char* type, const char* name, int kind) {
    auto* window = new PlainWindow(type, name, kind);
    window->CreateFrame(true);
    return window;
}

// Members are initialised in the order the class declares them: answers_ before input_, which
// reads its buffer in place, and written_ and writtenSize_ before output_, which updates them
// through their addresses.
MemoryTerminal::MemoryTerminal(const std::string& answers)
    : answers_(answers),
      input_(fmemopen(answers_.data(), answers_.size(), "r")),
      output_(open_memstream(&written_, &writtenSize_)),
      driver_(input_, output_, output_),
      previous_(&CurrentFrontend()) {
    SetFrontend(&driver_);
}

MemoryTerminal::~MemoryTerminal() {
    // The old front end comes back before the streams of driver_ close. fclose updates written_ a
    // last time, so the buffer is freed after it.
    SetFrontend(previous_);
    std::fclose(input_);
    std::fclose(output_);
    std::free(written_);
}

// Reads from the stream driver_ was given, so a line taken here is used up. An empty line and the
// end of the input both give "".
std::string MemoryTerminal::NextLine() {
    char buffer[4096];
    if (!std::fgets(buffer, sizeof buffer, input_)) return "";
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

std::string MemoryTerminal::Output() {
    // open_memstream brings written_ and writtenSize_ up to date only on a flush or a close.
    std::fflush(output_);
    return std::string(written_, writtenSize_);
}

void KitTest::SetUp() {
    State() = KitState{};
    StartWindowKit(DialogMode::kScripted);
    driver.SetErrorLogStream(nullptr);
    CloseAllWindows();
    ResetFrame();
    driver.SetNoticeSink(CollectNotice);
    SetFrontend(&driver);

    ShellServices services;
    services.ClockMilliseconds = FakeClock;
    services.Beep = CountBeep;
    services.ShowCursor = CountCursor;
    shellServices_.emplace(services);

    ProgramExecutorAccess program;
    program.IsProgramRunning = ProgramRunning;
    program.IsStatusOutputOn = StatusOutputOn;
    programState_.emplace(program);

    StartWorkfile();
    CloseAllWorkbooks();

    // From here on, process-wide state that an earlier test may have changed is put back to a
    // known start.
    ClearError();
    ErrorLog::Reset();
    ErrorLog::SetLimit(1);
    ModalDepth() = 0;
    WindowUpdateDepth() = 0;
    TheOpenWorkfiles().Clear();
    SetActiveWorkfileWindow(nullptr);
    WindowCascadeCounters() = CascadeCounters{};
    TheBusyCursor().SetIdle();
    ResetTimers();
    ClearErrorLogWindow();
    for (int type = 0; type < 50; ++type) ClassWindowSettings(type) = ObjectClassWindowSettings{};
    for (int slot = 0; slot < ProgramSettings::kUntitledWindowSlots; ++slot)
        *GetProgramSettings().UntitledWindowSlot(slot) = nullptr;
    TheStatusBar().SetDataTransfer(false);
    TheStatusBar().SetInsideWidth(1024);
    TheStatusBar().SetMessage("");
}

// Windows close while the driver and the fake services are still in place. The front end is then
// unset because the driver is a member of the fixture and goes with it; workbooks go last, after
// the windows that may show them.
void KitTest::TearDown() {
    ClearError();
    CloseAllWindows();
    ResetFrame();
    SetFrontend(nullptr);
    programState_.reset();
    shellServices_.reset();
    CloseAllWorkbooks();
}

TBaseWindow* KitTest::MakeCommandWindow() {
    TBaseWindow* window = OpenPlainWindow("Command", "commandlog", kWindowText);
    TheFrame().commandWindow = window;
    TheFrame().focusWindow = window;
    return window;
}

}  // namespace uitest
