// The View and Proc items of an object whose numbered popup holds no items
// of its own: one item for each view or procedure code of the object's
// keyword table (views are the codes below 200, procedures those from 200
// up), listed under the word that comes first for the code and shown with
// the caption a user reads ("&Unit Root Test..." for ADF), never the bare
// keyword. The terminal, the scripted driver and the desktop all take the
// items from here; an item runs the line the user would type, the
// object's name, a dot and its word.
#pragma once

#include <string>

#include "core/objects/class_info.h"
#include "ui/kit/frame_menus.h"

class TBaseWindow;

// The ids of the keyword items: the first plus the row of the keyword table.
constexpr int kFirstKeywordItem = 40000;
constexpr int kKeywordItemEnd = 41000;
inline bool IsKeywordItem(int id) { return id >= kFirstKeywordItem && id < kKeywordItemEnd; }

// Views are the codes below this, procedures the codes from it up.
constexpr int kFirstProcedureCode = 200;

// The caption of a keyword of a kind's table as its menu item shows it;
// null for a word with no item of its own (a second name of a code
// already listed, or one only a command uses).
const char* KeywordItemCaption(ClassDescriptorKind kind, const char* word);

// The kind whose descriptor this is; kClassDescriptorCount for none.
ClassDescriptorKind KindOfDescriptor(const ObjectClassInfo* info);

// The view (procedures false) or procedure items of a descriptor's keyword
// table for the numbered popup the object names, each a command
// kFirstKeywordItem + its row: the items of one estimation method only in
// that method's popups, and only the specification and its estimation
// before there are estimates.
Menu KeywordPopupItems(const ObjectClassInfo* info, int popup, bool procedures);

// The items of a window's View (0), Proc (1) or Object (2) menu: its
// numbered popup's own when that has any, else (View and Proc) the keyword
// items of the window's object, none without one.
Menu WindowPopupItems(TBaseWindow& window, int which);
// The word a keyword item runs on the window's object; "" when the id is
// no keyword item of that object.
std::string KeywordItemWord(TBaseWindow& window, int id);
// The name a command line gives the window's object: its own, DEFAULTEQ
// for its page's untitled default equation, "" for another untitled object
// (its views are shown directly, its procedures run with the window's
// object as the command's target).
std::string CommandNameOf(TBaseWindow& window);
// Runs a keyword item on the window's object; false when it is none.
bool RunKeywordItem(TBaseWindow& window, int id);
