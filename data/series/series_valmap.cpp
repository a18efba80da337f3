// The value map of a series: attaching a map by name, the MAP procedure,
// and the text of an observation shown through the map.
#include <cstring>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"

int series::Rename(const char* name, int check, int state) {
    const int renamed = Vector::Rename(name, check, state);
    // The retry is quiet: a rename (of a copy, a page being built, a
    // program's object) must not fail or stop a program because the map
    // it names is not there (yet).
    if (renamed && !ErrorPending() && !valueMapName_.IsEmpty() && !valueMap_) {
        const vstring mapName(valueMapName_);
        BindValueMapName(mapName.c_str());
    }
    return renamed;
}

int series::SetValueMap(const char* name, int lookupFlags) {
    (void)lookupFlags;
    if (ErrorPending()) return 1;
    vstring mapName(name ? name : "");
    mapName.RemoveBlanks();
    mapName.MakeUpperAll();
    if (!mapName.IsEmpty() && CheckObjectName(mapName.c_str(), true) != 0) {
        ShowError();
        return 1;
    }
    valueMapName_ = mapName;
    if (mapName.IsEmpty()) {
        if (valueMap_) {
            valueMap_ = nullptr;
            MarkModified();
        }
        return 0;
    }
    auto* map = dynamic_cast<ValMap*>(FindPageObject(mapName.c_str(), kTypeValmap));
    if (!map) {
        valueMap_ = nullptr;
        vstring subject("The ValMap ");
        subject.Append(mapName);
        SetErrorWithText(kErrorNotDefined, subject, vstring());
        ShowError();
        return 1;
    }
    valueMap_ = map;
    MarkModified();
    return 0;
}

void series::BindValueMapName(const char* name) {
    vstring mapName(name ? name : "");
    mapName.RemoveBlanks();
    mapName.MakeUpperAll();
    valueMapName_ = mapName;
    valueMap_ = mapName.IsEmpty() ? nullptr : dynamic_cast<ValMap*>(FindPageObject(mapName.c_str(), kTypeValmap));
}

void series::AttachValueMap(ValMap* map) { valueMap_ = map; }

void series::DetachValueMap() { valueMap_ = nullptr; }

vstring series::GetMappedText(int* mapped, int obs, const DisplayFormat& format) {
    if (mapped) *mapped = 0;
    if (IsTextValued()) {
        vstring text(GetText(obs));
        if (valueMap_) {
            const int entry = valueMap_->LookupText(text.c_str());
            if (entry >= 0) {
                if (mapped) *mapped = 1;
                return valueMap_->Entry(entry).label;
            }
        }
        return text;
    }
    const double value = Value(obs);
    if (valueMap_) {
        const int entry = valueMap_->Lookup(value);
        if (entry >= 0) {
            if (mapped) *mapped = 1;
            return valueMap_->Entry(entry).label;
        }
    }
    return vstring(FormatByDisplayFormat(value, format, false));
}

vstring series::GetMappedText(int obs) { return GetMappedText(nullptr, obs, cellFormat.part0); }
