// The settings store's folder in place for one scope: the constructor points
// the store at a folder of the test's own (in a ScopedHome), so that the
// keys the test writes are what the store reads; the destructor puts the
// store's folder back.
//
//     ScopedHome home;
//     ScopedSettingsFolder settings(home.Settings());
//     GetProgramSettings().WriteInt(kSectionOptions, kKeyAutoLabel, 0);
#pragma once

#include <string>

#include "core/settings/program_settings.h"
#include "core/text/vstring.h"

class ScopedSettingsFolder {
public:
    explicit ScopedSettingsFolder(const std::string& folder) : previous_(GetProgramSettings().SettingsDirectory()) {
        GetProgramSettings().SetSettingsDirectory(vstring(folder.c_str()));
    }
    ~ScopedSettingsFolder() { GetProgramSettings().SetSettingsDirectory(previous_); }
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

private:
    vstring previous_;
};
