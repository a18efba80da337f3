// The run of TRAMO and SEATS, and the TRAMOSEATS procedure of series.
#include "seasonal/tramo/tramo_seats.h"

#include <unistd.h>

#include <memory>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "platform/folders.h"
#include "seasonal/file_text.h"
#include "seasonal/tramo/tramo_library.h"
#include "seasonal/tramo/tramo_options.h"
#include "seasonal/tramo/tramo_sheet_model.h"
#include "seasonal/work_folder.h"
#include "stats/view_tables.h"

namespace {

// Where each output series comes from: its file, and the file of its
// forecasts read after it.
struct OutputSource {
    // True reads through seatsOutput_, false through tramoOutput_; both are built on the same
    // working directory.
    bool seats;
    int index;
    int forecastIndex;  // -1: none
};

// The save flag is the row of the table, so the rows must keep the order of options.save. Without
// SEATS there are rows for flags 0 to 2, and a higher flag would read past the table;
// SaveOutputSeries skips those flags before it calls here.
OutputSource SourceOf(int flag, bool seatsRan) {
    if (!seatsRan) {
        static const OutputSource kTramo[3] = {{false, kTramoForecast, -1}, {false, kTramoLinearized, -1},
                                               {false, kTramoInterpolated, -1}};
        return kTramo[flag];
    }
    // Flag 2 comes from TRAMO even when SEATS ran. Flags 3 to 7 name two files each: flag 3 reads
    // file 46 and then file 107 for the forecasts.
    static const OutputSource kSeats[8] = {{true, kSeatsOriginalForecast, -1}, {true, kSeatsLinearized, -1},
                                           {false, kTramoInterpolated, -1},  {true, 46, 107},
                                           {true, 47, 108},                   {true, 48, 109},
                                           {true, 49, 110},                   {true, 50, 111}};
    return kSeats[flag];
}

// Both ends are included. Nothing is written when from lies after to, as for the forecast period
// of a sample that ends on the page's last observation.
void SetMissing(series& target, int from, int to) {
    for (int t = from; t <= to; ++t) target.SetValue(t, NA);
}

}  // namespace

void TramoSeats::DeleteInputFiles() const {
    // The names are joined on directly, so the working directory must end in a slash. The result
    // of unlink is ignored because a file may not be there. Removing TRAMO/seats.itr matters in
    // run mode 2: if TRAMO writes no new one, RunStage stops with file not found and does not feed
    // SEATS an old one.
    for (const char* name : {"TRAMO/serie", "TRAMO/seats.itr", "SEATS/serie2"})
        ::unlink((workingDirectory_ + name).c_str());
}

bool TramoSeats::RunStage(series& source, const TramoSample& range, oxTramoSeatsOptions& options, bool seats) {
    if (ErrorPending() || !CheckTramoSeatsLibraries(programDirectory_)) return false;
    std::string input;
    // TRAMO, and SEATS alone in run mode 1, get the series data followed by a namelist. In run
    // mode 2 the SEATS stage takes the other branch, so it depends on a finished TRAMO stage.
    if (!seats || options.runMode == 1) {
        input = TramoSeriesData(source, range);
        // Options typed as command words go through CommandNamelist, which is told whether it
        // writes for TRAMO; settings from the sheet or the stored record go through InputNamelist.
        input += options.fromCommand ? options.CommandNamelist(!seats) : options.InputNamelist(range);
        if (ErrorPending()) return false;
    } else {
        // SEATS after TRAMO reads what TRAMO left for it.
        const std::string itr = workingDirectory_ + "TRAMO/seats.itr";
        std::vector<std::string> lines;
        if (!ReadFileLines(itr, &lines)) {
            SetErrorWithChars(kErrorFileNotFound, itr.c_str(), nullptr);
            return false;
        }
        for (const std::string& line : lines) input += line + "\r\n";
    }
    if (!WriteRunFile(workingDirectory_ + (seats ? "SEATS/serie2" : "TRAMO/serie"), input)) return false;
    ::unlink((workingDirectory_ + "seats.itr").c_str());
    return seats ? CallSeats(workingDirectory_, programDirectory_) : CallTramo(workingDirectory_, programDirectory_);
}

