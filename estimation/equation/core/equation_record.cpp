// The workfile records of an equation (types 19 and 102) and of its
// results: the estimates (17) with their statistics in the current (101)
// and the older (18) layout, the coefficient covariance as a symmetric
// matrix record (15) and the lag distribution data as an array of doubles
// (16). Every field is written and read one by one, little-endian.
#include "estimation/equation/core/equation_record.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/stepwise_search_spec.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/file/object_factory.h"

namespace {

// The equation record's fixed prefix; equations with more than 18 option
// items need more room than it holds (see EquationPrefixBytes).
constexpr int kEquationPrefixBytes = 606;
// Bytes of the equation prefix besides the option strings.
constexpr int kEquationFixedBytes = 9 * 18 + 4 + 2 + 4 + 72 + 2 + 36;
constexpr int kLegacyStatBlock = 20;

int EquationPrefixBytes(int optionCount) {
    const int needed = kEquationFixedBytes + 18 * optionCount;
    return needed > kEquationPrefixBytes ? needed : kEquationPrefixBytes;
}

// The options in use: those before the first empty item.
int UsedOptionCount(const EquationOptions& options) {
    int count = 0;
    while (count < kEquationOptionCount && !options.items[count].empty()) ++count;
    return count;
}

// An equation text as stored: any ",ESTSMPL=" option is cut off and the
// bracket closed again.
std::string WithoutEstimationSample(const std::string& text) {
    const size_t at = text.find(",ESTSMPL=");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + "]";
}

RecordHeader WriteCurrentStats(workIOFile* file, const SummaryStatList& list) {
    RecordHeader header;
    const int n = list.Count();
    diskBuffer record(file, kRecordSummaryStats, 2 + 13 * n);
    record.AppendShort(static_cast<int16_t>(n));
    for (int i = 0; i < n; ++i) {
        const SummaryStat& entry = list.At(i);
        record.AppendShort(entry.code);
        record.AppendShort(entry.displayCode);
        record.AppendByte(entry.flag);
        record.AppendDouble(entry.value);
    }
    record.Flush(&header, nullptr, 0);
    return header;
}

// The older layout: the names of the extra statistics as string records,
// then the fixed block and one value per name as the bulk.
RecordHeader WriteLegacyStats(workIOFile* file, const SummaryStatList& list) {
    RecordHeader header;
    const int extras = list.CountExtraStats();
    const int named = extras < 20 ? extras : 20;
    std::vector<double> bulk(kLegacyStatBlock, NA);
    list.ToLegacyArray(bulk.data());
    diskBuffer record(file, kRecordSummaryStatsOld, 18 * named);
    for (int i = 0; i < named; ++i) {
        double value = NA;
        const char* label = "";
        list.GetExtraStat(i, &value, &label);
        record.AppendStringRecord(label);
        bulk.push_back(value);
    }
    std::vector<unsigned char> bytes(bulk.size() * 8);
    for (size_t i = 0; i < bulk.size(); ++i) PutDoubleLE(&bytes[i * 8], bulk[i]);
    record.Flush(&header, bytes.data(), static_cast<int64_t>(bytes.size()));
    return header;
}

bool ReadCurrentStats(workIOFile* file, const RecordHeader& header, SummaryStatList& list) {
    list.Clear();
    if (header.IsEmpty()) return true;
    if (header.type != kRecordSummaryStats) return true;  // another layout: left empty
    diskBuffer record(header, file);
    const int n = record.ReadShort();
    for (int i = 0; i < n && !ErrorPending(); ++i) {
        const int code = record.ReadShort();
        const int display = record.ReadShort();
        const int flag = record.ReadByte();
        const double value = record.ReadDouble();
        if (!ErrorPending()) list.AddStat(value, code, display, flag);
    }
    return !ErrorPending();
}

// Files older than the current layout: the fixed block and the named
// statistics of a type 18 record.
bool ReadLegacyStats(workIOFile* file, const RecordHeader& header, SummaryStatList& list) {
    list.Clear();
    if (header.IsEmpty() || header.type != kRecordSummaryStatsOld) return true;
    diskBuffer record(header, file);
    const int names = header.PrefixLength() / 18;
    std::vector<std::string> labels;
    for (int i = 0; i < names && !ErrorPending(); ++i) labels.push_back(record.ReadStringRecord());
    std::vector<unsigned char> bytes;
    if (!LoadRecordBytes(file, header, header.PrefixLength(), header.bulk, &bytes)) return false;
    const size_t values = bytes.size() / 8;
    if (values < kStatBasicCount) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- short statistics record");
        return false;
    }
    double block[kStatBasicCount];
    for (int i = 0; i < kStatBasicCount; ++i) block[i] = GetDoubleLE(&bytes[static_cast<size_t>(i) * 8]);
    list.SetFromLegacyBlock(block);
    for (size_t i = 0; i < labels.size() && kLegacyStatBlock + i < values; ++i)
        list.SetStatByName(GetDoubleLE(&bytes[(kLegacyStatBlock + i) * 8]), labels[i].c_str());
    return !ErrorPending();
}

