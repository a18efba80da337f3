// The command road as the desktop runs it: one typed line at a time, never
// nested, never under a modal dialog; the busy state of the frame while it
// runs; and the command window whose edit model the command strip shows.
#pragma once

#include <functional>
#include <string>

class CommandWindow;
class TEditClient;

// Runs a line typed into the command window. Refused (false, nothing run)
// while another command or a program runs, while a modal dialog is open, or
// while a data transfer holds the busy counter: the second Enter is dropped,
// never nested. While the line runs the busy cursor shows and the frame
// holds a close request until it ends.
bool ExecuteDesktopCommandLine(const std::string& line);
// The same road for other work a user starts (a menu command).
bool RunDesktopCommand(const std::function<void()>& work);

// The keyboard goes to the command strip, and its window is made the
// active one: after the start-up's windows opened, and after a typed
// command while the setting "Command Focus" asks for it, so that the next
// line typed goes where the last one went.
void FocusCommandStrip();

// Whether a typed command is running now.
bool DesktopCommandRunning();
// Whether a line typed now would be refused, and why ("" when it would run).
std::string DesktopCommandRefusal();

// What the command strip shows and types into: the command window's edit
// model, whose Enter runs the caret's line.
class CommandStripModel {
public:
    virtual ~CommandStripModel() = default;
    virtual TEditClient& Client() = 0;
    // The strip was sized to these pixels.
    virtual void Resize(int width, int height) = 0;
    // The sizing strip below the text, in pixels, and whether it shows the
    // active colour (the command window is current in the active frame).
    virtual int StripHeight() const = 0;
    virtual bool StripShowsActive() const = 0;
    // The frame's activation or current window changed: true when the strip
    // is to be painted again.
    virtual bool UpdateActiveMark() = 0;
};

// The command window behind the strip: made with the strip and gone with
// it. The lines its client takes run through the desktop's road above, so
// they are refused in the same states as any other command.
class CommandWindowStrip : public CommandStripModel {
public:
    CommandWindowStrip();
    ~CommandWindowStrip() override;
    CommandWindowStrip(const CommandWindowStrip&) = delete;
    CommandWindowStrip& operator=(const CommandWindowStrip&) = delete;
    TEditClient& Client() override;
    void Resize(int width, int height) override;
    int StripHeight() const override;
    bool StripShowsActive() const override;
    bool UpdateActiveMark() override;
    CommandWindow& Window() { return *window_; }

private:
    CommandWindow* window_;
};
