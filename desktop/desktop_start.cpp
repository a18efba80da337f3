// The desktop program's start, idle processing and end.
#include "desktop/desktop_start.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

#include "desktop/command_line.h"
#include "desktop/desktop_frame.h"
#include "desktop/event_pump.h"
#include "desktop/qt_canvas.h"
#include "desktop/splash_view.h"
#include "ui/kit/dialog.h"
#include "ui/shell/ostrel_app.h"

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool DesktopDisplayAvailable(std::string* why) {
    if (Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return true;
    if (why)
        *why = "ostrel: --gui needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set "
               "(QT_QPA_PLATFORM=offscreen draws without one)";
    return false;
}

int RunDesktop(int argc, char** argv, const std::string& commandLine) {
    QApplication application(argc, argv);
    // The models measure their text in the fonts the desktop draws.
    ScopedQtScreenMetrics screen;
    DesktopFrame frame;
    DesktopFrontend frontend(frame);
    SetFrontend(&frontend);
    StartDesktopEventPump();
    frame.show();
    // The frame takes the keyboard before the start-up's work, so that
    // what is typed meanwhile waits for the command window, not for
    // nobody.
    FocusCommandStrip();
    HoldTypedKeys();
    QApplication::processEvents();

    OstrelApp& app = TheOstrelApp();
    AppStartInfo info;
    info.desktop = true;
    info.commandLine = commandLine;
    // The splash stands over the frame while the start-up shows it.
    SplashFollower splash;
    info.splashChanged = [&splash](const SplashWindow* shown) { splash.Follow(shown); };
    app.InitInstance(info);
    splash.Follow(nullptr);
    // A workfile the command line opened shows its window; what the user
    // types meanwhile goes to the command window all the same.
    frame.ShowNewWorkfileWindows();
    FocusCommandStrip();
    ReplayHeldKeys(frame.CommandStrip());

    // Idle processing: a quit request (EXIT, the close box) is carried out
    // when no command runs and no dialog is open.
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] {
        if (DesktopCommandRunning() || ModalDepth() > 0) return;
        app.OnIdle(0);
        if (app.QuitPosted()) QApplication::quit();
    });
    idle.start(100);
    const int status = application.exec();
    StopDesktopEventPump();
    SetFrontend(nullptr);
    app.ExitInstance();
    return status;
}
