// The View, Proc and Object menus of an object window as the desktop shows
// them (in the menu bar, under the window's View, Proc and Object buttons
// and in the right-button menu), and the road of their items.
//
// The items are the menu model's (ui/shell/object_popups.h): a window's
// numbered popup, or the keyword items of its object, each of which runs
// the line the user would type, so that a view shows in the window and a
// view or procedure without its arguments opens its dialog.
#pragma once

#include <string>

#include "ui/kit/frame_menus.h"
#include "ui/shell/object_popups.h"

class TBaseWindow;

enum class ObjectMenu { kView = 0, kProc = 1, kObject = 2 };

// The items of the window's menu: the popup's own when it has any, else
// the keyword items of the window's object (none without one).
Menu ObjectMenuItems(TBaseWindow& window, ObjectMenu which);
// The right-button menu of an object window's pane when the pane asks for
// no menu of its own: the window's View and Proc menus as sub-menus, then
// its Object menu's items.
Menu ObjectContextMenu(TBaseWindow& window);

// The workfile window's own commands (its pane's menu codes 0 to 16) as
// menu items: the first plus the code.
constexpr int kFirstWorkfileItem = 41000;
constexpr int kWorkfileItemEnd = 41017;
inline bool IsWorkfileItem(int id) { return id >= kFirstWorkfileItem && id < kWorkfileItemEnd; }

// The workfile window's context sub-menus by what is selected (75 nothing,
// 65 one object, 66 several series or groups, 89 several estimation
// objects) and the popup 40 that asks how several series open; empty for
// another popup.
Menu WorkfileContextMenu(int popup);
// Runs a workfile item in the window's object list; false when the window
// has none or the id is no such item.
bool RunWorkfileItem(TBaseWindow& window, int id);
