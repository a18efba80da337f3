// The readers of what the x12a program leaves in the work folder: its
// messages and printed output as one text object, and the saved tables as
// output series or spectrum matrices.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/numbers/na.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "platform/folders.h"
#include "seasonal/file_text.h"
#include "seasonal/x11_adjuster.h"
#include "seasonal/x12_adjuster.h"
#include "seasonal/x12_options.h"

// Turns the files of a finished run into objects. ReadResults drives the rest: it first has the
// messages and printed output gathered into one text object, and goes on to the tables only if the
// messages report no error. It then walks the save list in order, sending the spectra to new
// matrices and the other tables to the series of the output group, matched by position. The
// readers report failure through the pending error, and the first one stops the walk.
// ReadErrorFile itself returns 1 for a failed run and 0 otherwise.
int X12Adjuster::ReadErrorFile(TextObject& text) {
    std::vector<std::string> lines;
    if (ReadFileLines(FilePath(4), &lines)) {
        if (!lines.empty()) {
            // The first two lines are the program's banner.
            for (size_t k = 2; k < lines.size(); ++k) text.AppendLine(vstring(lines[k].c_str()), true);
            text.AppendLine(vstring(), true);
        }
        // Only a line that begins with "ERROR:" makes the run a failure; the word further along a
        // line does not. An empty message file passes as success.
        for (size_t k = 2; k < lines.size(); ++k)
            if (lines[k].rfind("ERROR:", 0) == 0) return 1;
        return 0;
    }
    // Without a readable message file the run counts as failed, whether or not the log can be
    // added to the text.
    std::string log;
    if (platform::ReadWholeFile(FilePath(9).c_str(), &log)) text.AppendLine(vstring(log.c_str()), false);
    return 1;
}

TextObject* X12Adjuster::ReadTextOutput() {
    auto* text = new TextObject(0);
    if (ReadErrorFile(*text)) {
        SetError(kErrorX12ReturnedError);
        ShowProgramMessages(text);
        return nullptr;
    }
    std::string output;
    if (!platform::ReadWholeFile(FilePath(8).c_str(), &output)) {
        delete text;
        return nullptr;
    }
    text->AppendLine(vstring(output.c_str()), false);
    return text;
}

// Fills one output series from its saved table, found by adding the table word to the common path.
// A null target is skipped without an error, and so is a call made while an error is pending.
void X12Adjuster::ReadSeriesTable(const std::string& table, series* target, TextObject& text) {
    if (ErrorPending() || !target) return;
    const std::string path = FilePath(6) + table;
    std::ifstream in(path);
    if (!in) {
        // A table the program did not write leaves no stale values behind:
        // the series is NA over the sample, and the output says why.
        for (int t = range_.first; t <= range_.last; ++t) target->SetValue(t, NA);
        std::string line = "Table " + table + " was not written by X12: " + target->GetNameText().c_str() +
                           " is NA over the sample.";
        text.AppendLine(vstring(line.c_str()), true);
        return;
    }
    // Two heading lines stand before the first row of numbers.
    std::string skipped;
    std::getline(in, skipped);
    std::getline(in, skipped);
    int last = range_.last;
    // These three tables may run one year past the sample. With monthly data and a last index of
    // 120, reading goes on to 132, or to 125 if the series holds 126 observations.
    if (options_.appendForecasts && (table == "B1" || table == "D10" || table == "D16")) {
        last += range_.periodsPerYear;
        if (last > target->Count() - 1) last = target->Count() - 1;
    }
    // Rows are placed by their order, the first at the sample's first observation. The date is
    // read to get past it and is not compared.
    for (int t = range_.first; t <= last; ++t) {
        unsigned long date = 0;
        double value = 0;
        if (!(in >> date >> value)) {
            // A file that ends inside the sample is an error, while one that ends among the
            // forecasts just stops the reading. Values stored before that point stay in the
            // series.
            if (t <= range_.last) SetErrorWithChars(kErrorUnexpectedEnd, nullptr, path.c_str());
            return;
        }
        target->SetValue(t, value);
    }
}

// Stores a spectrum table as a new matrix with two values for each of 61 rows. Unlike a series
// table, a missing file is an error here, since there is no existing object to fill with NA.
void X12Adjuster::StoreSpectraDataMatrix(const std::string& table) {
    if (ErrorPending()) return;
    const std::string path = FilePath(6) + table;
    std::ifstream in(path);
    if (!in) {
        SetErrorWithChars(kErrorX12TableNotFound, path.c_str(), nullptr);
        return;
    }
    std::string skipped;
    std::getline(in, skipped);
    std::getline(in, skipped);
    auto* matrix = new Matrix(61, 2);
    for (int column = 0; column < 61; ++column) {
        unsigned long index = 0;
        double first = 0, second = 0;
        // The leading index is read to reach the two values and then dropped. A short file
        // discards the whole matrix, so no partly filled one is stored.
        if (!(in >> index >> first >> second)) {
            SetErrorWithChars(kErrorUnexpectedEnd, nullptr, path.c_str());
            delete matrix;
            return;
        }
        *matrix->ElementAt(column, 0) = first;
        *matrix->ElementAt(column, 1) = second;
    }
    const std::string label = "Created by x12(" + options_.OptionText() + ")";
    matrix->SetDescription(label.c_str());
    // Base name GDP and table SP1 give "GDP_SP1".
    const std::string name = options_.baseName + "_" + table;
    FinishNewObject(matrix, name.c_str(), false, false, nullptr, nullptr, false);
}

// Owns the text object until it is returned, and deletes it when a table fails. Series filled
// before the failure keep their new values.
TextObject* X12Adjuster::ReadResults() {
    if (ErrorPending()) return nullptr;
    TextObject* text = ReadTextOutput();
    if (!text || ErrorPending()) return nullptr;
    int member = 0;
    for (const std::string& word : options_.SaveWords()) {
        if (word == "SP1" || word == "SP2") StoreSpectraDataMatrix(word);
        else {
            series* target = nullptr;
            if (outputs_ && member < outputs_->Count()) target = dynamic_cast<series*>(outputs_->GetMember(member));
            // Counts series tables only, because the output group has no member for a spectrum.
            // For "D11 SP1 D12", D11 goes to member 0 and D12 to member 1.
            ++member;
            ReadSeriesTable(word, target, *text);
        }
        if (ErrorPending()) {
            delete text;
            return nullptr;
        }
    }
    return text;
}
