// The SYSTEM declaration: SYSTEM NAME makes an empty system (or finds the
// one of the name); SYSTEM NAME.METHOD(options) estimates it and prints
// its output.
#include "estimation/system/system_commands.h"

#include <memory>
#include <string>

#include "command/command_processor.h"
#include "command/commands/declaration_commands.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "output/commands/view_commands.h"
#include "estimation/system/system.h"
#include "output/table/table.h"

namespace {

// Without a name a new system is made; with one, an existing system is reused, and an object of
// another type under that name is an error. Estimation comes before storing, so a new system whose
// estimation fails never enters the workfile.
void DeclareSystem(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const std::string name = processor.objectName.c_str();
    const std::string method = processor.sourceName.c_str();
    System* existing = nullptr;
    if (!name.empty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            existing = dynamic_cast<System*>(found);
            if (!existing) {
                SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
                return;
            }
        }
    }
    // Owns a new system until it is stored, so the early returns below free it. It stays empty
    // when an existing system is used.
    std::unique_ptr<System> made;
    if (!existing) made = std::make_unique<System>(1, nullptr);
    System& system = existing ? *existing : *made;
    if (!method.empty()) {
        const int code = system.ViewCodeFromWord(method.c_str());
        if (ErrorPending()) return;
        // Codes 200 to 208 are the estimation methods 0 to 8, hence the subtraction below; other
        // words are refused.
        if (code < 200 || code > 208) {
            SetErrorWithChars(kErrorNotSupported, method.c_str(), "");
            return;
        }
        OptionList options;
        for (int i = 0; i < CommandProcessor::kMaxOptions; ++i)
            if (!processor.options[i].IsEmpty()) options.Add(processor.options[i].c_str());
        system.EstimateByProc(code - 200, &options);
        if (ErrorPending()) return;
    }
    if (made) {
        // Ownership leaves made here, while the reference system is still used below. The failure
        // return therefore has to come before that use.
        nobject* stored = FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false);
        if (!stored || ErrorPending()) return;
    }
    processor.target = &system;
    // A plain declaration prints nothing, even when it finds a system that already has estimates.
    if (!method.empty() && system.IsEstimated()) ShowCommandOutput(system, system.MakeOutputTable());
}

}  // namespace

void RegisterSystemDeclaration() { RegisterDeclaration(kDeclarationSystem, &DeclareSystem); }
