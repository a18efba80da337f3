// The settings folder that holds the template files (kept apart from graph.h: the settings store has a Rect of its own).
#include <string>

#include "core/settings/program_settings.h"
#include "graph/graph_templates.h"
#include "platform/folders.h"

std::string TemplateSettingsFolder() {
    std::string folder = GetProgramSettings().SettingsDirectory().c_str();
    // Before the store has loaded its paths: the folder it would take.
    if (folder.empty()) folder = platform::DefaultSettingsDirectory();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}
