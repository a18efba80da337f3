// Times the option text of statistical layers: 10^5 texts of the eleven
// kinds parsed, validated, printed back and cloned, and a page of 10^4
// graphs' layer lists saved to a workfile and read back.
// bench/stat_layers_peers.py writes the texts (one "kind<TAB>text" line
// each) and times a Python parse of them (split at "," and "=", float() of
// the values) in the same run; with OSTREL_BENCH_DATA naming its folder the
// texts are read from layer_texts.txt there, else drawn here alike.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "statlayers/layer_lists.h"
#include "statlayers/layer_records.h"
#include "workfile/workfile_startup.h"

namespace {

// This is also the exact number of lines that layer_texts.txt must supply; any other count makes
// Texts() fall back to kSamples.
constexpr int kTexts = 100000;
constexpr int kGraphs = 10000;

// The index is the kind: entry k is a text for the class that MakeOption builds for kind k, so the
// entries must stay in the order of its cases. A new kind needs an entry here, a case there and a
// change to the 11 in Texts().
const char* const kSamples[] = {
    "anchor=0,binw=freedman,scale=dens,nofill",  "k=n,b=0.5,b,x,ngrid=200",
    "dist=tdist,p3=5,fill,c=1e-6,m=200",         "noci,q=v,lgnd=none",
    "q=b,noline,dist=exp,p1=2",                  "q=t,noline",
    "yl,xd=3,m=10",                              "k=u,d=3,ngrid=100,lgnd=short",
    "b=0.3,d=1,x,u,s,m=4",                       "lgnd=det",
    "size=\"0.5 0.9 0.99\",c",
};

struct Text {
    int kind;
    std::string text;
};

// The texts are built on the first call and shared from then on. The benchmark takes its reference
// before its loop, so reading or drawing them is not timed.
const std::vector<Text>& Texts() {
    static const std::vector<Text> texts = [] {
        std::vector<Text> out;
        if (const char* folder = std::getenv("OSTREL_BENCH_DATA")) {
            std::ifstream in(std::string(folder) + "/layer_texts.txt");
            std::string line;
            while (std::getline(in, line)) {
                const size_t tab = line.find('\t');
                // atoi stops at the tab, so "4<TAB>q=b" gives kind 4 and the text "q=b". A line
                // without a tab is passed over.
                if (tab != std::string::npos) out.push_back({std::atoi(line.c_str()), line.substr(tab + 1)});
            }
            // A missing, short or overlong file ends in the fallback. The rows read so far are
            // cleared first, so the two sources never mix.
            if (static_cast<int>(out.size()) == kTexts) return out;
            out.clear();
        }
        // The kinds take turns: i = 25 gives 25 % 11 = 3, the text "noci,q=v,lgnd=none".
        for (int i = 0; i < kTexts; ++i) out.push_back({i % 11, kSamples[i % 11]});
        return out;
    }();
    return texts;
}

// Kinds 0 to 9 have a case each, and every other number falls to the default, which serves kind
// 10. The caller owns the result.
std::unique_ptr<StatGraphLayerOptions> MakeOption(int kind, const vstring* words) {
    switch (kind) {
    case 0: return std::make_unique<HistogramOptions>(0, words);
    case 1: return std::make_unique<KernelDistOptions>(words);
    case 2: return std::make_unique<TheoryDistOptions>(words);
    case 3: return std::make_unique<EmpiricalDistOptions>(6, words);
    case 4: return std::make_unique<QuantileTheoryOptions>(words);
    case 5: return std::make_unique<QuantileEmpiricalOptions>(words);
    case 6: return std::make_unique<GlobalRegOptions>(words);
    case 7: return std::make_unique<KernelRegOptions>(words);
    case 8: return std::make_unique<LocalRegOptions>(words);
    case 9: return std::make_unique<OrthRegOptions>(words);
    default: return std::make_unique<ScatCellipseOptions>(words);
    }
}

void BM_ParseValidatePrintClone(benchmark::State& state) {
    const auto& texts = Texts();
    size_t printed = 0;
    for (auto _ : state) {
        for (const Text& t : texts) {
            OptionWordList words(t.text.c_str());
            auto option = MakeOption(t.kind, words.Words());
            option->Validate(1);
            // Dropping the error here keeps one text's failed validation from staying pending for
            // the next; validity is timed, not judged.
            ClearError();
            // The lengths are summed and handed to DoNotOptimize after the loop, so that the
            // printing cannot be removed as unused.
            printed += option->ToOptionText().size();
            auto copy = option->Clone();
            benchmark::DoNotOptimize(copy.get());
        }
    }
    benchmark::DoNotOptimize(printed);
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_ParseValidatePrintClone)->Unit(benchmark::kMillisecond);

// The lists of a page of graphs: one to three options each.
std::vector<std::unique_ptr<StatGraphLayerList>> PageLists() {
    std::vector<std::unique_ptr<StatGraphLayerList>> lists;
    // The seed is fixed and the raw draws are reduced with %, not passed through a distribution,
    // so every run gets the same lists.
    std::mt19937 random(20261217);
    for (int g = 0; g < kGraphs; ++g) {
        const int pick = static_cast<int>(random() % 3);
        std::unique_ptr<StatGraphLayerList> list = MakeLayerList(pick == 0 ? 92 : pick == 1 ? 97 : 86);
        const int count = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < count; ++k) {
            // The kinds must suit the list made above: code 92 takes kinds 0 to 3, 97 only kind 4,
            // and 86 kinds 6 to 10. Kind 5 is not drawn. For pick 2, a draw with remainder 3 gives
            // 6 + 3 = 9, the text "lgnd=det".
            const int kind = pick == 0 ? static_cast<int>(random() % 4) : pick == 1 ? 4 : 6 + static_cast<int>(random() % 5);
            // The words die at the end of this turn while the option lives on in the list, so an
            // option must not need them after its construction.
            OptionWordList words(kSamples[kind]);
            list->Append(MakeOption(kind, words.Words()));
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

void BM_SaveReloadPageOfLists(benchmark::State& state) {
    StartWorkfile();
    const auto lists = PageLists();
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/stat_layers_bench.wf1";
    size_t reloaded = 0;
    for (auto _ : state) {
        std::vector<RecordHeader> headers;
        {
            // The inner block destroys the writing file before the same path is opened for
            // reading.
            workIOFile file;
            if (!file.CreateForWrite(path, 1, false)) {
                state.SkipWithError("cannot write the workfile");
                return;
            }
            // The headers stay in memory and are what the reading half uses to ask for its
            // records, one per list.
            for (const auto& list : lists) headers.push_back(WriteLayerListRecord(&file, *list));
            file.SetLastPage(true);
            file.EndPage();
            file.Finish(false);
        }
        workIOFile file;
        if (!file.OpenForRead(path)) {
            state.SkipWithError("cannot read the workfile");
            return;
        }
        for (const RecordHeader& header : headers) reloaded += ReadLayerListRecord(header, &file) ? 1 : 0;
    }
    std::remove(path.c_str());
    // Every list must come back in every iteration: 3 iterations need 30,000 reloads, and a single
    // null result marks the run as failed.
    if (reloaded != state.iterations() * static_cast<size_t>(kGraphs)) state.SkipWithError("a list did not reload");
    state.SetItemsProcessed(state.iterations() * kGraphs);
}
BENCHMARK(BM_SaveReloadPageOfLists)->Unit(benchmark::kMillisecond);

}  // namespace