RecordHeader WriteCovariance(workIOFile* file, const PackedSymMatrix& covariance) {
    RecordHeader header;
    if (covariance.order <= 0) return header;
    TriangularMatrix stored(covariance.order);
    if (ErrorPending()) return header;
    for (int i = 0; i < covariance.order; ++i)
        for (int j = 0; j <= i; ++j) *stored.At(i, j) = *covariance.At(i, j);
    WriteObjectRecord(file, &stored, &header);
    return header;
}

bool ReadCovariance(workIOFile* file, const RecordHeader& header, PackedSymMatrix& covariance) {
    covariance = PackedSymMatrix();
    if (header.IsEmpty()) return true;
    std::unique_ptr<object> built(ReadObject(file, header, nullptr));
    if (ErrorPending()) return false;
    auto* stored = dynamic_cast<TriangularMatrix*>(built.get());
    if (!stored) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- the coefficient covariance is no symmetric matrix");
        return false;
    }
    const int n = stored->Order();
    if (!covariance.Allocate(n)) return false;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) *covariance.At(i, j) = *stored->At(i, j);
    return true;
}

RecordHeader WriteDoubles(workIOFile* file, const std::vector<double>& values) {
    RecordHeader header;
    if (values.empty()) return header;
    std::vector<unsigned char> bytes(values.size() * 8);
    for (size_t i = 0; i < values.size(); ++i) PutDoubleLE(&bytes[i * 8], values[i]);
    file->WriteRecord(&header, kRecordDoubleArray, nullptr, 0, bytes.data(), static_cast<int64_t>(bytes.size()));
    if (ErrorPending()) header = RecordHeader();
    return header;
}

bool ReadDoubles(workIOFile* file, const RecordHeader& header, std::vector<double>& values) {
    values.clear();
    if (header.IsEmpty()) return true;
    std::vector<unsigned char> bytes;
    if (!LoadRecordBytes(file, header, header.PrefixLength(), header.bulk, &bytes)) return false;
    for (size_t at = 0; at + 8 <= bytes.size(); at += 8) values.push_back(GetDoubleLE(&bytes[at]));
    return true;
}

// The inverted AR and MA roots as one block of doubles: the width m (the
// longest of the four rows), then the four rows of m values each (real and
// imaginary parts of the AR roots, then of the MA roots), a row shorter
// than m padded with NA. A root's real part may be exactly 0, so a row ends
// at its first NA, never at a zero.
std::vector<double> PackRoots(const EqEstimates& estimates) {
    size_t width = 0;
    for (const auto& row : estimates.rootRows) width = std::max(width, row.size());
    if (width == 0) return {};
    std::vector<double> packed(1 + 4 * width, NA);
    packed[0] = static_cast<double>(width);
    for (size_t r = 0; r < 4; ++r)
        for (size_t i = 0; i < estimates.rootRows[r].size(); ++i) packed[1 + r * width + i] = estimates.rootRows[r][i];
    return packed;
}

