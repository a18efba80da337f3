// The whole runtime started for one test as the program starts for a user
// whose home is the test's own, and left as it was found. A test process
// starts the runtime once and keeps it: without this, the settings store
// keeps the folders of the first test's home (long removed), the database
// registry that test's entries, and windows, databases and workfiles pass
// from one test to the next.
//
//     ScopedHome home;                 // first: the store reads from it
//     std::optional<FreshRuntime> runtime;
//     void SetUp() override { runtime.emplace(); }
//     void TearDown() override { runtime.reset(); }
#pragma once

#include "core/objects/current_page.h"
#include "core/settings/program_settings.h"
#include "core/startup.h"
#include "core/text/current_error.h"
#include "database/database_registry.h"
#include "database/ox_database.h"
#include "platform/clipboard.h"
#include "ui/kit/base_window.h"
#include "ui/kit/frontend.h"
#include "ui/kit/nob_window.h"
#include "ui/shell/ostrel_startup.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

class FreshRuntime {
public:
    // Reads the settings store from the home in place (HOME and
    // XDG_CONFIG_HOME), then starts the runtime over it, so that the
    // database registry and the default database come from there too.
    explicit FreshRuntime(const OstrelStartOptions& options = OstrelStartOptions{}) {
        // The allocators and the store exist before the store is reread.
        StartCore();
        previous_ = GetProgramSettings();
        ResetProgramSettings();
        GetProgramSettings().LoadAtStartup();
        StartOstrel(options);
        CloseEverything();
    }
    // Closes what the test left open and puts the store back.
    ~FreshRuntime() {
        CloseEverything();
        GetProgramSettings() = previous_;
        ForgetUntitledWindows();
        oxDBRegistry::Get().Load();
        ClearError();
    }
    FreshRuntime(const FreshRuntime&) = delete;
    FreshRuntime& operator=(const FreshRuntime&) = delete;

    // Every window (their objects' workfiles still open), every database,
    // every workfile and the clipboard; the registry and the default front
    // end's answers and transcript are left empty.
    static void CloseEverything() {
        ClearError();
        while (OpenWindowCount() > 0) OpenWindowAt(OpenWindowCount() - 1)->DestroyAndUnregister();
        ForgetUntitledWindows();
        CloseAllDatabases();
        // The connections keep each database's alias map, which is written
        // back whole into the alias file of the settings folder.
        oxDBRegistry::Get().ClearConnections();
        oxDBRegistry::Get().Clear();
        OpenDatabaseEntries().Clear();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        platform::EmptyClipboard();
        // The front end the tests drive when they set none: answers a
        // failed test left unasked would be taken by the next test.
        ScriptedFrontend& scripted = DefaultScriptedFrontend();
        scripted.ClearAnswers();
        scripted.ClearTranscript();
        scripted.ClearWindowsAndStatus();
        scripted.SetNoticeSink(nullptr);
        ClearError();
    }

private:
    // The kinds' slots of their one untitled window; every window is gone.
    static void ForgetUntitledWindows() {
        for (int slot = 0; slot < ProgramSettings::kUntitledWindowSlots; ++slot)
            *GetProgramSettings().UntitledWindowSlot(slot) = nullptr;
        for (int type = 0; type < 50; ++type) ClassWindowSettings(type).untitledWindow = nullptr;
    }

    ProgramSettings previous_;
};
