// The folders the vendor data services keep their files in: the settings
// directory (HAVERDIR.ini, CBOC_FTP.INI) and the temporary directory
// (db.lst, the private folder of a request), each the settings store's own
// when it has been loaded and the platform's default before that.
#pragma once

#include <string>

std::string ServiceSettingsFolder();
std::string ServiceTempFolder();
