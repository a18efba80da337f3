// Registration of the hook through which the settings store reaches the
// shell above it.
#include "core/settings/settings_access.h"

namespace {
ShellSettingsAccess shellSettings;
}  // namespace

void RegisterShellSettingsAccess(const ShellSettingsAccess& access) { shellSettings = access; }
const ShellSettingsAccess& GetShellSettingsAccess() { return shellSettings; }
