// The output files of TRAMO and SEATS: their tables, deletion, the printed
// output and the readers of the data files.
#include "seasonal/tramo/tramo_output.h"

#include <fnmatch.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "core/numbers/na.h"
#include "core/objects/object_label.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "platform/folders.h"
#include "seasonal/tramo/tramo_options.h"

namespace {

// One folder and a row of file names whose table indices run on from firstIndex, so names[k] has
// index firstIndex + k. The lookups and the deletion work from lists of these runs. Names are in
// capitals because names found on disk are raised to capitals before being compared with them.
struct FileRun {
    int firstIndex;
    const char* folder;
    std::vector<const char*> names;
};

const std::vector<FileRun>& TramoFiles() {
    // The position of a name fixes its index, so a name inserted in mid-row shifts those after it
    // away from the constants in the header, the cases of Description and the index ranges in
    // ReadSeries. XINT.T is the fifth name of the run from 9, hence 9 + 4 = 13. Indices 3, 8 and
    // 18 belong to no run.
    static const std::vector<FileRun> files = {
        {0, "TRAMO/OUTPUT/", {"OXTRAMO.OUT"}},
        {1, "TRAMO/GRAPH/FORECAST/", {"PRED.T6", "PREDL.T6"}},
        {4, "TRAMO/GRAPH/ACF/", {"AUTO.T2", "PAUTO.T2", "DAUTO.T2", "AUTOS.T2"}},
        {9, "TRAMO/GRAPH/SERIES/",
         {"XORIGT.T", "RESIDT.T", "FRESID.T", "SERCOR.T", "XINT.T", "XLIN.T", "XCOUT.T", "XCREG.T", "XCETD.T"}},
        {19, "TRAMO/GRAPH/REGOUTSE/",
         {"REG*.T", "TRAD*.T", "OUTL*.T", "EAST.T", "OUTSUM.T", "TRADSUM.T", "ETDSUM.T", "REGSUM.T", "TOTROSE.T"}},
    };
    return files;
}

const std::vector<FileRun>& SeatsFiles() {
    // The same numbering rule holds here: FUNORIG.T5 is the eleventh name of the run from 96,
    // hence 106. Indices 51, 69, 80 and 95 lie between runs and are unused.
    static const std::vector<FileRun> files = {
        {0, "SEATS/OUTPUT/", {"OXTRAMO.OUT", "NOSERIE.OUT"}},
        {2, "SEATS/GRAPH/SERIES/",
         {"SERIE.T",  "TSERIE.T",  "RSERIE.T",  "DIFFER.T",  "SEASADJO.T", "SEASADJT.T", "SARATE.T",  "SEASFAC.T",
          "SEAS.T",   "TRENDO.T",  "TRENDT.T",  "TRATE.T",   "CYCLEFAC.T", "CYCLE.T",    "IRREGFAC.T", "IRREG.T",
          "RESID.T",  "PISA.T",    "PITREND.T", "PISEAS.T",  "PICYCLE.T",  "XORIG.T",    "PREADF.T",  "PAOTRF.T",
          "PAOIRF.T", "PAEASF.T",  "PATDF.T",   "SREGF.T",   "TREGF.T",    "IREGF.T",    "CYREGF.T",  "SAREGF.T",
          "SPREGF.T", "PREADC.T",  "PAOTRC.T",  "PAOIRC.T",  "PAEASC.T",   "PATDC.T",    "SREGC.T",   "TREGC.T",
          "IREGC.T",  "CYREGC.T",  "SAREGC.T",  "SPREGC.T",  "SAFIN.T",    "TRFIN.T",    "IRFIN.T",   "SFIN.T",
          "CFIN.T"}},
        {52, "SEATS/GRAPH/ACF/",
         {"DAUTO.T2", "AUTORES.T2", "AUTOSRES.T2", "ACFTSADJ.T2", "ACFTSEAS.T2", "ACFTTRE.T2", "ACFTCYC.T2",
          "ACFRADJ.T2", "ACFRSEAS.T2", "ACFRTRE.T2", "ACFRCYC.T2", "ACFRIR.T2", "ACFESADJ.T2", "ACFESEAS.T2",
          "ACFETRE.T2", "ACFECYC.T2", "ACFEIR.T2"}},
        {70, "SEATS/GRAPH/SPECTRA/",
         {"SPECT.T3", "SPECTSA.T3", "SPECTS.T3", "SPECTT.T3", "SPECTC.T3", "SPECTESA.T3", "SPECTES.T3", "SPECTET.T3",
          "SPECTEC.T3", "SPECTEI.T3"}},
        {81, "SEATS/GRAPH/FILTERS/",
         {"FILTADJ.T4", "FILTFADJ.T4F", "FILTS.T4", "FILTFS.T4F", "FILTT.T4", "FILTFT.T4F", "FILTC.T4",
          "FILTFC.T4F", "FILTI.T4", "FILTFI.T4F", "PSISA.T4", "PSISEAS.T4", "PSITRE.T4", "PSICYC.T4"}},
        {96, "SEATS/GRAPH/FORECAST/",
         {"FORX.T5", "FORLX.T5", "FORSF.T5", "FORSC.T5", "FORT.T5", "FORTC.T5", "FORCF.T5", "FORCC.T5", "FDETF.T5",
          "FREG.T5", "FUNORIG.T5", "FSAFIN.T5", "FTRFIN.T5", "FIRFIN.T5", "FSFIN.T5", "FCYCFIN.T5"}},
    };
    return files;
}

// Returns the first run that covers the index, so runs must not overlap. The pointer leads into a
// static table and stays valid.
const FileRun* RunOf(const std::vector<FileRun>& runs, int index) {
    for (const FileRun& run : runs)
        if (index >= run.firstIndex && index < run.firstIndex + static_cast<int>(run.names.size())) return &run;
    // An index in a gap, below zero or past the last run ends here; the callers turn it into an
    // empty folder or name.
    return nullptr;
}

// The next number of the stream; error 49 naming the file at its end.
bool NextNumber(std::istream& in, const std::string& path, double* value) {
    std::string word;
    // Reading a word instead of a double makes failure mean that the data ran out, whatever the
    // text of the word. Line ends count as blanks, so the layout of the file's lines does not
    // matter.
    if (!(in >> word)) {
        SetErrorWithChars(kErrorUnexpectedEnd, path.c_str(), nullptr);
        return false;
    }
    *value = std::strtod(word.c_str(), nullptr);
    return true;
}

// Steps over count numbers; zero or a negative count reads nothing and succeeds.
bool Skip(std::istream& in, const std::string& path, long long count) {
    double unused = 0;
    for (long long k = 0; k < count; ++k)
        if (!NextNumber(in, path, &unused)) return false;
    return true;
}

}  // namespace

