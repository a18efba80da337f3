// RESAMPLE of series and groups: options, output names, the input and
// output samples, the draws and the history lines.
#include "stats/filters/resampling.h"

#include <algorithm>
#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/eval/functions/resample_draws.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/random/rnd_gen.h"
#include "stats/filters/resample_dialog_record.h"
#include "stats/hypothesis/option_words.h"
#include "stats/view_tables.h"

namespace {

enum NAMode { kIncludeNA = 0, kExcludeNA = 1, kCopyNA = 2 };

struct ResampleOptions {
    std::string names = "*_B";
    int block = 1;
    std::string weight;
    std::string inputSample;  // set by the dialog only
    std::string outputSample;
    std::string groupName;
    bool permute = false;
    int naMode = kIncludeNA;
};

void Refuse(const char* message) { SetErrorWithChars(kErrorMessageInSubject, message, ""); }

std::string Unquoted(const vstring& text) {
    std::string value(text.Trimmed().c_str());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

bool ParseResampleOptions(const OptionList& options, const vstring& arguments, ResampleOptions& out) {
    vstring spec(arguments.Trimmed());
    if (!spec.IsEmpty()) out.names = spec.c_str();
    for (int i = 0; i < options.count; ++i) {
        const vstring& option = options.items[i];
        if (option.IsEmpty()) continue;
        std::string keyText, valueText;
        bool hasValue = false;
        SplitOption(options, i, &keyText, &valueText, &hasValue);
        if (!hasValue) {
            if (option.EqualsChars("PERMUTE") || option.EqualsChars("SHUFFLE")) out.permute = true;
            else if (option.EqualsChars("DROPNA")) out.naMode = kExcludeNA;
            else if (option.EqualsChars("FIXNA")) out.naMode = kCopyNA;
            else {
                SetErrorWithText(kErrorUnrecognizedOptionFor, option, vstring("RESAMPLE"));
                return false;
            }
            continue;
        }
        const vstring key(keyText.c_str());
        vstring value(valueText.c_str());
        value.Trim();
        if (key.EqualsChars("BLOCK")) {
            out.block = std::max(value.ToInt(), 1);
        } else if (key.EqualsChars("WEIGHT")) {
            out.weight = UpperAscii(value.c_str());
        } else if (key.EqualsChars("OUTSMPL")) {
            out.outputSample = Unquoted(value);
        } else if (key.EqualsChars("NAME") || key.EqualsChars("N")) {
            out.groupName = UpperAscii(value.c_str());
        } else if (key.EqualsChars("SUFFIX")) {
            out.names = std::string("*") + value.c_str();
        } else {
            SetErrorWithText(kErrorUnrecognizedOptionFor, option, vstring("RESAMPLE"));
            return false;
        }
    }
    return true;
}

// The dialog's settings replace the parsed options but the group's name.
// 1 on OK, 0 on Cancel, -1 with an error pending. Only a window's menu asks
// for it, so no program can be waiting.
int AskResampleDialog(ResampleOptions& out) {
    if (!HasDialog("STAT_BootStrap")) {
        SetError(kErrorIncompleteInBatch);
        return -1;
    }
    std::unique_ptr<sample> current(CopyOfCurrentSample());
    if (!current) return -1;
    ResampleDialogRecord record;
    record.SetDefaults(SampleTextOf(*current).c_str());
    if (RunDialog("STAT_BootStrap", record) != kDialogOk) return 0;
    ResampleOptions chosen;
    chosen.groupName = out.groupName;
    chosen.block = std::max(std::atoi(record.block.c_str()), 1);
    chosen.permute = record.withoutReplacement;
    chosen.naMode = record.naMode == 1 ? kExcludeNA : record.naMode == 2 ? kCopyNA : kIncludeNA;
    const std::string names = UpperAscii(vstring(record.names.c_str()).Trimmed().c_str());
    if (!names.empty()) chosen.names = names;
    chosen.weight = UpperAscii(vstring(record.weightName.c_str()).Trimmed().c_str());
    chosen.inputSample = UpperAsciiOutsideQuotes(record.inputSample);
    chosen.outputSample = UpperAsciiOutsideQuotes(record.outputSample);
    out = chosen;
    return 1;
}

// The output names: a pattern with "*" for each source name, or a list.
std::vector<std::string> ApplyNames(const std::string& spec, const std::vector<std::string>& sources) {
    std::vector<std::string> names;
    if (spec.find('*') != std::string::npos) {
        for (const std::string& source : sources) {
            std::string name;
            for (char c : spec) name += c == '*' ? source : std::string(1, c);
            names.push_back(UpperAscii(name));
        }
        return names;
    }
    command words(vstring(spec.c_str()));
    words.SetCursor(0);
    for (vstring word(words.NextWord()); !word.IsEmpty(); word = words.NextWord()) names.push_back(UpperAscii(word.c_str()));
    return names;
}

class ResampleRun {
public:
    ResampleRun(std::vector<series*> sources, std::vector<std::string> sourceNames, std::string historySource)
        : sources_(std::move(sources)), sourceNames_(std::move(sourceNames)), historySource_(std::move(historySource)) {}

    // 0 done, -1 error (nothing in the page made or changed), -2 the
    // dialog was cancelled.
    int Run(const OptionList& options, const vstring& arguments, bool showDialog);
    const std::vector<series*>& Outputs() const { return stored_; }
    const std::string& GroupName() const { return options_.groupName; }

private:
    bool MakeOutputs();
    bool PrepareSamples();
    bool BuildWeights();
    void Draw();
    void Store();
    bool AnyMissingAt(int t) const {
        for (series* s : sources_)
            if (IsMissing(s->Value(t))) return true;
        return false;
    }
    void CopyRow(int from, int to) {
        for (size_t k = 0; k < sources_.size(); ++k) made_[k]->SetValue(to, sources_[k]->Value(from));
    }

    std::vector<series*> sources_;
    std::vector<std::string> sourceNames_;
    std::string historySource_;
    ResampleOptions options_;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<series>> made_;  // computed here, stored at the end
    std::vector<series*> targets_;               // existing series of the names, or null
    std::vector<series*> stored_;
    std::unique_ptr<sample> input_, output_;
    std::vector<int> inputList_;
    std::vector<double> cumulative_;
    std::string outputSampleText_;
};

bool ResampleRun::MakeOutputs() {
    names_ = ApplyNames(options_.names, sourceNames_);
    if (names_.size() != sources_.size()) {
        SetError(kErrorNamesCountMismatch);
        return false;
    }
    for (const std::string& name : names_) {
        if (CheckObjectName(name.c_str(), true) != 0) return false;
        nobject* found = FindPageObject(name.c_str(), 0);
        if (ErrorPending()) ClearError();
        series* target = nullptr;
        if (found) {
            target = dynamic_cast<series*>(found);
            if (!target || found->GetTypeCode() != kTypeSeries) {
                SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
                return false;
            }
            for (const std::string& source : sourceNames_)
                if (UpperAscii(source) == name) {
                    SetError(kErrorResampleSameName);
                    return false;
                }
        }
        targets_.push_back(target);
        auto made = std::make_unique<series>(kSeriesStored);
        if (ErrorPending()) return false;
        // An existing output keeps its values outside the output sample.
        if (target)
            for (int t = 0; t < made->Count() && t < target->Count(); ++t) made->SetValue(t, target->Value(t));
        made_.push_back(std::move(made));
    }
    return true;
}

bool ResampleRun::PrepareSamples() {
    if (options_.permute) {
        options_.naMode = kIncludeNA;
        options_.block = 1;
        options_.weight.clear();
    }
    const int b = options_.block;
    input_.reset(CopyOfCurrentSample());
    if (!input_) return false;
    if (!options_.inputSample.empty()) input_->SetFromText(options_.inputSample.c_str(), 0, false);
    if (ErrorPending()) return false;
    if (input_->included == 0) {
        Refuse("Input sample error. No observation to draw from.");
        return false;
    }
    output_.reset(CopyOfCurrentSample());
    if (!output_) return false;
    if (!options_.outputSample.empty()) output_->SetFromText(options_.outputSample.c_str(), 0, false);
    if (ErrorPending()) return false;
    if (output_->included == 0) {
        Refuse("Output sample error. No observation to fill out.");
        return false;
    }
    outputSampleText_ = options_.outputSample.empty() ? std::string(SampleTextOf(*output_).c_str())
                                                      : options_.outputSample;
    bool outputGaps = false;
    for (int t = output_->first; t <= output_->last; ++t)
        if (!output_->IsIncluded(t)) outputGaps = true;
    if (b > 1 && (outputGaps || options_.naMode == kCopyNA)) {
        Refuse("Block bootstrap with gaps in the output sample is not supported.");
        return false;
    }
    if (options_.permute && input_->included < output_->included) {
        Refuse("Input sample must be at least as large as the output sample for draws without replacement.");
        return false;
    }
    if (options_.naMode == kCopyNA) {
        const int from = std::max(input_->first, output_->first), to = std::min(input_->last, output_->last);
        for (int t = from; t <= to; ++t)
            if (AnyMissingAt(t) && output_->IsIncluded(t)) {
                CopyRow(t, t);
                output_->Mask()[t] = 0;
            }
        output_->UpdateBounds();
    }
    const int first = input_->first, last = input_->last;
    if (options_.naMode != kIncludeNA) {
        for (int t = first; t <= last; ++t)
            if (AnyMissingAt(t)) input_->Mask()[t] = 0;
        if (b > 1) {
            const std::vector<unsigned char> present(input_->Mask(), input_->Mask() + input_->count);
            for (int t = first; t + b - 1 <= last; ++t)
                for (int k = t; k < t + b; ++k)
                    if (!present[static_cast<size_t>(k)]) {
                        input_->Mask()[t] = 0;
                        break;
                    }
        }
    }
    // The last b - 1 observations cannot start a whole block.
    for (int t = std::max(first, last - b + 2); b > 1 && t <= last; ++t) input_->Mask()[t] = 0;
    input_->UpdateBounds();
    for (int t = first; t <= last; ++t)
        if (input_->IsIncluded(t)) inputList_.push_back(t);
    if (inputList_.empty()) {
        Refuse("No observation to draw from after adjusting sample.");
        return false;
    }
    return true;
}

bool ResampleRun::BuildWeights() {
    if (options_.weight.empty()) return true;
    auto* weight = dynamic_cast<series*>(FindPageObject(options_.weight.c_str(), kTypeSeries));
    if (ErrorPending()) ClearError();
    if (!weight) {
        SetErrorWithChars(kErrorNotFound, options_.weight.c_str(), "");
        return false;
    }
    double total = 0;
    for (int t : inputList_) {
        const double w = weight->Value(t);
        if (IsMissing(w) || w < 0) {
            Refuse("The weight series must have non-negative and non-missing values in the input sample.");
            return false;
        }
        total += w;
        cumulative_.push_back(total);
    }
    if (total == 0) {
        Refuse("Weights cannot be all zero.");
        return false;
    }
    for (double& c : cumulative_) c /= total;
    return true;
}

void ResampleRun::Draw() {
    const int m = static_cast<int>(inputList_.size());
    if (options_.permute) {
        for (int k = m - 1; k >= 1; --k) {
            const int j = static_cast<int>(RandomInteger(k));
            std::swap(inputList_[static_cast<size_t>(k)], inputList_[static_cast<size_t>(j)]);
        }
        int k = 0;
        for (int t = output_->first; t <= output_->last; ++t)
            if (output_->IsIncluded(t)) CopyRow(inputList_[static_cast<size_t>(k++)], t);
        return;
    }
    const int b = options_.block;
    RndGen& generator = CurrentRndGen();
    for (int t = output_->first; t <= output_->last;) {
        if (!output_->IsIncluded(t)) {
            ++t;
            continue;
        }
        int i = 0;
        if (!cumulative_.empty()) i = CumulativeIndex(cumulative_, generator.Uniform());
        else if (m > 1) i = static_cast<int>(RandomInteger(m - 1));
        const int s = inputList_[static_cast<size_t>(i)];
        for (int k = 0; k < b && t <= output_->last; ++k, ++t) CopyRow(s + k, t);
    }
}

void ResampleRun::Store() {
    std::string text = historySource_ + ".resample(outsmpl=\"" + outputSampleText_ + "\"";
    text += options_.naMode == kCopyNA ? ",fixna" : options_.naMode == kExcludeNA ? ",dropna" : ",withna";
    if (options_.permute) text += ",permute";
    if (options_.block > 1) text += ",block=" + std::to_string(options_.block);
    if (!options_.weight.empty()) text += ",weight=" + options_.weight;
    text += ")";
    vstring lower(text.c_str());
    lower.ToLower();
    for (size_t k = 0; k < made_.size() && !ErrorPending(); ++k) {
        series* out = targets_[k];
        if (out) {
            for (int t = 0; t < out->Count(); ++t) out->SetValue(t, made_[k]->Value(t));
        } else {
            if (!made_[k]->Rename(names_[k].c_str(), 1, 1)) break;
            out = made_[k].release();
        }
        out->RecalculateDependents(0, true);
        out->RecordModification(lower.c_str(), nullptr);
        stored_.push_back(out);
    }
}

int ResampleRun::Run(const OptionList& options, const vstring& arguments, bool showDialog) {
    if (ErrorPending()) return -1;
    for (series* s : sources_)
        if (!s->HasName()) {
            Refuse("This group contains an auto-series. Create a new series for the auto-series before using "
                   "this proc.");
            return -1;
        }
    if (!ParseResampleOptions(options, arguments, options_)) return -1;
    if (showDialog) {
        const int asked = AskResampleDialog(options_);
        if (asked <= 0) return asked == 0 ? -2 : -1;
    }
    if (!MakeOutputs() || !PrepareSamples() || !BuildWeights()) return -1;
    Draw();
    if (ErrorPending()) return -1;
    Store();
    return ErrorPending() ? -1 : 0;
}

}  // namespace

void ResampleDialogRecord::SetDefaults(const std::string& currentSample) {
    withoutReplacement = false;
    naMode = 0;
    weightName.clear();
    names = "*_B";
    inputSample = outputSample = currentSample;
    block = "1";
}

viewObject* ResampleSeries(series& source, const OptionList& options, const vstring& arguments, bool showDialog) {
    if (ErrorPending()) return nullptr;
    ResampleRun run({&source}, {source.GetNameText().c_str()}, source.GetNameText().c_str());
    if (run.Run(options, arguments, showDialog) != 0 || run.Outputs().size() != 1) return nullptr;
    // Typed or chosen from the menu, the new series comes up in its window.
    if (!TheCommandProcessor().programRunning) ShowInObjectWindow(run.Outputs()[0], nullptr, 0);
    return nullptr;
}

viewObject* ResampleGroup(series_list& group, const OptionList& options, const vstring& arguments,
                          bool showDialog) {
    if (ErrorPending()) return nullptr;
    std::vector<series*> members;
    std::vector<std::string> names;
    for (int i = 0; i < group.Count(); ++i) {
        series* member = group.GetMemberSeries(i);
        if (!member || ErrorPending()) return nullptr;
        if (group.GetMemberLag(i) != 0 || !member->HasName()) {
            Refuse("This group contains an auto-series. Create a new series for the auto-series before using this "
                   "proc.");
            return nullptr;
        }
        members.push_back(member);
        names.push_back(member->GetNameText().c_str());
    }
    ResampleRun run(members, names, group.GetNameText().c_str());
    if (run.Run(options, arguments, showDialog) != 0) return nullptr;
    if (run.GroupName().empty()) return nullptr;
    auto made = std::make_unique<series_list>(30);
    std::string list;
    for (series* out : run.Outputs()) list += std::string(out->GetNameText().c_str()) + " ";
    made->AddItems(list.c_str(), false, true, kItemExpressions, false, nullptr);
    if (ErrorPending()) return nullptr;
    if (made->Rename(run.GroupName().c_str(), 1, 1)) (void)made.release();
    return nullptr;
}
