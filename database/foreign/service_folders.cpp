// The settings and temporary folders of the vendor data services.
#include "database/foreign/service_folders.h"

#include "core/settings/program_settings.h"
#include "platform/folders.h"

namespace {

// Each folder comes from the settings store, or from the platform when the store's text is empty,
// and then loses its trailing slashes: "/tmp//" becomes "/tmp", while a lone "/" stays because the
// loop keeps one character.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string ServiceSettingsFolder() {
    std::string folder = GetProgramSettings().SettingsDirectory().c_str();
    if (folder.empty()) folder = platform::DefaultSettingsDirectory();
    return WithoutTrailingSlash(folder);
}

std::string ServiceTempFolder() {
    std::string folder = GetProgramSettings().TempDirectory().c_str();
    if (folder.empty()) folder = platform::GetTempPath();
    return WithoutTrailingSlash(folder);
}
