// Tables, texts and graphs printed through the print job: their pages laid
// out inside the margins, and the road by which PRINT sends a view to the
// printer.
#pragma once

#include <string>
#include <vector>

class Graph;
class TBaseWindow;
class nobject;
class viewObject;

// Lines of text (a table's or a text object's text form) on as many pages
// as they need, in a fixed-pitch face of the print font's size times the
// text scale; a table's lines are framed on each page when the border box
// is on. 1 when printed; 0 with the error pending.
int PrintTextPages(const std::string& title, const std::vector<std::string>& lines, bool framed);

// A graph on one page, sized by the graph scale mode and placed by the
// graph position. 1 when printed; 0 with the error pending.
int PrintGraphPage(Graph& graph, const std::string& title);

// The view of an object on the chosen printer (orientation: negative
// landscape, positive portrait, 0 as the settings say). 1 when it printed
// or failed with an error pending; 0 for a view this road does not print
// (a spool), which the caller prints its own way.
int PrintViewOnPrinter(nobject* object, viewObject* view, int orientation);

// A window's view printed at its user's asking (the File menu's Print):
// unless a program runs, the print dialog of the template comes first
// (tables and texts "PRINTOPT_TEXT", graphs "PRINTOPT_GRAPH"), told whether
// the view has a selection and whether headers can be printed; anything
// but OK ends the print. The view then goes where PRINT sends it: the
// redirection of OUTPUT, or the chosen printer, a table with the block
// selected in it when the dialog chose the selection. 1 when it was sent
// (or failed with the error pending), 0 when the print was cancelled.
int PrintViewAsked(TBaseWindow* window, nobject* object, viewObject* view, const char* templateName,
                   bool selectionExists, bool headersPossible);
