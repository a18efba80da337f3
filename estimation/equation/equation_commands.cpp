// The estimation commands.
#include "estimation/equation/equation_commands.h"

#include <cstdio>
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "estimation/equation/equation.h"
#include "estimation/equation/output_table.h"
#include "output/commands/output_commands.h"
#include "workfile/pages/workfile.h"

namespace {

// The estimation output goes to the redirected file when one is active,
// else to standard output as text.
void PrintOutput(const Equation& eq) {
    int row = 0;
    std::unique_ptr<Table> table(MakeOutputTable(eq, nullptr, row));
    if (!table) return;
    // Stops when the redirected file took the table, so it is not printed twice, and also when an
    // error is pending.
    if (WriteRedirectedTable(*table) || ErrorPending()) return;
    std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
    if (!text) return;
    std::string out = text->Text();
    // Each pass erases the first carriage return left, so "a\r\nb" goes out as "a\nb".
    for (size_t at = out.find('\r'); at != std::string::npos; at = out.find('\r')) out.erase(at, 1);
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

// The holder is allocated once and not deleted, so no destructor runs on the last equation at
// program exit. Returning a reference lets the command replace the content.
std::unique_ptr<Equation>& Untitled() {
    static std::unique_ptr<Equation>* holder = new std::unique_ptr<Equation>;
    return *holder;
}

// Strips blanks only, not tabs; a text of blanks alone becomes empty.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The pointer is borrowed: null before the first successful estimation, and dangling once a later
// one replaces the equation.
Equation* LastUntitledEquation() { return Untitled().get(); }

void EstimateEquationCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    if (!ActivePageOf(GetCurrentWorkfile())) {
        SetError(kErrorNoWorkfile);
        return;
    }
    EquationOptions options;
    for (int i = 0; i < CommandProcessor::kMaxOptions && i < kEquationOptionCount; ++i)
        options.items[i] = processor.options[i].c_str();
    const int fine = ParseMethodKeyword(processor.keyword.c_str(), options);
    std::string text = processor.arguments.c_str();
    std::string instruments;
    // The spaced form is searched first, so "Y C @TREND @ Z" splits at the lone @ and not at the
    // one in @TREND. A bare @ serves only when no spaced one exists.
    const size_t at = text.find(" @ ") != std::string::npos ? text.find(" @ ") : text.find('@');
    const bool withInstruments = at != std::string::npos && text.find("@EXPAND") == std::string::npos;
    if (withInstruments) {
        // Skips three characters for " @ " and one for a bare "@". This must come before the next
        // line cuts the text.
        instruments = Trimmed(text.substr(at + (text[at] == ' ' ? 3 : 1)));
        text = text.substr(0, at);
    }
    text = Trimmed(text);
    if (text.empty() || text == "?") {
        SetError(kErrorIncompleteSpecification);
        return;
    }
    // The unknown keyword is reported only here, so an empty specification takes precedence over
    // it.
    if (fine == 0) {
        SetErrorWithChars(kErrorNotSupported, processor.keyword.c_str(), "");
        return;
    }
    auto equation = std::make_unique<Equation>();
    equation->SetSpecAndEstimate(fine, text, &options, withInstruments ? &instruments : nullptr, nullptr);
    if (ErrorPending()) return;
    PrintOutput(*equation);
    // Reached only without an error after estimation; a failed command leaves the previous
    // untitled equation in place.
    Untitled() = std::move(equation);
}
