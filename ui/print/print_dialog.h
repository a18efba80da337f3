// The print setup and print dialog (TPrtOptDlg): the printer or a
// redirection of printed output (an RTF file, a text file, frozen objects
// or a spool object), and the options of printed graphs, texts and spools.
// "PRINTOPT" shows every group; "PRINTOPT_TEXT", "PRINTOPT_GRAPH" and
// "PRINTOPT_SPOOL" show the destination and their own group only (the
// templates are templates/print_dialog.dlg).
#pragma once

#include <string>
#include <vector>

#include "core/settings/settings_access.h"
#include "ui/kit/dialog.h"
#include "ui/print/printer_spooler.h"

class TPrtOptDlg : public TDialog {
public:
    TPrtOptDlg(TBaseWindow* owner, const char* templateName, bool selectionExists, bool headersPossible);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    void OnCancel() override;

    const std::vector<PrinterEntry>& Printers() const { return printers_; }

private:
    void DestinationPrinter();
    void DestinationRedirect();
    void RedirectKindChanged(int kind);
    void SizeListsChanged();
    void ListScaleToPage(bool listed);
    void ClearFile();
    bool RedirectChosen() const;
    int RedirectKind() const;
    int SelectedPrinter() const;

    std::vector<PrinterEntry> printers_;
    int openedPrinter_ = -1;
    FontRecord font_;
    bool selectionExists_;
    bool headersPossible_;
    // The names typed for each redirect kind while the dialog runs.
    std::string names_[4];
};

// The print dialog over the print settings and the redirection of OUTPUT:
// the dialog's end code (1 for OK); 0 when a redirection could not be set
// up (the destination is the printer again), -1 when the settings could
// not be loaded. A text or RTF file that becomes the target and already
// exists is offered to be emptied first.
int ShowPrintDialog(TBaseWindow* owner, const char* templateName, bool selectionExists, bool headersPossible);

// Whether the last print dialog chose to print the selection and its headers.
bool PrintSelectionChosen();
bool PrintHeadersChosen();
// Whether a window's Print asked for the options of the view it is sending.
bool PrintOptionsAsked();
