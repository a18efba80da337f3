// libFuzzer target of READ, the import library's reader of series from
// text and CSV files: the first byte of every input chooses the command's
// options and how the series are named, the rest is the file. Each input is read into a fresh
// undated page of 40 observations, which is closed afterwards. Whatever the
// file, READ must end with its series filled or an error, never read or
// write outside its buffers, hang or take memory beyond what the file's
// length allows.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "fuzz/fuzz_startup.h"
#include "import/import_startup.h"

namespace {

// The READ command for the choice byte: series by rows (T), no names row,
// a skipped row and column, an NA text of its own, and the series given
// as a count (named from the file) or as a list.
std::string ReadCommand(unsigned char choice, const std::string& path) {
    std::string options;
    auto add = [&](const char* option) { options += options.empty() ? option : std::string(",") + option; };
    if (choice & 1) add("T");
    if (choice & 2) add("NONAMES");
    if (choice & 4) add("SKIPROW=1");
    if (choice & 8) add("SKIPCOL=1");
    if (choice & 16) add("NA=.");
    std::string line = "READ";
    if (!options.empty()) line += "(" + options + ")";
    line += " \"" + path + "\" ";
    line += choice & 32 ? "A B C(1) D" : std::to_string(1 + (choice >> 6));
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartCommandLayersQuietly();
        StartImport();
        return true;
    }();
    (void)started;
    if (size == 0) return 0;
    static const std::string path = "/tmp/ostrel-fuzz-" + std::to_string(::getpid()) + ".txt";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);
    ClearError();
    ExecuteCommandText("WFCREATE U 40", false);
    ClearError();
    ExecuteCommandText(ReadCommand(data[0], path).c_str(), false);
    ClearError();
    ExecuteCommandText("WFCLOSE", false);
    ClearError();
    std::remove(path.c_str());
    return 0;
}
