// The X12 procedure: options, checks, the output group, the run and its
// results.
#include "seasonal/x12_procedure.h"

#include <cctype>
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "seasonal/adjustment_sample.h"
#include "seasonal/work_folder.h"
#include "seasonal/x12_adjuster.h"
#include "seasonal/x12_options.h"
#include "seasonal/x12_sheet_model.h"

// Takes one series through a whole X12 run, from option words to the program's printed output. The
// settings live in one record that outlasts the call: it is reset for the run, filled from the
// option words or from the sheet, then validated, whichever way it was filled. The output group is
// made next, and the adjuster writes its input, runs the program and reads the results into that
// group. Failures travel as the pending error, tested between the stages. From the parsing of the
// options on, every way out releases the ARIMA sample held by the record.
viewObject* RunX12Procedure(series& source, const OptionList& optionWords, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    AdjustmentSample range;
    if (!MakeAdjustmentSample(source, &range)) return nullptr;
    X12Options& options = ProcessX12Options();
    options.SetSample(range.range.get());
    if (ErrorPending()) return nullptr;
    options.ResetForRun();
    command words(arguments);
    words.SetCursor(0);
    std::string base(words.NextWord().c_str());
    if (base.empty()) base = source.GetNameText().c_str();
    if (base.size() > 20) base.resize(20);
    options.baseName = base;
    // Option words start every field from the full reset; without any, where
    // the sheet can show, the record keeps the previous run's choices so
    // that the sheet opens with them.
    const bool sheetCanShow = CanShowDialog() && HasDialog("X12 Options");
    // A list whose first item is empty counts as no words. Without a sheet to show, such a list is
    // still parsed, because parsing brings the full reset.
    const bool anyWords = optionWords.count > 0 && !optionWords.items[0].IsEmpty();
    if (anyWords || !sheetCanShow) options.ParseOptions(&optionWords);
    if (ErrorPending()) {
        options.ReleaseArimaSample();
        return nullptr;
    }
    if (sheetCanShow && !options.optionsGiven) {
        std::string programs;
        if (!SeasonalProgramFolder(&programs)) {
            options.ReleaseArimaSample();
            return nullptr;
        }
        X12OptionsSheetRecord sheet;
        sheet.options = &options;
        sheet.range.periodsPerYear = range.periodsPerYear;
        // The range holds observation indexes, while the sheet's date checks work on year and
        // period, so both ends are converted here.
        sheet.range.firstYear = range.YearOf(range.first);
        sheet.range.firstPeriod = range.PeriodOf(range.first);
        sheet.range.lastYear = range.YearOf(range.last);
        sheet.range.lastPeriod = range.PeriodOf(range.last);
        ToDialogRecord(options, sheet.fields, &source, range.page, range.periodsPerYear == 4, PathIn(programs, ""));
        // Any answer but OK ends the run before the record is copied back and before an output
        // series is made.
        if (RunSheet("X12 Options", sheet) != kDialogOk) {
            options.ReleaseArimaSample();
            return nullptr;
        }
        FromDialogRecord(options, sheet.fields, &source, range.page);
    }
    options.Validate(source, *range.page);
    std::unique_ptr<series_list> outputs(options.MakeOutputList(source.GetNameText().c_str()));
    TextObject* text = nullptr;
    if (!ErrorPending()) {
        X12Adjuster adjuster(&source, options, outputs.get(), range);
        // The lock is held while the input is written, the program runs and the results are read.
        // Being declared after the adjuster, it is destroyed before it.
        WorkFolderLock lock(adjuster.WorkFolder());
        adjuster.WriteInputFiles();
        adjuster.Run();
        text = adjuster.ReadResults();
    }
    if (!ErrorPending() && outputs && outputs->Count() > 0) {
        // With source GDP, no option text and a first output GDP_SA, the line becomes "gdp.x12
        // gdp_sa". Each member gets this same line, with the first output's name.
        std::string history(source.GetNameText().c_str());
        if (!history.empty()) history += ".";
        const std::string optionText = options.OptionText();
        history += optionText.empty() ? "x12 " : "x12(" + optionText + ") ";
        history += outputs->GetMember(0)->GetNameText().c_str();
        for (char& c : history) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (int i = 0; i < outputs->Count(); ++i)
            if (nobject* member = outputs->GetMember(i)) {
                member->RecalculateDependents(-1, true);
                member->RecordModification(history.c_str(), nullptr);
            }
    }
    options.ReleaseArimaSample();
    // An error can also arise after the text was read, while dependents are recalculated, so the
    // text is deleted here and not handed out.
    if (ErrorPending()) {
        delete text;
        return nullptr;
    }
    return text;
}
