// The state-space library's registrations and the SSPACE declaration.
#include "estimation/statespace/ss_startup.h"

#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/commands/declaration_commands.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/equation_commands.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/ss_record.h"
#include "estimation/statespace/state_space.h"
#include "output/table/table.h"

namespace {

// SSPACE name[.method(options) arguments]: the object of the name (made
// when there is none), then the method on it.
void DeclareStateSpace(CommandProcessor& processor) {
    // Nothing is looked up or made while an earlier error stands, or when the workfile check
    // answers nonzero.
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const std::string name = processor.objectName.c_str();
    const std::string method = processor.sourceName.c_str();
    StateSpace* existing = nullptr;
    if (!name.empty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            // The name may belong to an object of another type; dynamic_cast gives null for it,
            // and the command stops with an error instead of replacing that object.
            existing = dynamic_cast<StateSpace*>(found);
            if (!existing) {
                SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
                return;
            }
        }
    }
    std::unique_ptr<StateSpace> made;
    if (!existing) made = std::make_unique<StateSpace>();
    // ss is bound before made gives up its pointer below, so it still names the same object after
    // release() leaves made empty.
    StateSpace& ss = existing ? *existing : *made;
    if (made) {
        nobject* stored = FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false);
        if (!stored || ErrorPending()) return;
    }
    processor.target = &ss;
    // A bare declaration such as SSPACE SS1 ends here, with the object left as the command's
    // target.
    if (method.empty()) return;
    int code = ss.ViewCodeFromWord(method.c_str());
    if (code < 0) {
        SetErrorWithChars(kErrorNotAMember, method.c_str(), ss.GetNameChars());
        return;
    }
    OptionList options;
    for (int i = 0; i < CommandProcessor::kMaxOptions; ++i)
        if (!processor.options[i].IsEmpty()) options.Add(processor.options[i].c_str());
    vstring arguments(processor.typedArguments.GetRest().Trimmed());
    // RunProc may overwrite the code it is given, so it gets the address of a local variable.
    ss.RunProc(&code, options, arguments);
}

}  // namespace

// DeclareStateSpace is local to this source, so this registration is the one way a command reaches
// it.
void StartStateSpace() {
    RegisterDeclaration(kDeclarationSspace, &DeclareStateSpace);
    RegisterStateSpaceRecords();
    RegisterLoglObjects();
}
