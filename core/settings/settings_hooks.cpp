// Registration of the hooks through which the settings store reaches the
// layers above it.
#include "core/settings/settings_access.h"

namespace {
ShellSettingsAccess shellSettings;
CellFormatDefaultsAccess cellFormatDefaults;
}  // namespace

void RegisterShellSettingsAccess(const ShellSettingsAccess& access) { shellSettings = access; }
const ShellSettingsAccess& GetShellSettingsAccess() { return shellSettings; }
void RegisterCellFormatDefaultsAccess(const CellFormatDefaultsAccess& access) { cellFormatDefaults = access; }
const CellFormatDefaultsAccess& GetCellFormatDefaultsAccess() { return cellFormatDefaults; }
