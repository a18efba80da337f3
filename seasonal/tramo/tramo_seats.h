// TramoSeats: one run of TRAMO and SEATS from the input files to the
// printed output and the output series, and the series procedure
// TRAMOSEATS that drives it.
#pragma once

#include <string>

#include "seasonal/tramo/tramo_output.h"

class TextObject;
class series;
class viewObject;
struct OptionList;
class vstring;
class oxTramoSeatsOptions;
struct TramoSample;

class TramoSeats {
public:
    TramoSeats(const std::string& workingDirectory, const std::string& programDirectory)
        : workingDirectory_(workingDirectory), programDirectory_(programDirectory),
          tramoOutput_(workingDirectory, false), seatsOutput_(workingDirectory, true) {}
    virtual ~TramoSeats() = default;

    // Deletes the outputs and inputs of earlier runs, runs the stages of the
    // run mode and makes the result: the printed output (owned by the
    // caller) with the output series filled, or null with the error pending.
    TextObject* RunAll(series& source, const TramoSample& range, oxTramoSeatsOptions& options);
    // One stage: the libraries checked, its input file written, the call.
    bool RunStage(series& source, const TramoSample& range, oxTramoSeatsOptions& options, bool seats);
    void DeleteInputFiles() const;

private:
    // Reads the output series of the set save flags; a series whose file
    // was not written is NA over what the file would have filled, and the
    // text says so.
    bool SaveOutputSeries(series& source, const TramoSample& range, oxTramoSeatsOptions& options, std::string* notes);

    std::string workingDirectory_;
    std::string programDirectory_;
    TramoOutput tramoOutput_;
    TramoOutput seatsOutput_;
};

// The TRAMOSEATS procedure of the series: the output text object (owned by
// the caller), or null with the error pending.
viewObject* RunTramoSeatsProcedure(series& source, const OptionList& options, const vstring& arguments);
