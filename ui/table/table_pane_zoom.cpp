// The table pane's printing and zoom: the table prints with the pane's
// selection, and a zoom fits the font scale so that the character width
// follows the requested scale.
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>

#include "output/table/table.h"
#include "ui/print/print_views.h"
#include "ui/table/table_pane.h"

void TTableSubWindow::Print() {
    // The user is asked first, told whether a block is selected; the
    // table then goes where PRINT sends it, with the block when chosen.
    PrintWithPaneSelection([this](bool selection) {
        PrintViewAsked(Owner(), table_, table_, "PRINTOPT_TEXT", selection, true);
    });
}

void TTableSubWindow::PrintToFile(const char* path, int flags) {
    PrintWithPaneSelection([&](bool) { table_->Print(path, flags); });
}

void TTableSubWindow::PrintWithPaneSelection(const std::function<void(bool selection)>& print) {
    CommitPendingEdit();
    int kept[6];
    const int had = table_->GetSelection(kept);
    const bool selection = cells_ && cells_->Selection()[0] >= 0;
    if (selection) {
        // The table prints by its own rows: the display rows of the
        // selection are mapped to them for the print.
        const int* s = cells_->Selection();
        const int values[6] = {s[0], cells_->DisplayRowToTableRow(std::max(0, s[1])), std::min(s[2], table_->GetColumnCount() - 1),
                               std::min(cells_->DisplayRowToTableRow(s[3]), table_->GetRowCount() - 1),
                               cells_->CurrentColumn(), cells_->CurrentRow()};
        table_->SetSelection(values);
    }
    print(selection);
    if (had) table_->SetSelection(kept);
    else {
        const int none[6] = {-1, -1, -1, -1, -1, -1};
        table_->SetSelection(none);
    }
}

double TTableSubWindow::GetZoomX() const { return zoomX_; }
double TTableSubWindow::GetZoomY() const { return zoomY_; }

int TTableSubWindow::SetZoom(double scale) {
    if (!cells_ || !table_ || !(scale > 0) || !std::isfinite(scale)) return 0;
    // The character size at the scale, from the font at scale 1.
    const LogFont tableFont = table_->GetTableFont();
    FontDescription description;
    description.faceName = tableFont.faceName;
    description.height = tableFont.height;
    description.weight = tableFont.weight;
    description.italic = tableFont.italic;
    const UiFont font = metrics_.MakeFont(description);
    const int charWidth = metrics_.TextWidth(font, "ij. i", 5) / 5;
    if (std::abs(font.pixelHeight) * scale < 1 || charWidth * scale < 1) return 0;
    zoom_ = std::max(0.1, scale);
    const double fitted = table_->FitFontScale(zoom_, &zoomX_, &zoomY_);
    if (fitted != cells_->FontScale()) {
        cells_->SetFontScale(fitted);
        if (top_) top_->SetFontScale(fitted);
        if (left_) left_->SetFontScale(fitted);
        if (corner_) corner_->SetFontScale(fitted);
        cells_->Initialize();
        InitializeHeaders();
        Relayout();
        PlaceEditorsOnCurrentCell();
        cells_->InvalidateAll();
    }
    return 1;
}

void TTableSubWindow::RebuildCells() {
    if (!cells_) return;
    cells_->ForgetCellCache();
    cells_->Initialize();
    InitializeHeaders();
    Relayout();
    PlaceEditorsOnCurrentCell();
    cells_->InvalidateAll();
    RepaintAll();
}
