// The model library's registrations: the MODEL declaration (a new model, or
// the one of the name, with each further word a link line), the maker of
// models for MAKEMODEL of estimated objects and the record reader.
#include "model/model_startup.h"

#include <memory>
#include <string>

#include "command/command_processor.h"
#include "command/commands/declaration_commands.h"
#include "core/objects/current_page.h"
#include "core/objects/model_maker_access.h"
#include "core/objects/object_names.h"
#include "core/text/current_error.h"
#include "model/model.h"

namespace {

void DeclareModel(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const std::string name = processor.objectName.c_str();
    const std::string links = processor.arguments.GetRest().Trimmed().c_str();
    if (!name.empty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            auto* existing = dynamic_cast<Model*>(found);
            if (!existing) {
                SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
                return;
            }
            processor.target = existing;
            return;
        }
    }
    auto made = std::make_unique<Model>(links.empty() ? nullptr : links.c_str());
    if (ErrorPending()) return;
    Model* model = made.get();
    if (!FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false) || ErrorPending()) return;
    processor.target = model;
}

nobject* NewModelFromText(const char* text) {
    if (ErrorPending()) return nullptr;
    auto model = std::make_unique<Model>();
    if (ErrorPending()) return nullptr;
    model->SetText(text ? text : "");
    if (ErrorPending()) return nullptr;
    return model.release();
}

}  // namespace

void StartModel() {
    RegisterDeclaration(kDeclarationModel, &DeclareModel);
    RegisterModelMakerAccess(ModelMakerAccess{&NewModelFromText});
    RegisterModelRecord();
}
