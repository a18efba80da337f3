// The graphics defaults: the graph options sheet on a preview graph.
#include <cstdio>
#include <string>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_templates.h"
#include "ui/options/defaults_dialogs.h"
#include "workfile/file/object_factory.h"

namespace {

// The default graph as a one-object file: its attributes on a graph of its
// own, the file written under a temporary name and renamed.
bool SaveDefaultGraph(const std::string& path, Graph& graph) {
    const std::string drawn = path + ".tmp";
    workIOFile file;
    if (!file.CreateForWrite(drawn, 1, false)) return false;
    graph.SetName("GRAPH60", 0);
    WriteWithEntry(&file, &graph);
    graph.SetName("", 0);
    file.SetLastPage(true);
    const bool written = file.EndPage() && file.Finish(false) && !ErrorPending();
    if (!written || std::rename(drawn.c_str(), path.c_str()) != 0) {
        std::remove(drawn.c_str());
        if (!ErrorPending()) SetErrorWithChars(kErrorFileWrite, "", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int EditGraphicsDefaults() {
    int chosen = 0;
    {
        // The preview graph holds a copy of the defaults for the sheet to edit.
        Graph preview(nullptr);
        GlobalGraphDefaults().CopyTo(1, preview.GetAttributes());
        chosen = preview.ShowOptionsDialog(2) == 1 && !ErrorPending();
        if (chosen) {
            preview.GetAttributes()->CopyTo(1, &GlobalGraphDefaults());
            WriteGraphExportSettings();
            SaveDefaultGraph(TemplateSettingsFolder() + "/" + kGraphDefaultsFileName, preview);
        }
    }
    ShowError();
    return chosen;
}