bool UnpackRoots(const std::vector<double>& packed, EqEstimates& estimates) {
    for (auto& row : estimates.rootRows) row.clear();
    if (packed.empty()) return true;
    const double width = packed[0];
    if (!(width >= 1) || 1 + 4 * width != static_cast<double>(packed.size())) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- the equation's ARMA roots are damaged");
        return false;
    }
    const size_t m = static_cast<size_t>(width);
    for (size_t r = 0; r < 4; ++r)
        for (size_t i = 0; i < m && !IsMissing(packed[1 + r * m + i]); ++i)
            estimates.rootRows[r].push_back(packed[1 + r * m + i]);
    return true;
}

RecordHeader WriteEstimates(workIOFile* file, const EqEstimates& estimates) {
    RecordHeader header;
    const int texts = estimates.NoteCount();
    const int elements = static_cast<int>(std::min<size_t>(estimates.coefficientElements.size(), 32767));
    diskBuffer record(file, kRecordEqEstimates, 4 + 18 * (2 * texts + 8) + 4 + elements * (18 + 16));
    record.AppendStringRecord(estimates.sampleText);
    record.AppendRecordRef(WriteLegacyStats(file, estimates.statistics));
    record.AppendRecordRef(WriteCovariance(file, estimates.covariance));
    record.AppendRecordRef(estimates.unweighted ? WriteLegacyStats(file, *estimates.unweighted) : RecordHeader());
    record.AppendRecordRef(WriteDoubles(file, estimates.lagDistribution));
    // The auxiliary block: the inverted roots, or a censored model's counts.
    const bool censored = estimates.Owner() && estimates.Owner()->coarseMethod == kMethodCensored;
    record.AppendRecordRef(WriteDoubles(file, censored ? estimates.censoringCounts : PackRoots(estimates)));
    record.AppendInt(static_cast<int32_t>(estimates.estimationTime));
    record.AppendShort(static_cast<int16_t>(texts));
    for (int i = 0; i < texts; ++i) record.AppendStringRecord(estimates.Note(i));
    record.AppendRecordRef(WriteCurrentStats(file, estimates.statistics));
    record.AppendRecordRef(estimates.unweighted ? WriteCurrentStats(file, *estimates.unweighted) : RecordHeader());
    // The coefficient elements: their count, then each one's name, value
    // and standard error.
    record.AppendShort(static_cast<int16_t>(elements));
    for (int i = 0; i < elements; ++i) {
        const CoefElem& element = estimates.coefficientElements[static_cast<size_t>(i)];
        record.AppendStringRecord(element.name);
        record.AppendDouble(element.value);
        record.AppendDouble(element.standardError);
    }
    std::vector<unsigned char> bulk(estimates.coefficients.size() * 8);
    for (size_t i = 0; i < estimates.coefficients.size(); ++i) PutDoubleLE(&bulk[i * 8], estimates.coefficients[i]);
    record.Flush(&header, bulk.data(), static_cast<int64_t>(bulk.size()));
    return header;
}

