// The estimation commands.
#include "estimation/equation/core/equation_commands.h"

#include <memory>
#include <string>

#include "command/command_processor.h"
#include "command/commands/declaration_commands.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_registry.h"
#include "output/commands/view_commands.h"
#include "workfile/pages/workfile.h"

bool ShowEquationOutput(Equation& equation) {
    // The equation just estimated is the one the commands typed without an
    // equation's name (FORECAST, TEST, WALD ...) apply to.
    if (workfile* page = ActivePageOf(GetCurrentWorkfile())) page->SetDefaultEquation(&equation);
    return ShowCommandOutput(equation, MakeEquationOutput(equation));
}

namespace {

// The untitled equation of the last estimation command whose output no
// window took (a terminal or a batch run shows none): it lives until the
// next one replaces it, so that it stays the page's current equation.
std::unique_ptr<Equation>& Untitled() {
    static std::unique_ptr<Equation>* holder = new std::unique_ptr<Equation>;
    return *holder;
}

// The output of an untitled equation just estimated; the window that shows
// it takes it, else it is kept as the last one.
void ShowUntitledOutput(std::unique_ptr<Equation> equation) {
    if (ShowEquationOutput(*equation)) (void)equation.release();
    else Untitled() = std::move(equation);
}

// The specification and instrument texts of an estimation command's
// arguments ("Y C X @ Z W"): false with error 37 when no specification is
// left.
bool SplitSpecification(const std::string& arguments, std::string& specification, std::string& instruments,
                        bool& withInstruments, int fine) {
    std::string text = arguments;
    // A stepwise search text keeps its "@": the search regressors follow it.
    if (fine == kMethodStepwise) {
        withInstruments = false;
        specification = TrimmedBlanks(text);
        if (specification.empty() || specification == "?") {
            SetError(kErrorIncompleteSpecification);
            return false;
        }
        return true;
    }
    // The instruments follow an "@" standing alone; an "@" that starts a
    // word belongs to it (@SQRT(X), @EXPAND(G)).
    size_t at = std::string::npos;
    for (size_t i = 0; i < text.size() && at == std::string::npos; ++i)
        if (text[i] == '@' && (i == 0 || text[i - 1] == ' ') && (i + 1 == text.size() || text[i + 1] == ' ')) at = i;
    withInstruments = at != std::string::npos;
    if (withInstruments) {
        instruments = TrimmedBlanks(text.substr(at + 1));
        text = text.substr(0, at);
    }
    specification = TrimmedBlanks(text);
    if (specification.empty() || specification == "?") {
        SetError(kErrorIncompleteSpecification);
        return false;
    }
    return true;
}

EquationOptions OptionsOf(const CommandProcessor& processor) {
    EquationOptions options;
    for (int i = 0; i < CommandProcessor::kMaxOptions && i < kEquationOptionCount; ++i)
        options.items[i] = processor.options[i].c_str();
    return options;
}

// The fine method code of a method word; error 461 naming it when the word
// is no estimation method.
int MethodOf(const char* word, const EquationOptions& options) {
    const int fine = ParseMethodKeyword(word, options);
    if (fine == 0) SetErrorWithChars(kErrorNotSupported, word, "");
    return fine;
}

// EQUATION NAME.METHOD(options) specification: the equation of the name
// (made when missing, refused when the name holds another type) is
// estimated, or left empty without a method. Re-estimating an existing
// equation keeps its previous results when the new estimation fails.
void DeclareEquation(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const std::string name = processor.objectName.c_str();
    const std::string method = processor.sourceName.c_str();
    Equation* existing = nullptr;
    if (!name.empty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            existing = dynamic_cast<Equation*>(found);
            if (!existing) {
                SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
                return;
            }
        }
    }
    std::unique_ptr<Equation> made;
    if (!existing) made = std::make_unique<Equation>();
    Equation& equation = existing ? *existing : *made;
    if (!method.empty()) {
        const EquationOptions options = OptionsOf(processor);
        const int fine = MethodOf(method.c_str(), options);
        if (fine == 0) return;
        if (TrimmedBlanks(processor.arguments.c_str()).empty()) {
            // A method without its specification asks for it in the
            // estimation dialog, over what an existing equation holds; a
            // program cannot answer one.
            if (!CanShowDialog()) {
                SetError(kErrorIncompleteInBatch);
                return;
            }
            if (made) made->SetSpecification(fine, "", &options, nullptr, nullptr);
            if (!equation.EstimateInteractive() || ErrorPending()) return;
        } else {
            std::string specification, instruments;
            bool withInstruments = false;
            if (!SplitSpecification(processor.arguments.c_str(), specification, instruments, withInstruments, fine))
                return;
            equation.EstimateByProc(fine, specification, &options, withInstruments ? &instruments : nullptr, nullptr);
            if (ErrorPending()) return;
        }
    }
    if (made) {
        nobject* stored = FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false);
        if (!stored || ErrorPending()) return;
    }
    processor.target = &equation;
    if (!method.empty()) ShowEquationOutput(equation);
}

}  // namespace

void EstimateEquationCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    if (!ActivePageOf(GetCurrentWorkfile())) {
        SetError(kErrorNoWorkfile);
        return;
    }
    const EquationOptions options = OptionsOf(processor);
    std::string text, instruments;
    bool withInstruments = false;
    const int fine = MethodOf(processor.keyword.c_str(), options);
    if (fine == 0) return;
    // A method typed alone asks for its specification in the estimation
    // dialog; a program cannot answer one.
    if (TrimmedBlanks(processor.arguments.c_str()).empty()) {
        if (!CanShowDialog()) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        auto equation = std::make_unique<Equation>();
        equation->SetSpecification(fine, "", &options, nullptr, nullptr);
        if (!equation->EstimateInteractive() || ErrorPending()) return;
        ShowUntitledOutput(std::move(equation));
        return;
    }
    if (!SplitSpecification(processor.arguments.c_str(), text, instruments, withInstruments, fine)) return;
    auto equation = std::make_unique<Equation>();
    equation->EstimateByProc(fine, text, &options, withInstruments ? &instruments : nullptr, nullptr);
    if (ErrorPending()) return;
    ShowUntitledOutput(std::move(equation));
}

void RegisterEquationDeclaration() { RegisterDeclaration(kDeclarationEquation, &DeclareEquation); }