std::string TramoOutput::Folder(int index, bool* pattern) const {
    const FileRun* run = RunOf(seats_ ? SeatsFiles() : TramoFiles(), index);
    // An unused index leaves *pattern as it was, so callers set it beforehand.
    if (!run) return std::string();
    if (pattern) *pattern = std::string(run->names[static_cast<size_t>(index - run->firstIndex)]).find('*') != std::string::npos;
    return workingDirectory_ + run->folder;
}

const char* TramoOutput::Name(int index) const {
    const FileRun* run = RunOf(seats_ ? SeatsFiles() : TramoFiles(), index);
    return run ? run->names[static_cast<size_t>(index - run->firstIndex)] : "";
}

const char* TramoOutput::Description(int index) const {
    if (!seats_) {
        if (index == kTramoForecast) return "Forecast of series";
        if (index == kTramoInterpolated) return "Interpolated series";
        if (index == kTramoLinearized) return "Linearized series";
    } else {
        // These are indices of the SEATS table; the same number means another file in the TRAMO
        // table.
        switch (index) {
            case 2: return "Linearized series from TRAMO";
            case 46: return "Final seasonally adjusted series";
            case 47: return "Final trend-cycle";
            case 48: return "Final irregular component/factor";
            case 49: return "Final seasonal component/factor";
            case 50: return "Final transitory component/factor";
            case 106: return "Forecast of original (uncorrected) series";
            default: break;
        }
    }
    // Files without a wording of their own are described by their file name, and an unused index
    // by an empty text.
    return Name(index);
}