std::unique_ptr<EqEstimates> ReadEstimates(workIOFile* file, const RecordHeader& header, Equation* owner) {
    if (header.type != kRecordEqEstimates) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- the equation's estimates are damaged");
        return nullptr;
    }
    const int version = file->GetVersion();
    auto estimates = std::make_unique<EqEstimates>(owner, 0);
    diskBuffer record(header, file);
    estimates->sampleText = record.ReadStringRecord();
    const RecordHeader legacy = record.ReadRecordHeader();
    const RecordHeader covariance = record.ReadRecordHeader();
    const RecordHeader legacyUnweighted = record.ReadRecordHeader();
    const RecordHeader lags = record.ReadRecordHeader();
    const RecordHeader roots = record.ReadRecordHeader();
    estimates->estimationTime = static_cast<time_t>(record.ReadTime());
    int texts = record.ReadShort();
    if (texts < 0 || texts > EqEstimates::kNoteLines) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- too many note lines in the estimates");
        return nullptr;
    }
    for (int i = 0; i < texts && !ErrorPending(); ++i) {
        const std::string line = record.ReadStringRecord();
        if (i < EqEstimates::kFirstNote) estimates->SetSampleLine(i, line);
        else estimates->AddNote(line);
    }
    if (ErrorPending()) return nullptr;
    if (version >= 800493) {
        const RecordHeader current = record.ReadRecordHeader();
        const RecordHeader currentUnweighted = record.ReadRecordHeader();
        if (!ReadCurrentStats(file, current, estimates->statistics)) return nullptr;
        if (!currentUnweighted.IsEmpty()) {
            estimates->unweighted = std::make_unique<SummaryStatList>();
            if (!ReadCurrentStats(file, currentUnweighted, *estimates->unweighted)) return nullptr;
        }
    } else {
        if (!ReadLegacyStats(file, legacy, estimates->statistics)) return nullptr;
        if (!legacyUnweighted.IsEmpty()) {
            estimates->unweighted = std::make_unique<SummaryStatList>();
            if (!ReadLegacyStats(file, legacyUnweighted, *estimates->unweighted)) return nullptr;
        }
    }
    if (version >= 800511) {
        const int elements = record.ReadShort();
        if (elements < 0) {
            SetErrorWithChars(kErrorRecordOverrun, "", "- the equation's coefficient elements are damaged");
            return nullptr;
        }
        for (int i = 0; i < elements && !ErrorPending(); ++i) {
            CoefElem element;
            element.name = record.ReadStringRecord();
            element.value = record.ReadDouble();
            element.standardError = record.ReadDouble();
            estimates->coefficientElements.push_back(element);
        }
        if (ErrorPending()) return nullptr;
    }
    if (!ReadCovariance(file, covariance, estimates->covariance)) return nullptr;
    if (!ReadDoubles(file, lags, estimates->lagDistribution)) return nullptr;
    std::vector<double> packedRoots;
    if (!ReadDoubles(file, roots, packedRoots)) return nullptr;
    if (owner && owner->coarseMethod == kMethodCensored) {
        if (packedRoots.size() == 3) estimates->censoringCounts = packedRoots;
    } else if (!UnpackRoots(packedRoots, *estimates)) {
        return nullptr;
    }
    std::vector<unsigned char> bulk;
    if (!LoadRecordBytes(file, header, header.PrefixLength(), header.bulk, &bulk)) return nullptr;
    for (size_t at = 0; at + 8 <= bulk.size(); at += 8) estimates->coefficients.push_back(GetDoubleLE(&bulk[at]));
    if (ErrorPending()) return nullptr;
    return estimates;
}

std::string TextOrEmpty(const std::unique_ptr<std::string>& text) { return text ? *text : std::string(); }

std::unique_ptr<std::string> TextOrNull(const std::string& text) {
    return text.empty() ? nullptr : std::make_unique<std::string>(text);
}

// The text the forecasting equation text lives in: its own, the
// estimation text's, or the specification itself.
std::string& ForecastingStorage(Equation& eq) {
    if (!eq.forecastingIsEstimation) return eq.forecastingEquation;
    if (!eq.estimationIsSpecification) return eq.estimationEquation;
    return eq.specification;
}

// The part of a text after its last "[" (empty without one).
std::string LastBracket(const std::string& text) {
    const size_t open = text.rfind('[');
    return open == std::string::npos ? std::string() : text.substr(open);
}

// The first blank-separated word of a text.
std::string FirstWord(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find(' ', first) - first);
}

