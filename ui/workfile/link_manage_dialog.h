// The link manager of the workfile window ("LINK_MANAGE", "Link
// Management"): the kinds of linked objects and the scope, and the two
// buttons that refresh them from their sources or break them into ordinary
// series.
#pragma once

// Runs the dialog over the current workfile (nothing without one): Refresh
// Links or Break Links runs over the choices, closes the dialog and, when
// no error is pending, says "Refresh Complete" or "Break Links Complete";
// a pending error is shown. The end code (1 after a button, 2 on Cancel).
int RunLinkManageDialog();
