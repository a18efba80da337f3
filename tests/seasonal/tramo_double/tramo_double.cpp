// A stand-in for the TRAMO and SEATS libraries with their entries' argument
// lists: it records each call in "calls.txt" of the directory it is called
// in (whether every name buffer was 180 blank-padded characters followed by
// a NUL and the integer 180, the names, the current directory) and writes
// canned outputs computed from the input series, so that the reading side
// can be checked value by value.
//
// OSTREL_TRAMO_DOUBLE holds words that change what it writes: "no-itr"
// (TRAMO leaves no seats.itr), "noserie" (SEATS writes NOSERIE.OUT), "no-safin"
// (SEATS leaves out SAFIN.T), "chdir" (the call leaves the process in "/").
//
// The outputs: TRAMO writes XLIN.T (the values), XINT.T (the values + 1000),
// PRED.T6 (forecast j = the last value + j) and seats.itr (its input);
// SEATS writes SERIE.T (the values), SAFIN.T (the values - 1), TRFIN.T (- 2),
// IRFIN.T (- 3), SFIN.T (- 4), CFIN.T (- 5), FUNORIG.T5 (forecast j = the
// last value + 10 j) and FSAFIN.T5 (forecast j = -j).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool Mode(const char* word) {
    const char* modes = std::getenv("OSTREL_TRAMO_DOUBLE");
    return modes && std::strstr(modes, word) != nullptr;
}

// The name of a buffer without its padding, and whether the buffer had the
// agreed layout.
std::string Name(const char* buffer, const int* length, bool* good) {
    if (!length || *length != 180 || buffer[180] != '\0') *good = false;
    int end = 180;
    while (end > 0 && buffer[end - 1] == ' ') --end;
    for (int k = 0; k < end; ++k)
        if (buffer[k] == '\0') *good = false;
    return std::string(buffer, static_cast<size_t>(end));
}

void Record(const std::string& line) {
    std::ofstream out("calls.txt", std::ios::app);
    char cwd[4096] = "";
    if (!::getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    out << line << " cwd=" << cwd << "\n";
}

// The values and the namelist's npred= (or fh=) of an input file in the
// series layout: "oxtramo", "n year period frequency", n values.
bool ReadSeries(const std::string& path, std::vector<double>* values, int* horizon) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return false;
    int n = 0, year = 0, period = 0, frequency = 0;
    if (!(in >> n >> year >> period >> frequency)) return false;
    for (int t = 0; t < n; ++t) {
        double value = 0;
        if (!(in >> value)) return false;
        values->push_back(value);
    }
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    *horizon = 8;
    for (const char* key : {"npred=", "fh="}) {
        const size_t at = rest.find(key);
        if (at != std::string::npos) *horizon = std::atoi(rest.c_str() + at + std::strlen(key));
    }
    return true;
}

const char* kHeader = "h2\nh3\nh4\nh5\nh6\n";

void WriteT(const std::string& path, const std::vector<double>& values, double shift) {
    std::ofstream out(path);
    out << values.size() << "\n" << kHeader;
    for (double v : values) out << (v == -99999 ? v : v + shift) << "\n";
}

}  // namespace

extern "C" void TRAMO(int* a1, int* a2, char* itr, int* itrLength, char* output, int* outputLength, int* a7,
                      char* graph, int* graphLength, char* serie, int* serieLength, char* text, int* textLength) {
    bool good = a1 == a2 && *a1 == 0 && *a7 == 1;
    const std::string itrName = Name(itr, itrLength, &good), outputName = Name(output, outputLength, &good),
                      graphName = Name(graph, graphLength, &good), serieName = Name(serie, serieLength, &good),
                      textName = Name(text, textLength, &good);
    Record(std::string("TRAMO ") + (good ? "buffers-ok" : "buffers-bad") + " " + itrName + " " + outputName + " " +
           graphName + " " + serieName + " " + textName);
    std::vector<double> values;
    int horizon = 0;
    if (!ReadSeries(serieName, &values, &horizon)) return;
    {
        std::ofstream out(outputName + "/" + textName);
        out << "TRAMO double: " << values.size() << " observations" << '\0' << "\n";
    }
    WriteT(graphName + "/SERIES/XLIN.T", values, 0);
    WriteT(graphName + "/SERIES/XINT.T", values, 1000);
    {
        std::ofstream out(graphName + "/FORECAST/PRED.T6");
        out << horizon << "\n" << kHeader;
        for (int k = 0; k < 3 * horizon + 3; ++k) out << "0\n";
        for (int j = 1; j <= horizon; ++j) out << "7 7 " << values.back() + j << "\n";
    }
    if (!Mode("no-itr")) {
        std::ifstream in(serieName, std::ios::binary);
        std::ofstream out(itrName, std::ios::binary);
        out << in.rdbuf();
    }
    if (Mode("chdir") && ::chdir("/") != 0) return;
}

extern "C" void SEATS(char* serie, int* serieLength, char* text, int* textLength, char* output, int* outputLength,
                      char* graph, int* graphLength, int* a9, int* a10, int* a11) {
    bool good = a9 == a10 && *a9 == 0 && *a11 == 1;
    const std::string serieName = Name(serie, serieLength, &good), textName = Name(text, textLength, &good),
                      outputName = Name(output, outputLength, &good), graphName = Name(graph, graphLength, &good);
    Record(std::string("SEATS ") + (good ? "buffers-ok" : "buffers-bad") + " " + serieName + " " + textName + " " +
           outputName + " " + graphName);
    std::vector<double> values;
    int horizon = 0;
    if (!ReadSeries(serieName, &values, &horizon)) return;
    {
        std::ofstream out(outputName + "/" + (Mode("noserie") ? std::string("NOSERIE.OUT") : textName));
        out << "SEATS double: " << values.size() << " observations\n";
    }
    WriteT(graphName + "/SERIES/SERIE.T", values, 0);
    if (!Mode("no-safin")) WriteT(graphName + "/SERIES/SAFIN.T", values, -1);
    WriteT(graphName + "/SERIES/TRFIN.T", values, -2);
    WriteT(graphName + "/SERIES/IRFIN.T", values, -3);
    WriteT(graphName + "/SERIES/SFIN.T", values, -4);
    WriteT(graphName + "/SERIES/CFIN.T", values, -5);
    // Forecast files of one value per step (third header line 0): k = 2m + 1
    // with m + 1 leading numbers skipped by the reader.
    auto forecasts = [&](const char* name, double base, double step) {
        std::ofstream out(graphName + "/FORECAST/" + name);
        out << 2 * horizon + 1 << "\nh2\n0\nh4\nh5\nh6\n";
        for (int k = 0; k <= horizon; ++k) out << "0\n";
        for (int j = 1; j <= horizon; ++j) out << base + step * j << "\n";
    };
    forecasts("FUNORIG.T5", values.back(), 10);
    forecasts("FSAFIN.T5", 0, -1);
}
