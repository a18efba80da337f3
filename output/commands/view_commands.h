// SHOW, PRINT, FREEZE (FIX) and EDIT, and the frozen form of a view.
#pragma once

class CommandProcessor;
struct CommandOutputAccess;
class nobject;
class Table;
class viewObject;
class vstring;

// SHOW object, object.view(options) arguments, a series expression or a
// list: the object's window opens on the view (its current view without a
// word); a list of series opens as a temporary group, an expression as its
// automatic series. Error 6 for a name the page lacks, 80 in a program
// without a name, 73 for a list of objects of several types.
void ShowCommand(CommandProcessor& processor);
// PRINT(P or L) object or object.view: the view goes where printed output
// goes: the redirected output of OUTPUT, or else a PDF file named after
// the object (lower case, ".pdf") in the working directory, replacing an
// older one; P portrait, L landscape for this command only. An automatic
// series made for an expression goes afterwards; a named object is back on
// the view it showed before.
void PrintCommand(CommandProcessor& processor);
// FREEZE(name, MODE=OVERWRITE) object.view: the view becomes a stored object
// under the name (error 1558 for another mode; in a program error 8 when the
// name is taken and no overwrite is asked); without a name it opens in a
// window untitled.
void FreezeCommand(CommandProcessor& processor);
// A table a command made about the object for the user to read (an
// estimation's output): into the text or RTF file OUTPUT redirects to when
// one is active (error 46 pending when it cannot be written), else to the
// front end (OutputFrontEndAccess::ShowCommandOutput), which shows it in the
// object's window or writes it out; without a front end it is let go.
// Takes the table. True when the object's window now holds the object.
bool ShowCommandOutput(nobject& object, Table* table);
// The same for a procedure run by the object command road, which shows in
// the object's window what a procedure of an object with a window leaves:
// then the table is returned for the road to show there (unless OUTPUT
// took it), else it is shown now and the result is null.
viewObject* ProcedureOutput(nobject& object, Table* table);
// Registers what views ask of the output commands (ViewServicesAccess):
// the print settings they consult (the redirection of OUTPUT), writing a
// view to a file, the label view and the print of a text.
void RegisterViewCommandRoutes();
// Sets the freeze and print steps of the object command road in the command
// layer's CommandOutputAccess; output's start-up registers the whole hook.
void FillFreezeAndPrintSteps(CommandOutputAccess& access);
// EDIT file: a text window on the file, or an empty one under the name when
// the file cannot be read.
void EditCommand(CommandProcessor& processor);

// The frozen result of an object command given as text (name.view(options)
// arguments), for a spool to keep: owned by the caller, null after an error.
viewObject* FreezeCommandText(const vstring& text);

// The orientation PRINT asks for while it runs: +1 portrait, -1 landscape,
// 0 the default.
int PrintOrientationOverride();

// The storable object of a view. The object's own view becomes its text
// (models, systems, state-space and likelihood objects) or a stored copy; a
// table made for the view becomes a stored copy and is deleted; any other
// view made for the command is the frozen object itself. Owned by the
// caller; null with the error set when the view cannot be frozen.
viewObject* MakeFrozenObject(nobject* object, viewObject* view);
