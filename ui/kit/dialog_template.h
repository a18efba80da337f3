// The toolkit-neutral description of a dialog: its template (name, caption,
// client size, font and a table of controls) and the control records that a
// running dialog holds. Drivers read and change these records; the desktop
// front end draws them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/kit/device_metrics.h"

enum class ControlKind {
    kStatic,
    kEdit,
    kButton,
    kDefaultButton,
    kCheckBox,
    kRadioButton,
    kComboBox,
    kListBox,
    kGroupBox,
    kIcon,
};

// Show commands of ShowControl.
constexpr int kShowHide = 0;
constexpr int kShowNormal = 1;
constexpr int kShowShow = 5;

struct DialogControl {
    int id = 0;
    ControlKind kind = ControlKind::kStatic;
    std::string text;
    // Check state of check boxes and radio buttons, selection of combo and
    // list boxes (-1 none).
    int value = 0;
    bool enabled = true;
    bool visible = true;
    // Characters the user may type into an edit; 0 means no limit.
    int textLimit = 0;
    // Rectangle in the dialog's client coordinates.
    UiRect rect;
    // The control's font; none means the dialog's font.
    std::optional<FontDescription> font;
    std::vector<std::string> items;
    // Edits: the typed text shown masked, several lines, shown but not
    // typed into.
    bool password = false;
    bool multiline = false;
    bool readOnly = false;
    // The text's colour as 0xRRGGBB; -1 the dialog's own.
    int textColour = -1;
};

struct DialogTemplate {
    std::string name;
    std::string caption;
    int clientWidth = 0;
    int clientHeight = 0;
    FontDescription font;
    std::vector<DialogControl> controls;
    // Panels lie over one another and the dialog shows one at a time.
    bool stacked = false;
};

// How template names compare: without regard to case, in the registry of
// templates and in the kit's table of their runners alike.
struct DialogNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Adds or replaces a template (names compare without regard to case).
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
// The same for a template of that caption, client size and controls.
void RegisterDialogTemplate(const char* name, const char* caption, int clientWidth, int clientHeight,
                            std::vector<DialogControl> controls);
// The template of that name, null when there is none.
const DialogTemplate* FindDialogTemplate(const char* name);
// The names of every registered template, in order without regard to case.
std::vector<std::string> DialogTemplateNames();
// Registers the templates the kit itself shows (message boxes, one-line
// edits, the naming dialogs); done by the kit's start-up and on first use.
void RegisterShellDialogTemplates();

// A control record as a template row.
DialogControl MakeControl(int id, ControlKind kind, const char* text, UiRect rect);
// The same at x, y with that width and height, in dialog units.
DialogControl MakeControl(int id, ControlKind kind, const char* text, int x, int y, int width, int height);
