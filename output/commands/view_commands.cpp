// SHOW, PRINT, FREEZE and EDIT: the commands that send an object's view to
// a window, to paper (a PDF file, since there is no printer), into a stored
// object of its own, or open a text file in a window.
#include "output/commands/view_commands.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/commands/output_window_access.h"
#include "output/filters/pdf_writer.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

OutputWindowAccess registeredWindows;
int orientationOverride = 0;

// Type codes of the objects whose frozen form is their specification text:
// models, systems, state-space and likelihood objects.
bool FreezesAsText(int typeCode) { return typeCode == 8 || typeCode == 9 || typeCode == 13 || typeCode == 14; }

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// name, name.word, name.word(options), each followed by the rest of the
// text; false when the text names no object.
struct ObjectCommandText {
    std::string name;
    std::string word;
    OptionList options;
    std::string rest;
};

bool SplitObjectCommand(const std::string& typed, ObjectCommandText* out) {
    const std::string text = Trim(typed);
    size_t i = 0;
    while (i < text.size() && text[i] != '.' && text[i] != ' ' && text[i] != '\t' && text[i] != '(') ++i;
    out->name = text.substr(0, i);
    if (i < text.size() && text[i] == '.') {
        const size_t start = ++i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '(') ++i;
        out->word = text.substr(start, i - start);
        if (i < text.size() && text[i] == '(') {
            const size_t close = text.find(')', i);
            const std::string inside = text.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            size_t from = 0;
            while (from <= inside.size()) {
                const size_t comma = inside.find(',', from);
                const std::string item = Trim(inside.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
                if (!item.empty()) out->options.Add(item.c_str());
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            i = close == std::string::npos ? text.size() : close + 1;
        }
    }
    out->rest = Trim(text.substr(i));
    return !out->name.empty();
}

// The object of the command's text in the current page; error 6 naming it
// when it is not there.
nobject* FindNamedObject(const ObjectCommandText& parts) {
    nobject* object = FindPageObject(parts.name.c_str(), 0);
    if (!object) SetErrorWithChars(kErrorNotDefined, parts.name.c_str(), "");
    return object;
}

// The view that the word after the dot asks for (the default view without
// one); null after an error or for a procedure, which has run.
viewObject* MakeRequestedView(nobject* object, const ObjectCommandText& parts) {
    return object->RunCommand(parts.word.c_str(), parts.options, vstring(parts.rest.c_str()));
}

void ReleaseView(nobject* object, viewObject* view) {
    if (view && view != object) delete view;
}

void RepaintStaleWindows() {
    if (GetObjectWindowAccess().RepaintStaleWindows) GetObjectWindowAccess().RepaintStaleWindows();
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void RegisterOutputWindowAccess(const OutputWindowAccess& access) { registeredWindows = access; }
const OutputWindowAccess& GetOutputWindowAccess() { return registeredWindows; }

int PrintOrientationOverride() { return orientationOverride; }

viewObject* MakeFrozenObject(nobject* object, viewObject* view) {
    if (!view) return nullptr;
    if (object && view == object) {
        if (FreezesAsText(object->GetTypeCode())) {
            std::unique_ptr<vstring> specification(object->GetSpecificationText());
            auto* text = new TextObject;
            text->SetText(specification ? specification->c_str() : "");
            return text;
        }
        viewObject* copy = view->MakeFrozenCopy();
        if (!copy && !ErrorPending()) SetErrorWithChars(kErrorNotAvailableYet, "FREEZE of this view", nullptr);
        return copy;
    }
    // A table made for the view becomes a stored table; any other view made
    // for the command is itself the frozen object.
    if (auto* table = dynamic_cast<Table*>(view); table && !table->IsStoredTable()) {
        DenseSheet* copy = DenseSheet::ConstructFrozenCopy(*table);
        delete view;
        return copy;
    }
    return view;
}


void ShowCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(0)) return;
    std::string typed = Trim(processor.typedArguments.c_str());
    if (typed.empty()) {
        // A program must name the objects; a user is asked for them.
        if (processor.programRunning || IsProgramRunning()) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        if (!registeredWindows.AskObjectsToShow || !registeredWindows.AskObjectsToShow(&typed)) return;
        typed = Trim(typed);
        if (typed.empty()) return;
    }
    ObjectCommandText parts;
    if (!SplitObjectCommand(typed, &parts)) return;
    if (parts.word.empty() && !parts.rest.empty()) {
        SetErrorWithChars(kErrorNotAvailableYet, "SHOW of a list of objects", nullptr);
        return;
    }
    nobject* object = FindNamedObject(parts);
    if (!object) return;
    viewObject* view = nullptr;
    if (!parts.word.empty()) {
        view = MakeRequestedView(object, parts);
        if (ErrorPending() || !view) {
            ReleaseView(object, view);
            return;
        }
    }
    if (registeredWindows.ShowObjectView)
        registeredWindows.ShowObjectView(object, view);
    else
        ReleaseView(object, view);
    RepaintStaleWindows();
}

void PrintCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(0)) return;
    const bool portrait = processor.HasOption("P");
    const bool landscape = processor.HasOption("L");
    orientationOverride = portrait == landscape ? 0 : (portrait ? 1 : -1);
    ObjectCommandText parts;
    if (!SplitObjectCommand(processor.typedArguments.c_str(), &parts)) {
        SetError(kErrorIncompleteInBatch);
        orientationOverride = 0;
        return;
    }
    nobject* object = FindNamedObject(parts);
    viewObject* view = object ? MakeRequestedView(object, parts) : nullptr;
    if (view && !ErrorPending()) {
        // Without a printer the pages go to a PDF file named after the
        // object in the working directory, replacing an older print.
        vstring path((Lower(parts.name) + ".pdf").c_str());
        path.QualifyPath();
        const bool landscape = orientationOverride < 0;
        if (auto* text = dynamic_cast<TextObject*>(view)) {
            PdfPageSetup setup;
            setup.landscape = landscape;
            WritePdfTextFile(path.c_str(), SplitTextLines(text->Text()), setup, parts.name);
        } else {
            view->Print(path.c_str(), landscape ? 1 : 0);
        }
        if (!ErrorPending() && (dynamic_cast<TextObject*>(view) || dynamic_cast<Table*>(view)))
            ShowStatusText((std::string("Printed to ") + path.c_str()).c_str());
    }
    ReleaseView(object, view);
    orientationOverride = 0;
}

void FreezeCommand(CommandProcessor& processor) {
    bool overwrite = false;
    std::string name;
    for (int i = 0; i < CommandProcessor::kMaxOptions && !processor.options[i].IsEmpty(); ++i) {
        const vstring& option = processor.options[i];
        if (option.LeftOfEquals().Trimmed().EqualsChars("MODE")) {
            vstring mode(option.RightOfEquals().Trimmed());
            if (!mode.EqualsChars("OVERWRITE") && !mode.EqualsChars("O")) {
                SetErrorWithChars(kErrorInvalidFreezeMode, "", option.c_str());
                return;
            }
            overwrite = true;
        } else {
            name = processor.options[i].c_str();
        }
    }
    if (CheckWorkfileAvailable(0)) return;
    ObjectCommandText parts;
    if (!SplitObjectCommand(processor.typedArguments.c_str(), &parts)) {
        SetError(kErrorIncompleteInBatch);
        return;
    }
    nobject* object = FindNamedObject(parts);
    if (!object) return;
    if (!name.empty()) {
        if (nobject* existing = FindPageObject(name.c_str(), 0)) {
            if (overwrite && existing != object) {
                existing->CloseWindow();
                if (workfile* page = ActivePageOf(GetCurrentWorkfile())) page->RemoveObject(name.c_str(), 0, true);
            } else if (!overwrite && (processor.programRunning || IsProgramRunning())) {
                // A program never replaces an object by freezing over it
                // unless it asks to.
                SetErrorWithChars(kErrorExists, name.c_str(), "");
                return;
            }
        }
        if (ErrorPending()) return;
    }
    viewObject* view = MakeRequestedView(object, parts);
    if (ErrorPending() || !view) {
        ReleaseView(object, view);
        return;
    }
    viewObject* frozen = MakeFrozenObject(object, view);
    if (ErrorPending() || !frozen) {
        if (frozen != object) delete frozen;
        return;
    }
    if (!name.empty()) {
        FinishNewObject(frozen, name.c_str(), false, false, nullptr, nullptr, false);
    } else if (registeredWindows.ShowObjectView) {
        registeredWindows.ShowObjectView(frozen, frozen);
    } else {
        delete frozen;
    }
    RepaintStaleWindows();
}

viewObject* FreezeCommandText(const vstring& text) {
    if (ErrorPending()) return nullptr;
    ObjectCommandText parts;
    if (!SplitObjectCommand(text.c_str(), &parts)) {
        SetError(kErrorIncompleteInBatch);
        return nullptr;
    }
    nobject* object = FindNamedObject(parts);
    if (!object) return nullptr;
    viewObject* view = MakeRequestedView(object, parts);
    if (ErrorPending() || !view) {
        ReleaseView(object, view);
        return nullptr;
    }
    viewObject* frozen = MakeFrozenObject(object, view);
    if (ErrorPending()) {
        if (frozen != object) delete frozen;
        return nullptr;
    }
    return frozen;
}

void EditCommand(CommandProcessor& processor) {
    vstring name(processor.typedArguments.Word(0));
    name.Unquote();
    auto* text = new TextObject;
    if (!name.IsEmpty()) {
        vstring path(name);
        path.QualifyPath();
        std::ifstream in(path.c_str(), std::ios::binary);
        if (in) {
            const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            text->SetText(contents.c_str());
            name = path;
        }
    }
    // A file that cannot be read opens an empty window under its name.
    ClearError();
    text->SetDisplayName(name.c_str());
    if (registeredWindows.ShowObjectView)
        registeredWindows.ShowObjectView(text, text);
    else
        delete text;
}
