// The export defaults record of the Exporting page and the settings it is loaded from and stored into (apart from the graph headers: the settings store has a FrameRect of its own).
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "graph/export/export_settings.h"
#include "ui/graph/export_defaults.h"

void ExportDefaults::LoadFromSettings() {
    const ProgramSettings& store = GetProgramSettings();
    const int type = store.Option(kKeyGraphSaveType);
    fileType = type >= kGraphFileWmf && type <= kGraphFilePng ? type : kGraphFileEmf;
    kernText = store.Option(kKeyMetafileKern) ? 1 : 0;
    useColor = store.Option(kKeyGraphSaveColor) ? 1 : 0;
    showOptionsOnCopy = store.Option(kKeyGraphSaveDlg) ? 1 : 0;
    const int unit = store.Option(kKeyGraphSaveUnits);
    units = unit >= kUnitInches && unit <= kUnitPixels ? unit : kUnitInches;
    boundingBox = store.Option(kKeyGraphSaveBBox) ? 1 : 0;
    singleBlockLabels = kernText ? 0 : 1;
}

void ExportDefaults::StoreToSettings() const {
    ProgramSettings& store = GetProgramSettings();
    store.SetOption(kKeyGraphSaveType, fileType);
    store.SetOption(kKeyMetafileKern, kernText);
    store.SetOption(kKeyGraphSaveColor, useColor);
    store.SetOption(kKeyGraphSaveBBox, boundingBox);
    store.SetOption(kKeyGraphSaveDlg, showOptionsOnCopy);
    store.SetOption(kKeyGraphSaveUnits, units);
}
