// TModelWindow, the window of a model: its opening width, the source text
// shown in an editable pane whose edits the model takes (compiling them)
// before it is solved, copied or shown in another view, the solve command,
// and the refresh of its views after the model changed. Also the window
// kit's side of the model's hook: taking the source edits, showing a view
// in the model's window, and selecting the model's series in the
// workfile's window.
#pragma once

#include "ui/kit/nob_window.h"

class Model;
class TTextSubWindow;

// 66 average character widths of the dialog font and a vertical scroll bar.
int ModelWindowWidth(const DeviceMetrics& metrics);

class TModelWindow : public TNOBWindow {
public:
    TModelWindow(Model* model, workbook* book);

    // The solve command (the window's solve button): pending source edits
    // are taken first (Cancel stops), then the "Model Solution" sheet and,
    // on OK, the solve. An error left pending is shown and the model marked
    // modified; stale windows are repainted.
    void Forecast() override;
    // The insert-text command selects view 13, which shows nothing.
    void Merge() override;
    // The source text (view 2) is shown in an editable text pane.
    TSubWindow* MakeViewPane(viewObject* view) override;
    // Leaving the source text takes its edits first (asking, for a
    // compiled model); Cancel keeps the text and its edits.
    TSubWindow* ShowViewCode(int code, int keepOptions) override;
    bool CanClose() override;
    // Every view is a picture of the model when it was made, so a view other
    // than the source text is made again; the source text too unless the
    // user is editing it. Then the base update.
    void Update() override;

    // The pane of the source text while the window shows it, else null.
    TTextSubWindow* SourcePane();
    // The code of the view shown (-1 without one).
    int ShownViewCode();
    // What Model::CommitSourceEdits does for this window's pane: 1 when
    // there is nothing to take, the edits were taken (and compiled) or
    // dropped on No; 0 on Cancel.
    int CommitSourceEdits(bool ask);

    Model* GetModel() const { return model_; }

private:
    Model* model_;
};

// Called once at start-up: models open in a TModelWindow, and the model
// library's hook gets the source edits, the view shown in the window and
// the selection in the workfile's window.
void RegisterModelWindowWithTheKit();
