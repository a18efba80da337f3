// OstrelApp, the application object: start-up in its fixed order, the
// resources every window borrows (fonts and their metrics, the class
// descriptors and button bars, the type lists of the file dialog), the
// quit request carried out when the program is idle, and the release of
// the resources at exit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/kit/app_resources.h"
#include "ui/kit/device_metrics.h"

// Show states the start-up tells apart.
constexpr int kStartShowNormal = 1;
constexpr int kStartShowMaximised = 3;
constexpr int kStartMinimisedNoActivate = 7;

// The splash window while it is shown: a borderless pop-up of the
// bitmap's size centred on the screen.
struct SplashWindow {
    std::string title = "Ostrel";
    UiRect rect;
    std::string status;
};

struct AppStartInfo {
    int showState = kStartShowNormal;
    // The text after the program's name, as one line.
    std::string commandLine;
    // A desktop front end shows the splash and the frame: the splash's 300
    // and 500 ms are waited and the status bar welcomes the user. Headless
    // (the terminal program, tests), the states change without waits and
    // nothing is said.
    bool desktop = false;
    // A desktop front end's view of the splash: called with the splash when
    // it is shown (before its 300 ms) and with null when it closes.
    std::function<void(const SplashWindow*)> splashChanged;
};

class OstrelApp {
public:
    // The start-up order: splash, shared buffers, the frame (whose
    // creation makes the resources), the frame shown, a pending start-up
    // error shown, the splash closed and the command line run. 1 to run
    // the message loop, 0 to end.
    int InitInstance(const AppStartInfo& info);
    // Makes the application-wide resources; called by the frame's creation.
    // Returns 1.
    int InitApplicationResources();
    // Carries out a pending quit request (quietly when it came from a
    // running program); 0: no more idle time wanted.
    int OnIdle(int idleCount);
    // Whether a message restarts idle processing: commands, characters and
    // mouse buttons and wheel do not; paint and timers do.
    static bool IsIdleMessage(unsigned message);
    // Releases the resources; gives the exit code 0.
    int ExitInstance();
    // Safe to call more than once: the second call finds nothing to free.
    void ReleaseResources();
    // Runs the frame's close query; a refusal clears the request and the
    // program goes on. Otherwise the frame goes and the loop is told to end.
    void PerformQuit(bool quiet);
    void CloseSplashWindow();

    bool ResourcesMade() const { return resourcesMade_; }
    bool QuitPosted() const { return quitPosted_; }
    const AppMetrics& Metrics() const { return TheAppResources().metrics; }
    const SplashWindow* Splash() const { return splashShown_ ? &splash_ : nullptr; }
    // The entry codes of the workfile open and save type lists, ended by 0.
    const std::vector<int>& OpenTypeCodes() const { return TheAppResources().openTypeCodes; }
    const std::vector<int>& SaveTypeCodes() const { return TheAppResources().saveTypeCodes; }
    // Whether a font face is installed (the desktop asks its font list;
    // headless every face is there).
    void SetFontFaceQuery(bool (*query)(const char* face)) { fontFaceQuery_ = query; }
    // Back to "not started" (tests).
    void Reset();

private:
    bool resourcesMade_ = false;
    bool quitPosted_ = false;
    bool splashShown_ = false;
    SplashWindow splash_;
    std::function<void(const SplashWindow*)> splashChanged_;
    bool (*fontFaceQuery_)(const char* face) = nullptr;
};

OstrelApp& TheOstrelApp();