void TramoOutput::DeleteAll() const {
    for (const FileRun& run : seats_ ? SeatsFiles() : TramoFiles()) {
        const std::string folder = workingDirectory_ + run.folder;
        std::vector<std::string> files;
        // A folder that cannot be listed is passed over, and the remaining folders are still
        // emptied.
        if (!ListFolderFiles(folder, &files)) continue;
        for (const std::string& file : files) {
            // Only the comparison uses capitals; the unlink needs the name as it is spelled on
            // disk.
            const std::string upper = UpperAscii(file);
            for (const char* name : run.names)
                if (::fnmatch(name, upper.c_str(), 0) == 0) {
                    ::unlink((folder + file).c_str());
                    // A file can match two names, as REGSUM.T does with REG*.T and REGSUM.T; one
                    // deletion is enough.
                    break;
                }
        }
    }
}

std::string TramoOutput::FindFile(int index) const {
    bool pattern = false;
    const std::string folder = Folder(index, &pattern);
    // A name with "*" stands for several files, so there is no single path to return.
    if (folder.empty() || pattern) return std::string();
    const std::string wanted = Name(index);
    const std::string exact = folder + wanted;
    // The exact spelling is tried first, which saves listing the folder and makes it win over
    // variants in other letter cases.
    if (::access(exact.c_str(), F_OK) == 0) return exact;
    // The libraries may write a name in another letter case.
    std::vector<std::string> files;
    ListFolderFiles(folder, &files);
    for (const std::string& file : files)
        if (UpperAscii(file) == wanted) return folder + file;
    return std::string();
}

bool TramoOutput::LoadText(std::string* text) const {
    // With an error already pending the text is left untouched and that error is kept.
    if (ErrorPending()) return false;
    std::string path = FindFile(0);
    // SEATS has two possible listings, OXTRAMO.OUT and NOSERIE.OUT; the second is used only when
    // the first is not found.
    if (seats_ && path.empty()) path = FindFile(1);
    text->clear();
    // A missing file and one that cannot be read end in the same error.
    if (path.empty() || !platform::ReadWholeFile(path.c_str(), text)) {
        std::string detail = Folder(0, nullptr) + Name(0);
        if (seats_)
            detail += " nor " + Folder(1, nullptr) + Name(1) + ". Check the SEATS input file serie2 for possible input error.";
        else
            detail += ". Check the TRAMO input file serie for possible input error.";
        SetErrorWithChars(kErrorFileOpen, nullptr, detail.c_str());
        return false;
    }
    // Zero bytes become blanks, so the text keeps its length and code that stops at a zero byte
    // sees all of it.
    for (char& c : *text)
        if (c == '\0') c = ' ';
    return true;
}