// What the reader makes of the texts and options of an equation as older
// files stored them.
void ConvertStoredTexts(Equation& eq, int version, int recordType) {
    if (eq.estimated && eq.estimates && eq.hasEquationTexts) {
        // The estimation sample of an MA backcast, which the writer leaves
        // out of the texts, comes back from the estimates.
        auto withSample = [&](std::string& text) {
            const std::string bracket = LastBracket(text);
            if (bracket.find("BACKCAST") == std::string::npos || bracket.find("ESTSMPL") != std::string::npos ||
                text.empty() || text.back() != ']')
                return;
            text.pop_back();
            text += ",ESTSMPL=\"" + eq.estimates->sampleText + "\"]";
        };
        if (!eq.estimationIsSpecification) withSample(eq.estimationEquation);
        if (!eq.forecastingIsEstimation) withSample(eq.forecastingEquation);
        // Files before MA backcasting was an option backcast always: their
        // MA terms get the option written out.
        std::string& forecast = ForecastingStorage(eq);
        if (version < 800010 && LastBracket(forecast).find("MA") != std::string::npos && !forecast.empty() &&
            forecast.back() == ']') {
            forecast.pop_back();
            forecast += ",BACKCAST=" + FirstWord(eq.estimates->sampleText) + "]";
        }
    }
    // A censored equation's stored forecasting text is its expectation
    // text (the index equation first).
    if (eq.estimated && eq.coarseMethod == kMethodCensored && !eq.forecastingIsEstimation &&
        eq.forecastingEquation.find("\r\n\r\n") != std::string::npos) {
        eq.expectationText = eq.forecastingEquation;
        eq.RebuildIndexEquation();
    }
    // Censored and ordered equations stored with one text get their
    // estimation text back from the forecasting text.
    if (eq.forecastingIsEstimation && eq.estimated &&
        (eq.coarseMethod == kMethodCensored || eq.coarseMethod == kMethodOrdered))
        eq.RebuildEstimationCommand();
    // Binary and count equations stored with one text hold their
    // probability or mean: the index comes back from inside its call.
    if (eq.forecastingIsEstimation && eq.estimated && eq.coarseMethod == kMethodBinary) eq.RebuildBinaryIndexForm();
    if (eq.forecastingIsEstimation && eq.estimated && eq.coarseMethod == kMethodCount) eq.RestoreCountSpecification();
    if (eq.coarseMethod == kMethodArch) {
        // The legacy forms store "Z" without its weight of 1: it comes back
        // first, so that the options read as they were written.
        bool weighted = false;
        for (const std::string& item : eq.options.items) {
            std::string key = item.substr(0, item.find('='));
            while (!key.empty() && key.back() == ' ') key.pop_back();
            for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            weighted = weighted || (item.find('=') != std::string::npos && key == "BACKCAST");
        }
        if ((recordType == kRecordEquation || recordType == kRecordEquationArch) && !weighted)
            eq.RestoreZeroBackcastOption();
        if (eq.optionFormatStamp >= 5000 && eq.ArchFitsLegacyRecord()) {
            eq.UpgradeArchOptions();
            // The plain code of the legacy form becomes the code of the
            // error distribution the options name.
            if (eq.fineMethod == kMethodArch) eq.fineMethod = ResolveFineMethod(kMethodArch, eq.options);
        }
    }
}

}  // namespace

