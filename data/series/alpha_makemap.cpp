// MAKEMAP: an alpha series turned into a numeric series of codes and the
// value map that labels them with the texts.
#include <string>
#include <unordered_map>

#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/series/alpha_series.h"
#include "core/text/text_case.h"
#include "data/valmaps/valmap.h"
#include "data/valmaps/valmap_dialog_records.h"

namespace {

constexpr int kMakeMapThreshold = 1000;

vstring FreeVariant(const vstring& base) {
    vstring name(base);
    name.MakeUpperAll();
    if (FindPageObject(name.c_str(), 0)) MakeFreePageName(name);
    name.MakeLower();
    return name;
}

}  // namespace

void seriesAlpha::DefaultMakeMapNames(vstring& seriesName, vstring& mapName) {
    seriesName.Clear();
    mapName.Clear();
    if (!HasName()) return;
    const std::string stem = std::string(GetNameChars()).substr(0, 17);
    seriesName = FreeVariant(vstring((stem + "_SER").c_str()));
    mapName = FreeVariant(vstring((stem + "_MAP").c_str()));
}

void seriesAlpha::MakeMap(const vstring& arguments, const OptionList& options) {
    if (ErrorPending()) return;
    vstring seriesName, mapName;
    DefaultMakeMapNames(seriesName, mapName);
    bool alphabetical = !(options.count > 0 && (options.items[0][0] == 'N' || options.items[0][0] == 'n'));
    command words(arguments);
    const vstring first(words.NextWord());
    const vstring second(words.NextWord());
    if (ErrorPending()) return;
    if (!first.IsEmpty()) seriesName = first;
    if (!second.IsEmpty()) mapName = second;
    if (first.IsEmpty() || second.IsEmpty()) {
        // The names are asked for in a dialog, which a program cannot show;
        // anything but OK ends the procedure quietly.
        if (IsProgramRunning() || !HasDialog("SERIES_ALPHATONUM")) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        MakeMapRequest request;
        request.seriesName = seriesName.c_str();
        request.mapName = mapName.c_str();
        request.order = alphabetical ? 0 : 1;
        if (RunDialog("SERIES_ALPHATONUM", request) != kDialogOk || ErrorPending()) return;
        seriesName = TrimmedBlanks(request.seriesName, kLineBlanks).c_str();
        mapName = TrimmedBlanks(request.mapName, kLineBlanks).c_str();
        alphabetical = request.order == 0;
    }
    seriesName.MakeUpperAll();
    mapName.MakeUpperAll();
    for (const vstring* name : {&seriesName, &mapName}) {
        if (name->IsEmpty()) continue;
        if (CheckObjectName(name->c_str(), true) != 0) return;
        if (FindPageObject(name->c_str(), 0)) {
            SetErrorWithText(kErrorExists, *name, vstring());
            return;
        }
    }
    if (seriesName.IsEmpty() && mapName.IsEmpty()) return;
    auto* map = new ValMap();
    if (!mapName.IsEmpty()) map->Rename(mapName.c_str(), 1, 1);
    const bool made = !ErrorPending() && map->MakeFromAlpha(*this, alphabetical, kMakeMapThreshold);
    if (!made) {
        // An error, or a No to the question about many texts: nothing stays.
        map->RemoveFromWorkfile();
        delete map;
        return;
    }
    if (!seriesName.IsEmpty()) {
        auto* codes = new series(seriesName.c_str(), 1, 1, kSeriesStored);
        if (ErrorPending()) {
            codes->RemoveFromWorkfile();
            delete codes;
            map->RemoveFromWorkfile();
            delete map;
            return;
        }
        // The code of each text, from the entries just made (a text such as
        // "NA" shares its label with the missing value, so labels are taken
        // from the user entries only).
        std::unordered_map<std::string, double> codeOf;
        for (int i = 2; i < map->Count(); ++i) codeOf.emplace(map->Entry(i).label.c_str(), map->Entry(i).low);
        for (int obs = 0; obs < Count() && obs < codes->Count(); ++obs) {
            const auto found = codeOf.find(GetText(obs).c_str());
            if (found != codeOf.end()) codes->SetValue(obs, found->second);
        }
        if (!mapName.IsEmpty()) codes->BindValueMapName(mapName.c_str());
        codes->MarkModified();
    }
    if (mapName.IsEmpty()) delete map;
    RepaintStaleObjectWindows();
}
