// Start-up of the data library.
#include "data/data_startup.h"

#include <cstring>

#include "core/numbers/data_text_access.h"
#include "data/dates/date_display_wiring.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series_matrix_services.h"

namespace {

// Observation i of an alpha series (the sorter passes only type 15) and its
// length up to the first NUL; null outside the series.
const char* AlphaSeriesTextAt(object* source, int i, int* width) {
    auto* alpha = dynamic_cast<seriesAlpha*>(source);
    if (!alpha || i < 0 || i >= alpha->ElementCount() || alpha->Width() == 0) return nullptr;
    const char* text = alpha->ElementBytes(i);
    *width = static_cast<int>(strnlen(text, static_cast<size_t>(alpha->Width())));
    return text;
}

}  // namespace

void StartData() {
    DataTextAccess texts;
    texts.TextAt = AlphaSeriesTextAt;
    texts.GroupMemberListText = GroupMemberListText;
    SetDateDisplayServices(texts);
    RegisterDataTextAccess(texts);
    RegisterSeriesMatrixServices();
}
