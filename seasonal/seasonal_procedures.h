// The series procedures SEAS, X11, X12 and TRAMOSEATS: the entry that the series'
// keyword table reaches through SeasonalProcedureAccess.
#pragma once

class series;
class viewObject;
struct OptionList;
class vstring;

// The procedure of the code (kSeriesProcSeas, kSeriesProcX11,
// kSeriesProcX12 or kSeriesProcTramoSeats) on the source; the
// output object (a table for SEAS, a text object for X11 and X12) owned by
// the caller, or null with the error pending (or quietly when a run shows
// nothing, as the X11 write-only mode).
viewObject* RunSeasonalProcedureOnSeries(series* source, int procedureCode, const OptionList& options,
                                         const vstring& arguments);

// The output series of a name: created when missing; error 83 for an
// object of another type, 451 when it is the source itself. Null with the
// error pending.
series* OutputSeriesNamed(series& source, const vstring& name);