int Equation::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    workIOFile* file = stream->File();
    int recordType =
        coarseMethod == kMethodQuantile || fineMethod == kMethodStepwise ? kRecordEquationExtended : kRecordEquation;
    // An ARCH equation goes in the oldest record form its options fit, the
    // options in that form's letters for the write; the equation gets its
    // own items and method back afterwards, whole.
    const EquationOptions ownOptions = options;
    const int ownFine = fineMethod, ownCoarse = coarseMethod;
    if (coarseMethod == kMethodArch) {
        const bool backcast = ArchOptionsFitLegacyBackcast();
        recordType = !backcast ? kRecordEquationExtended : ArchFitsLegacyRecord() ? kRecordEquation : kRecordEquationArch;
        if (optionFormatStamp < 5000) {
            if (recordType == kRecordEquationArch) StripBackcastOptions();
        } else if (recordType == kRecordEquation) {
            StripBackcastOptions();
            DowngradeArchOptions();
        } else if (optionFormatStamp > 5999 && recordType == kRecordEquationArch) {
            StripBackcastOptions();
        }
    }
    struct Restore {
        Equation& eq;
        const EquationOptions& options;
        int fine, coarse;
        ~Restore() {
            eq.options = options;
            eq.fineMethod = fine;
            eq.coarseMethod = coarse;
        }
    } restore{*this, ownOptions, ownFine, ownCoarse};
    const int optionCount = UsedOptionCount(options);
    diskBuffer record(file, recordType, EquationPrefixBytes(optionCount));
    record.AppendStringRecord(specification);
    record.AppendStringRecord(sampleText);
    record.AppendStringRecord(TextOrEmpty(instruments));
    record.AppendStringRecord(TextOrEmpty(coefficientListText));
    record.AppendStringRecord(TextOrEmpty(labelText));
    record.AppendStringRecord(TextOrEmpty(dependentText));
    const bool texts = hasEquationTexts;
    if (texts && !estimationIsSpecification) record.AppendStringRecord(WithoutEstimationSample(estimationEquation));
    else record.AppendRecordRef(RecordHeader());
    // A censored equation stores its expectation text, from which its index
    // and forecasting equations are rebuilt when read.
    if (texts && coarseMethod == kMethodCensored && !expectationText.empty()) record.AppendStringRecord(expectationText);
    else if (texts && !forecastingIsEstimation) record.AppendStringRecord(WithoutEstimationSample(forecastingEquation));
    else record.AppendRecordRef(RecordHeader());
    const bool withEstimates = estimated && estimates;
    record.AppendRecordRef(withEstimates ? WriteEstimates(file, *estimates) : RecordHeader());
    record.AppendInt(fineMethod);
    record.AppendShort(static_cast<int16_t>(withEstimates ? 1 : 0));
    record.AppendInt(optionCount);
    for (int i = 0; i < optionCount; ++i) record.AppendStringRecord(options.items[i]);
    record.AppendStringRecord(TextOrEmpty(trailingLabelText));
    record.AppendStringRecord(TextOrEmpty(varianceSpecification));
    record.AppendObjectRecord(withEstimates ? estimates->effectsEstimates.get() : nullptr);
    record.AppendStringRecord(TextOrEmpty(substitutedFormulaText));
    record.AppendShort(static_cast<int16_t>(optionFormatStamp));
    // A stepwise equation without a specification has nothing its search
    // settings could describe.
    if (fineMethod == kMethodStepwise && specification.empty()) ClearStepwise();
    if (stepwiseSearchText) record.AppendStringRecord(*stepwiseSearchText);
    else record.AppendRecordRef(RecordHeader());
    record.AppendRecordRef(stepwiseSettings ? WriteStepwiseSearchSpec(file, *stepwiseSettings) : RecordHeader());
    if (ErrorPending()) return 0;
    return record.Flush(&stream->written, nullptr, 0);
}

object* ReadEquationRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    const int version = file->GetVersion();
    auto equation = std::make_unique<Equation>();
    Equation& eq = *equation;
    diskBuffer record(header, file);
    eq.specification = record.ReadStringRecord();
    eq.sampleText = record.ReadStringRecord();
    eq.instruments = TextOrNull(record.ReadStringRecord());
    eq.coefficientListText = TextOrNull(record.ReadStringRecord());
    eq.labelText = TextOrNull(record.ReadStringRecord());
    eq.dependentText = TextOrNull(record.ReadStringRecord());
    const RecordHeader estimationText = record.ReadRecordHeader();
    const RecordHeader forecastingText = record.ReadRecordHeader();
    const RecordHeader estimatesHeader = record.ReadRecordHeader();
    eq.estimationIsSpecification = estimationText.IsEmpty();
    if (!estimationText.IsEmpty()) eq.estimationEquation = ReadStringRecordText(file, estimationText);
    eq.forecastingIsEstimation = forecastingText.IsEmpty();
    if (!forecastingText.IsEmpty()) eq.forecastingEquation = ReadStringRecordText(file, forecastingText);
    eq.fineMethod = record.ReadInt();
    eq.coarseMethod = FineToCoarseMethod(eq.fineMethod);
    const int companionCount = record.ReadShort();
    if (ErrorPending()) return nullptr;
    if (companionCount != 0 && !estimatesHeader.IsEmpty()) {
        eq.estimates = ReadEstimates(file, estimatesHeader, &eq);
        if (!eq.estimates) return nullptr;
        eq.estimated = 1;
        eq.hasEquationTexts = true;
    } else {
        eq.fineMethod = eq.coarseMethod = kMethodLS;
    }
    const int optionCount = record.ReadInt();
    if (optionCount < 0 || static_cast<int64_t>(optionCount) * 18 > record.Remaining()) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- the equation's option count is damaged");
        return nullptr;
    }
    for (int i = 0; i < optionCount && !ErrorPending(); ++i) {
        const std::string item = record.ReadStringRecord();
        if (i < kEquationOptionCount) eq.options.items[i] = item;
    }
    if (version >= 800008) eq.trailingLabelText = TextOrNull(record.ReadStringRecord());
    if (version >= 800438) eq.varianceSpecification = TextOrNull(record.ReadStringRecord());
    if (version > 800468) {
        // The panel library reads the effects estimates (record 73).
        const RecordHeader effects = record.ReadRecordHeader();
        if (ErrorPending()) return nullptr;
        if (!effects.IsEmpty()) {
            if (effects.type != kRecordEffectsEstimates || !GetRecordTypeReader(kRecordEffectsEstimates)) {
                SetErrorWithChars(kErrorNotAvailableYet, "Equation", "- panel estimates cannot be loaded by this build");
                return nullptr;
            }
            std::unique_ptr<object> built(ReadObject(file, effects, nullptr));
            if (ErrorPending()) return nullptr;
            auto* typed = dynamic_cast<EffectsEstimatesBase*>(built.get());
            if (typed && eq.estimates) {
                built.release();
                eq.estimates->effectsEstimates.reset(typed);
            }
        }
    }
    if (version > 800473) eq.substitutedFormulaText = TextOrNull(record.ReadStringRecord());
    eq.optionFormatStamp = version > 800474 ? record.ReadShort() : 4000;
    if (version > 800501) {
        const RecordHeader searchText = record.ReadRecordHeader();
        const RecordHeader settings = record.ReadRecordHeader();
        if (ErrorPending()) return nullptr;
        if (!searchText.IsEmpty()) eq.stepwiseSearchText = std::make_unique<std::string>(ReadStringRecordText(file, searchText));
        if (!settings.IsEmpty() && settings.type != 0) {
            eq.stepwiseSettings = ReadStepwiseSearchSpec(file, settings);
            if (!eq.stepwiseSettings) return nullptr;
        }
    }
    if (ErrorPending()) return nullptr;
    // Estimates that kept effects are panel estimates: their title follows
    // from the options.
    if (eq.estimates && eq.estimates->effectsEstimates)
        eq.estimates->panelMethodTitle = eq.estimates->effectsEstimates->MethodTitle(eq);
    ConvertStoredTexts(eq, version, header.type);
    return equation.release();
}

void RegisterEquationRecords() {
    RegisterRecordTypeReader(kRecordEquation, ReadEquationRecord);
    RegisterRecordTypeReader(kRecordEquationArch, ReadEquationRecord);
    RegisterRecordTypeReader(kRecordEquationExtended, ReadEquationRecord);
}
