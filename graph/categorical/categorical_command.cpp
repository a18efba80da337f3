// Reading a graph command's factors, statistic and categorical options, and building its graph.
#include "graph/categorical/categorical_command.h"

#include <memory>
#include <string>

#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "graph/categorical/by_create_opt.h"
#include "graph/categorical/categorical_graph.h"
#include "graph/graph.h"

namespace {

// The value of NAME=value, "" when the option is not given.
std::string OptionText(CommandProcessor& processor, const char* name) { return processor.GetOptionValue(name).c_str(); }

}  // namespace

// Splits the arguments into a scratch record and keeps nothing, so MakeCategoricalGraph splits the
// same text again for itself.
bool IsCategoricalCommand(CommandProcessor& processor) {
    ByOptionWords words;
    SplitFactorWords(processor.typedArguments.Trimmed().c_str(), &words);
    return !words.factorWords.empty() || !OptionText(processor, "CONTRACT").empty() || !OptionText(processor, "DATA").empty();
}

Graph* MakeCategoricalGraph(CommandProcessor& processor, uint32_t type) {
    ByOptionWords words;
    const std::vector<std::string> seriesWords = SplitFactorWords(processor.typedArguments.Trimmed().c_str(), &words);
    CategoricalGraphRequest request;
    request.type = type;
    // The builder hands this bit to the layers as their horizontal layout.
    if (processor.HasOption("ROTATE")) request.flags |= 0x800000;
    std::string statistic = OptionText(processor, "CONTRACT");
    // CONTRACT wins when both are given: CONTRACT=MEAN with DATA=SUM gives code 0. With neither,
    // the empty word parses to 18, the data drawn as they are.
    if (statistic.empty()) statistic = OptionText(processor, "DATA");
    if (!ParseStatisticWord(statistic, &request.statistic, &request.parameter)) return nullptr;
    // The split filled only the factor words; these options must be in the record before
    // ParseByOptions reads it.
    words.favorLegend = processor.HasOption("FAVORLEGEND");
    words.rowWithin = OptionText(processor, "ROWWITHIN");
    words.elemUnique = OptionText(processor, "ELEMUNIQUE");
    words.elemCommon = OptionText(processor, "ELEMCOMMON");
    std::string list;
    for (const std::string& word : seriesWords) list += word + " ";
    // The request takes plain series pointers from this group, so it has to stay in scope until
    // the graph is built.
    auto group = std::make_unique<series_list>(30);
    group->AddItems(list.c_str(), false, true, kItemExpressions, false, nullptr);
    if (ErrorPending()) return nullptr;
    // The loop stops at the first member that fails, and the check after it drops the partly
    // filled request.
    for (int i = 0; i < group->Count() && !ErrorPending(); ++i) request.data.push_back(group->GetMemberSeriesOrError(i));
    if (ErrorPending()) return nullptr;
    // Without factors the builder takes the series as the one factor.
    ParseByOptions(&request.options, words, static_cast<int>(request.data.size()), request.statistic);
    // A pie still at code 18 is summed (4) there.
    return BuildCategoricalGraph(request);
}
