// The seasonal-adjustment procedures of series (SEAS, X11, X12, TRAMOSEATS), which the
// seasonal library builds. It registers them at start-up; until then such a
// procedure is error 9800 ("not available yet").
#pragma once

#include "data/series/series_view_codes.h"

class series;
class viewObject;
struct OptionList;
class vstring;

struct SeasonalProcedureAccess {
    // Runs the procedure of the code (kSeriesProcSeas, kSeriesProcX11,
    // kSeriesProcX12 or kSeriesProcTramoSeats) on the series with the option list and
    // the argument text (the names of the output series). The result is the
    // procedure's output (a table or a text object) owned by the caller, or
    // null: with the error pending, or quietly when there is nothing to show
    // (the write-only X11 mode).
    viewObject* (*RunSeasonalProcedure)(series* source, int procedureCode, const OptionList& options,
                                        const vstring& arguments) = nullptr;
};
// The registered procedure; error 9800 before registration.
viewObject* RunSeasonalProcedure(series* source, int procedureCode, const OptionList& options,
                                 const vstring& arguments);
void RegisterSeasonalProcedureAccess(const SeasonalProcedureAccess& access);
const SeasonalProcedureAccess& GetSeasonalProcedureAccess();
