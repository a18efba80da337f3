// libFuzzer target of the program reader and the statement parser: every
// input is the text of a program (or, when it begins like one, an encrypted
// program file). The text is split into lines, pre-scanned and linked as a
// program is before it runs (statements split at colons, flow words matched,
// subroutines and labels found), and then every line is scanned and parsed
// as a statement line. Nothing runs. Whatever the text, each step must end
// with a result or an error, never read or write outside its buffers, hang
// or take memory beyond what the text's length allows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "command/program/encrypted_program.h"
#include "command/program/program_executor.h"
#include "command/program/statement_context.h"
#include "command/program_lines.h"
#include "core/text/current_error.h"
#include "fuzz/fuzz_startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartCommandLayersQuietly();
        return true;
    }();
    (void)started;
    ClearError();
    std::string text(reinterpret_cast<const char*>(data), size);
    if (IsEncryptedProgramFile(text)) {
        std::string decoded;
        if (!DecodeEncryptedProgram(text, &decoded)) {
            ClearError();
            return 0;
        }
        text.swap(decoded);
    }
    {
        ProgramExecutor executor("FUZZ");
        ProgramLineReader reader = ProgramLineReader::OverText(text);
        if (executor.PreScan(reader)) executor.FinishLinks();
        ClearError();
    }
    StatementContext statements(257);
    ProgramLineReader lines = ProgramLineReader::OverText(text);
    std::string line;
    while (lines.NextLine(&line)) {
        ParseTree tree = statements.ParseLine(vstring(line.c_str()));
        ClearError();
    }
    ClearError();
    return 0;
}
