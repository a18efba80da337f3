// The POOL declaration: POOL NAME [identifiers] makes a pool of the
// identifiers (upper-cased), or adds them to the existing pool of the name.
#include "estimation/pool/pool_declaration.h"

#include <memory>
#include <string>

#include "command/command_processor.h"
#include "command/commands/declaration_commands.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/pool/pool.h"

namespace {

// Turns a POOL command into a pool on the current page. A name that already belongs to a pool
// extends that pool, one held by another type of object is an error, and otherwise a new pool is
// built and stored. The pool reaches the rest of the command through processor.target, which stays
// untouched on each early error return.
void DeclarePool(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const std::string name = processor.objectName.c_str();
    if (!processor.sourceName.IsEmpty()) {
        SetErrorWithChars(kErrorSyntax, processor.sourceName.c_str(), "- POOL takes a name and identifiers");
        return;
    }
    const std::string identifiers = UpperAscii(processor.typedArguments.GetRest().Trimmed().c_str());
    Pool* existing = nullptr;
    if (!name.empty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            existing = dynamic_cast<Pool*>(found);
            if (!existing) {
                SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
                return;
            }
        }
    }
    if (existing) {
        if (!identifiers.empty()) existing->AddIdentifiers(identifiers);
        processor.target = existing;
        return;
    }
    auto made = std::make_unique<Pool>(identifiers);
    Pool* pool = made.get();
    // release() gives up ownership inside the call, so the plain pointer taken before it is what
    // is left to set the target with, and only once the object is stored without an error.
    nobject* stored = FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false);
    if (!stored || ErrorPending()) return;
    processor.target = pool;
}

}  // namespace

void RegisterPoolDeclaration() { RegisterDeclaration(kDeclarationPool, &DeclarePool); }
