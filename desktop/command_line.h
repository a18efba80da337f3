// The command road as the desktop runs it: one typed line at a time, never
// nested, never under a modal dialog; the busy state of the frame while it
// runs; and the thin interface behind which the command window's edit
// model shows its text in the command strip.
#pragma once

#include <functional>
#include <string>

// Runs a line typed into the command window. Refused (false, nothing run)
// while another command or a program runs, while a modal dialog is open, or
// while a data transfer holds the busy counter: the second Enter is dropped,
// never nested. While the line runs the busy cursor shows and the frame
// holds a close request until it ends.
bool ExecuteDesktopCommandLine(const std::string& line);
// The same road for other work a user starts (a menu command).
bool RunDesktopCommand(const std::function<void()>& work);

// Whether a typed command is running now.
bool DesktopCommandRunning();
// Whether a line typed now would be refused, and why ("" when it would run).
std::string DesktopCommandRefusal();

// What the command strip shows: the text of the command window's edit model
// and its caret, and the Enter that runs a line. The plain model below keeps
// lines of its own; the command window's edit model takes its place.
class CommandStripModel {
public:
    virtual ~CommandStripModel() = default;
    virtual const std::string& Text() const = 0;
    virtual int Caret() const = 0;
    // The user's text and caret after an edit in the view.
    virtual void SetTextAndCaret(const std::string& text, int caret) = 0;
    // Enter with the caret where it is: runs the caret's line and leaves
    // the caret on a fresh last line.
    virtual void Enter() = 0;
};

// Lines separated by "\n"; Enter runs the caret's line (copied to the end
// when it is not the last) through ExecuteDesktopCommandLine.
class PlainCommandStrip : public CommandStripModel {
public:
    const std::string& Text() const override { return text_; }
    int Caret() const override { return caret_; }
    void SetTextAndCaret(const std::string& text, int caret) override;
    void Enter() override;
    // Output appended below the last line (warnings, echoes).
    void Append(const std::string& text);

private:
    std::string text_;
    int caret_ = 0;
};
