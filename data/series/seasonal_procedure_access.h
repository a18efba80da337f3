// The seasonal-adjustment procedures of series (SEAS, X11, X12, TRAMOSEATS), which the
// seasonal library builds. It registers them at start-up; until then such a
// procedure is error 9800 ("not available yet").
#pragma once

class series;
class viewObject;
struct OptionList;
class vstring;

// The procedure codes of the words SEAS, X11, X12 and TRAMOSEATS (or
// TRAMO) of series. Series
// inherit the matrix procedures 201 to 207 (READ ... SETWIDTH), so these
// stand apart from them.
constexpr int kSeriesProcSeas = 302;
constexpr int kSeriesProcX11 = 303;
constexpr int kSeriesProcX12 = 307;
constexpr int kSeriesProcTramoSeats = 308;

struct SeasonalProcedureAccess {
    // Runs the procedure of the code on the series with the option list and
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