// Each chosen flag gets a series named base name plus suffix, obtained through the group and
// filled from its file. A file that was not written is no failure here: it leaves NA values, and
// for the main file also a line in notes.
bool TramoSeats::SaveOutputSeries(series& source, const TramoSample& range, oxTramoSeatsOptions& options,
                                  std::string* notes) {
    (void)source;
    bool any = false;
    for (bool flag : options.save) any = any || flag;
    if (!any) return true;
    const bool seatsRan = options.runMode == 1 || options.runMode == 2;
    std::unique_ptr<series_list> group(new series_list(30));
    std::vector<std::string> headers;
    for (int flag = 0; flag < 8 && !ErrorPending(); ++flag) {
        // Without SEATS a set flag of 3 or more is passed over with no note, as SourceOf has no
        // row for it.
        if (!options.save[flag] || (!seatsRan && flag >= 3)) continue;
        const std::string name = options.baseName + kTramoSuffixes[flag];
        const int member = group->AddSeriesName(name.c_str(), false);
        if (ErrorPending()) return false;
        auto* target = dynamic_cast<series*>(group->GetMember(member < 0 ? 0 : member));
        if (!target) {
            SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), nullptr);
            return false;
        }
        const OutputSource from = SourceOf(flag, seatsRan);
        const TramoOutput& output = from.seats ? seatsOutput_ : tramoOutput_;
        // Flag 0 holds forecasts alone. With a sample ending at observation 99 on a page of 112, a
        // missing file clears 100 to 111 and leaves the values up to 99 untouched.
        const bool forecastOnly = flag == 0;
        const int pageLast = range.pageCount - 1;
        // A false return has two meanings: with an error pending the run stops, without one the
        // file was not written and the series is cleared.
        if (!output.ReadSeries(from.index, &headers, *target, true, range)) {
            if (ErrorPending()) return false;
            // No value of an earlier run may pass for this run's.
            if (forecastOnly) SetMissing(*target, range.last + 1, pageLast);
            else SetMissing(*target, range.first, range.last);
            *notes += std::string(output.Name(from.index)) + " was not written by " + (from.seats ? "SEATS" : "TRAMO") +
                      ": " + name + " is NA over the " + (forecastOnly ? "forecast period" : "sample") + ".\r\n";
            continue;
        }
        // When the forecast file is missing, the values just read for the sample stay, the
        // observations after it become NA and no note is added.
        if (from.forecastIndex >= 0 && !output.ReadSeries(from.forecastIndex, &headers, *target, true, range)) {
            if (ErrorPending()) return false;
            SetMissing(*target, range.last + 1, pageLast);
        }
    }
    if (ErrorPending()) return false;
    // Typed or chosen from the menu, the new series come up together; a
    // program gets none of its windows. A window that opens takes the group.
    if (group->Count() > 0 && !IsProgramRunning()) {
        SavedError aside;
        // If no window opens, the unique_ptr still owns the group and deletes it on return.
        if (ShowInObjectWindow(group.get(), nullptr, 1)) (void)group.release();
    }
    return true;
}

TextObject* TramoSeats::RunAll(series& source, const TramoSample& range, oxTramoSeatsOptions& options) {
    if (ErrorPending() || !CheckTramoSeatsLibraries(programDirectory_)) return nullptr;
    // Everything old goes before the first stage, so an output found afterwards belongs to this
    // run. SaveOutputSeries relies on that when it treats a failed read as a file not written.
    tramoOutput_.DeleteAll();
    seatsOutput_.DeleteAll();
    DeleteInputFiles();
    const bool tramo = options.runMode == 0 || options.runMode == 2;
    const bool seats = options.runMode == 1 || options.runMode == 2;
    if (tramo && !RunStage(source, range, options, false)) return nullptr;
    if (seats && !RunStage(source, range, options, true)) return nullptr;
    std::string text, seatsText;
    if (tramo && !tramoOutput_.LoadText(&text)) return nullptr;
    if (seats) {
        if (!seatsOutput_.LoadText(&seatsText)) return nullptr;
        text += seatsText;
    }
    std::string notes;
    if (!SaveOutputSeries(source, range, options, &notes)) return nullptr;
    if (!notes.empty()) text += "\r\n" + notes;
    // The object is made last, so none of the early returns above has anything to free.
    auto* result = new TextObject(0);
    result->SetText(text.c_str());
    return result;
}

viewObject* RunTramoSeatsProcedure(series& source, const OptionList& optionWords, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    // This is a reference to a lasting record: what the command words or the sheet change here is
    // still set at the next call.
    oxTramoSeatsOptions& options = ProcessTramoSeatsOptions();
    if (!options.PrepareWorkDirectory()) return nullptr;
    std::unique_ptr<sample> current(CopyOfCurrentSample());
    if (!current) return nullptr;
    TramoSample range;
    if (!CheckTramoSeatsSample(*current, &range)) return nullptr;
    options.SetBaseName(arguments.c_str(), source.GetNameText().c_str());
    // The lock lives until the function returns, so it spans the option sheet, the stages and the
    // reading of the outputs. It needs the folder name, hence its place after
    // PrepareWorkDirectory.
    WorkFolderLock lock(options.workingDirectory);
    const bool optionsGiven = optionWords.count > 0 && !optionWords.items[0].IsEmpty();
    // An option list whose first word is empty counts as none. A running program takes this branch
    // even then, so it never stops at a sheet.
    if (optionsGiven || IsProgramRunning()) {
        if (!options.ParseCommandOptions(optionWords, range) && ErrorPending()) return nullptr;
    } else if (CanShowDialog() && HasDialog("TRAMO/SEATS Options")) {
        // Without an option list the user sets the options in the sheet;
        // Cancel runs nothing and shows nothing.
        if (!options.RunOptionsDialog(source, range)) return nullptr;
    } else {
        // Without a sheet the record's own settings run, as it was last
        // left.
        options.fromCommand = false;
    }
    if (!options.Validate()) {
        if (!ErrorPending()) SetErrorWithChars(kErrorMessageInSubject, "TRAMO/SEATS needs a base name for its output series.", nullptr);
        return nullptr;
    }
    TramoSeats run(options.workingDirectory, options.programDirectory);
    return run.RunAll(source, range, options);
}
