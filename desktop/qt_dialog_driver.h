// QtDialogDriver, the third dialog driver: a QDialog built from a running
// dialog's control table (a QTabWidget of pages for a property sheet), kept
// in step with the model through DialogObserver, whose widgets forward what
// the user does through the same calls of TDialog that a scripted answer
// makes. Every behaviour stays in the model; the QDialog only shows it.
#pragma once

#include <functional>
#include <vector>

#include "ui/kit/frontend.h"

class QDialog;
class QImage;
class QWidget;
class TDialog;
class TPropertySheet;
namespace platform {
class DeviceContext;
}

class QtDialogDriver {
public:
    // Runs the dialog modally over the parent (null: no parent) until the
    // model ends; returns its end code. The dialog is initialised here, as
    // the scripted driver does.
    int RunDialog(TDialog& dialog, QWidget* parent);
    int RunSheet(TPropertySheet& sheet, QWidget* parent);

    // What each dialog showed, in the form the scripted driver keeps, so
    // that the two can be compared (the record's scripted flag stays false).
    const std::vector<ShownDialog>& Transcript() const { return transcript_; }
    void ClearTranscript() { transcript_.clear(); }

    // Called with each QDialog once its modal run has started (from the
    // event loop, so a test may click and type there); null for none.
    using ShownCallback = std::function<void(QDialog& shown, const std::string& templateName)>;
    void SetShownCallback(ShownCallback callback) { shown_ = std::move(callback); }

    // Shows a modeless dialog (the Find and Replace dialogs) over the
    // parent and returns at once; its window closes and is deleted when
    // the model ends. afterInput runs after each input of the user (the
    // owner shows what the dialog did). Null when the model has ended.
    static QDialog* ShowModeless(TDialog& dialog, QWidget* parent, std::function<void()> afterInput);
    // The model of a modeless window is going: the window lets go of it
    // and closes, touching it no more.
    static void ForgetModeless(QDialog* window);
    // The model a modeless window shows, null once it has ended.
    static TDialog* ModelessModel(const QDialog* window);

    // A modeless dialog that stands while work runs (the print job's abort
    // dialog): its window takes the user's clicks and keys even while the
    // work's pump drops all other input, and goes when closed here (or when
    // its model ends).
    static QDialog* ShowWhileWorking(TDialog& dialog, QWidget* parent);
    static void CloseWhileWorking(TDialog& dialog);
    // The window shown for that dialog, null for none.
    static QDialog* WorkingWindow(const TDialog& dialog);

    // The pixels of one dialog unit of 96 dpi on the parent's screen.
    static double ScaleFor(QWidget* parent);

private:
    std::vector<ShownDialog> transcript_;
    ShownCallback shown_;
};

// The name under which a control's widget is found ("control-340"), for
// tests and accessibility tools.
std::string ControlWidgetName(int id);
// An owner-drawn item's picture as the dialog's widgets show it.
QImage ItemPictureImage(platform::DeviceContext& picture);