bool TramoOutput::ReadSeries(int index, std::vector<std::string>* headers, series& target, bool label,
                             const TramoSample& range) const {
    if (ErrorPending()) return false;
    bool pattern = false;
    const std::string folder = Folder(index, &pattern);
    // A SEATS index that is refused here returns false without an error, while a TRAMO index
    // raises one. Index 0 is the printed output, which LoadText reads.
    const bool readable = seats_ ? (!folder.empty() && index != 0)
                                 : (index == 1 || index == 2 || (index >= 4 && index <= 7) ||
                                    (index >= 9 && index <= 17) || (index >= 19 && index <= 27));
    if (!readable) {
        if (!seats_) SetErrorWithChars(kErrorInternal, "unknown output data file!", nullptr);
        return false;
    }
    if (pattern) {
        SetErrorWithChars(kErrorInternal, "cannot read multiple files!", nullptr);
        return false;
    }
    const std::string name = Name(index);
    // The extension comes from the table's name, not from the file on disk, so its letter case is
    // fixed. It decides the number of header lines and the layout of the data.
    const std::string extension = name.substr(name.rfind('.'));
    int headerCount = 0;
    if (extension == ".T" || extension == ".T2" || extension == ".T4" || extension == ".T5" || extension == ".T6")
        headerCount = 6;
    else if (extension == ".T3" || extension == ".T4F")
        headerCount = 5;
    else {
        SetErrorWithChars(kErrorInternal, ("unknown data file extension in " + folder + name).c_str(), nullptr);
        return false;
    }
    const std::string path = FindFile(index);
    // No error is set for an absent file; a caller tells this from a failed read by whether an
    // error is pending.
    if (path.empty()) return false;
    std::ifstream in(path);
    if (!in) return false;
    headers->clear();
    for (int k = 0; k < headerCount; ++k) {
        std::string line;
        if (!std::getline(in, line)) {
            SetErrorWithChars(kErrorUnexpectedEnd, path.c_str(), nullptr);
            return false;
        }
        // Drops the carriage return of a file written with CR LF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        headers->push_back(line);
    }
    const bool forecast = (!seats_ && extension == ".T6") || (seats_ && extension == ".T5");
    // The correlation, spectrum and filter files stop here, after their header lines have been put
    // in the list. Past this point the extension is .T, .T6 or .T5.
    if (extension != ".T" && !forecast) {
        SetErrorWithChars(kErrorInternal, "not yet implemented!\n", nullptr);
        return false;
    }
    double value = 0;
    if (extension == ".T") {
        // The file must hold a number for each observation of the sample; further numbers are
        // ignored. If it ends early, the values already set stay in the target, and the dependents
        // are not recalculated.
        for (int t = range.first; t <= range.last; ++t) {
            if (!NextNumber(in, path, &value)) return false;
            target.SetValue(t, value);
        }
    } else if (extension == ".T6") {
        // The first header line begins with the number of forecasts m. The data is in groups of
        // three numbers, and m + 1 groups come before the forecasts: with m = 8, 27 numbers are
        // skipped.
        const long long m = std::atoll((*headers)[0].c_str());
        if (!Skip(in, path, 3 * m + 3)) return false;
        // The third number of each group is kept. Forecasts start just after the sample and stop
        // at the end of the page: with last = 99 and pageCount = 104, only observations 100 to 103
        // are set, even when m is 8.
        for (long long j = 0; j < m && range.last + 1 + j < range.pageCount; ++j) {
            if (!Skip(in, path, 2) || !NextNumber(in, path, &value)) return false;
            target.SetValue(static_cast<int>(range.last + 1 + j), value);
        }
    } else {
        const long long k = std::atoll((*headers)[0].c_str());
        // The count k covers m + 1 leading entries and m forecasts: k = 17 gives m = 8, so 9
        // entries are skipped before the first forecast.
        const long long m = (k - 1) / 2;
        // A nonzero number at the start of the third header line means three numbers to an entry,
        // of which the last is kept; otherwise there is one. For m = 8 the skip is 27 or 9
        // numbers.
        const int w = std::atoi((*headers)[2].c_str()) != 0 ? 3 : 1;
        if (!Skip(in, path, (m + 1) * w)) return false;
        for (long long j = 0; j < m && range.last + 1 + j < range.pageCount; ++j) {
            if ((w == 3 && !Skip(in, path, 2)) || !NextNumber(in, path, &value)) return false;
            target.SetValue(static_cast<int>(range.last + 1 + j), value);
        }
    }
    // Reached only after a complete read. Without the flag the values are set, but recalculating
    // the dependents is left to the caller.
    if (label) {
        target.RecalculateDependents(-1, true);
        if (AutoLabelOn()) {
            target.SetSource(((seats_ ? "SEATS output file " : "TRAMO output file ") + name).c_str());
            target.SetDisplayName(Description(index));
        }
    }
    return true;
}
