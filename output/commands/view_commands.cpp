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

#include "command/command_output_access.h"
#include "command/command_processor.h"
#include "command/commands/object_routing.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_services.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "output/commands/output_commands.h"
#include "output/commands/show_dialog_records.h"
#include "output/filters/pdf_writer.h"
#include "output/output_front_end_access.h"
#include "output/spool/print_manager.h"
#include "output/spool/spool_object.h"
#include "output/table/dense_table.h"
#include "output/table/label_table.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

int orientationOverride = 0;

// Type codes of the objects whose frozen form is their specification text:
// models, systems, state-space and likelihood objects.
bool FreezesAsText(int typeCode) {
    return typeCode == kTypeModel || typeCode == kTypeSystem || typeCode == kTypeSspace || typeCode == kTypeLogl;
}

}  // namespace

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
    // A view that stays tied to its object (a series' graph, which would
    // rebuild itself from the series and refuses text and lines) is frozen
    // as its own copy, which belongs to nothing.
    if (!dynamic_cast<Table*>(view))
        if (viewObject* copy = view->MakeFrozenCopy()) {
            delete view;
            return copy;
        }
    return view;
}


namespace {

bool ProgramRuns(const CommandProcessor& processor) { return processor.programRunning || IsProgramRunning(); }

// The window kit takes what SHOW (or an unnamed FREEZE) hands it: the view,
// and the object when it was made for the command.
void ShowResult(ObjectCommandResult& result) {
    if (!ErrorPending() && result.object && GetOutputFrontEndAccess().ShowObjectView) {
        // The window kit takes the view either way; the objects made for
        // the command go with the window, or stay ours to dispose of when no
        // window could be opened.
        const int shown = GetOutputFrontEndAccess().ShowObjectView(result.object, result.view);
        result.view = nullptr;
        if (shown) result.GiveToWindow();
    }
    DisposeViewResult(result);
    RepaintStaleObjectWindows();
}

// The table goes to OUTPUT's file when one is active, and is deleted; it is
// kept for the caller otherwise.
bool TakenByRedirection(std::unique_ptr<Table>& table) {
    if (!WriteRedirectedTable(*table) && !ErrorPending()) return false;
    table.reset();
    return true;
}

bool ShowToFrontEnd(nobject& object, std::unique_ptr<Table> table) {
    const OutputFrontEndAccess& frontEnd = GetOutputFrontEndAccess();
    if (!frontEnd.ShowCommandOutput) return false;
    return frontEnd.ShowCommandOutput(&object, table.release()) != 0;
}

}  // namespace

bool ShowCommandOutput(nobject& object, Table* table) {
    std::unique_ptr<Table> taken(table);
    if (!taken || ErrorPending() || TakenByRedirection(taken)) return false;
    return ShowToFrontEnd(object, std::move(taken));
}

viewObject* ProcedureOutput(nobject& object, Table* table) {
    std::unique_ptr<Table> taken(table);
    if (!taken || ErrorPending() || TakenByRedirection(taken)) return nullptr;
    if (ObjectHasWindow(&object)) return taken.release();
    ShowToFrontEnd(object, std::move(taken));
    return nullptr;
}

namespace {

// A printed view goes into the spool object OUTPUT(S) names, made in the
// page when there is none: a frozen copy appended under the object's name.
void AppendToRedirectedSpool(nobject* object, viewObject* view, const std::string& spoolName) {
    if (spoolName.empty()) {
        SetError(kErrorNoSpoolName);
        return;
    }
    const std::string name = UpperAscii(spoolName);
    nobject* found = FindPageObject(name.c_str(), 0);
    auto* spool = dynamic_cast<SpoolViewObject*>(found);
    if (found && !spool) {
        SetError(kErrorNotASpool);
        return;
    }
    viewObject* copy = nullptr;
    if (auto* table = dynamic_cast<Table*>(view); table && !table->IsStoredTable())
        copy = DenseSheet::ConstructFrozenCopy(*table);
    else
        copy = view->MakeFrozenCopy();
    if (!copy) {
        if (!ErrorPending()) SetErrorWithChars(kErrorNotAvailableYet, "FREEZE of this view", nullptr);
        return;
    }
    copy->SetNameText(object && object->HasName() ? object->GetNameChars() : "");
    if (!spool) {
        spool = SpoolViewObject::ConstructFromObject(name.c_str(), true);
        if (!spool) {
            delete copy;
            return;
        }
    }
    spool->InsertMember(copy, -1, -1, true, true, nullptr);
    spool->MarkModified();
}

// Where printed views go: the redirected output when OUTPUT chose a file or
// frozen objects, else a PDF file named after the object in the working
// directory (there is no printer), replacing an older print.
void PrintViewOf(nobject* object, viewObject* view) {
    const OutputRedirection& redirection = GetOutputRedirection();
    if (redirection.active && redirection.kind == kRedirectSpool) {
        AppendToRedirectedSpool(object, view, redirection.spoolName);
        return;
    }
    if (view->OutputView(-1, -1, -1, -1) || ErrorPending()) return;
    const OutputFrontEndAccess& printers = GetOutputFrontEndAccess();
    if (printers.PrintView && printers.PrintView(object, view, orientationOverride)) return;
    std::string name = object && object->HasName() ? object->GetNameChars() : "untitled";
    vstring path((LowerAscii(name) + ".pdf").c_str());
    path.QualifyPath();
    const bool landscape = orientationOverride < 0;
    if (auto* text = dynamic_cast<TextObject*>(view)) {
        PdfPageSetup setup;
        setup.landscape = landscape;
        WritePdfTextFile(path.c_str(), SplitTextLines(text->Text()), setup, name);
    } else {
        view->Print(path.c_str(), landscape ? 1 : 0);
    }
    if (!ErrorPending() && (dynamic_cast<TextObject*>(view) || dynamic_cast<Table*>(view)))
        ShowStatusText((std::string("Printed to ") + path.c_str()).c_str());
}

// Results of object commands are printed as well while an RTF file takes
// the output with the print option, outside programs.
int RedirectionPrintsResults() {
    const OutputRedirection& redirection = GetOutputRedirection();
    return redirection.active && redirection.kind == kRedirectRtf && redirection.printOption &&
           !ProgramRuns(TheCommandProcessor());
}

// The print settings that views consult: the redirection of OUTPUT.
void GetPrintOutputSettings(PrintOutputSettings& settings) {
    const OutputRedirection& redirection = GetOutputRedirection();
    settings.toPrinter = !redirection.active;
    settings.destination = redirection.kind;
    settings.freezeName = redirection.frozenName.c_str();
    settings.textFileName = redirection.textFile.c_str();
    settings.rtfFileName = redirection.rtfFile.c_str();
    settings.spoolName = redirection.spoolName.c_str();
}

// A printed table or text goes into the redirected file; other views print.
int WriteViewToFile(viewObject* view, int, const char*) {
    if (auto* spool = dynamic_cast<SpoolViewObject*>(view)) return WriteRedirectedSpool(*spool) || ErrorPending();
    if (auto* table = dynamic_cast<Table*>(view)) return WriteRedirectedTable(*table) || ErrorPending();
    if (auto* text = dynamic_cast<TextObject*>(view)) {
        WriteRedirectedLines(SplitTextLines(text->Text()));
        return 1;
    }
    return 0;
}

// The label view: the object's description table, whose cells are read
// from its name and label at each access.
viewObject* MakeLabelView(nobject* object) { return object ? new LabelTable(object) : nullptr; }

}  // namespace

namespace {

int ShowProcedureView(nobject* object, viewObject* view) {
    const OutputFrontEndAccess& frontEnd = GetOutputFrontEndAccess();
    if (ErrorPending() || !frontEnd.ShowProcedureView) {
        delete view;
        return 0;
    }
    return frontEnd.ShowProcedureView(object, view);
}

}  // namespace

void FillFreezeAndPrintSteps(CommandOutputAccess& access) {
    access.MakeFrozenObject = MakeFrozenObject;
    access.PrintView = PrintViewOf;
    access.RedirectionPrintsResults = RedirectionPrintsResults;
    access.ShowProcedureView = ShowProcedureView;
}

void RegisterViewCommandRoutes() {
    ViewServicesAccess services;
    services.GetPrintOutputSettings = GetPrintOutputSettings;
    services.WriteViewToFile = WriteViewToFile;
    services.MakeLabelView = MakeLabelView;
    services.PrintText = PrintTextObject;
    RegisterViewServicesAccess(services);
}

namespace {

// SHOW of one word that names no object of the page but an open workfile,
// or a page of the current one: that workfile's window, on that page.
// False when the word names no such thing.
bool ShowWorkfileNamed(const CommandProcessor& processor) {
    const std::string word = TrimmedBlanks(processor.typedArguments.c_str(), kSpacesAndTabs);
    if (word.empty() || word.find_first_of(" \t(") != std::string::npos) return false;
    workfile* active = ActivePageOf(GetCurrentWorkfile());
    if (active && active->FindObject(word.c_str(), 0, false)) return false;
    ClearError();
    workbook* book = LookupWorkbook(word.c_str());
    workfile* page = nullptr;
    if (!book) {
        book = GetCurrentWorkbook();
        page = book ? book->FindPage(word.c_str()) : nullptr;
        ClearError();
        if (!page) return false;
    }
    const OutputFrontEndAccess& frontEnd = GetOutputFrontEndAccess();
    if (frontEnd.ShowWorkfileWindow) frontEnd.ShowWorkfileWindow(book, page);
    return true;
}

}  // namespace

void ShowCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(0)) return;
    if (ShowWorkfileNamed(processor)) return;
    if (processor.typedArguments.Trimmed().IsEmpty()) {
        // A program must name the objects; a user is asked for them.
        if (ProgramRuns(processor)) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        ObjectsToShowRecord asked;
        if (RunDialog("OBJ_SHOW", asked) != kDialogOk) return;
        const std::string typed = TrimmedBlanks(asked.text, kSpacesAndTabs);
        if (typed.empty()) return;
        processor.typedArguments = vstring(typed.c_str());
        processor.arguments.AssignUpperOutsideQuotes(typed.c_str());
    }
    ObjectCommandResult result;
    ApplyObjectCommand(processor, kObjectCommandShow, &result);
    ShowResult(result);
}

void PrintCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(0)) return;
    const bool portrait = processor.HasOption("P");
    const bool landscape = processor.HasOption("L");
    orientationOverride = portrait == landscape ? 0 : (portrait ? 1 : -1);
    if (processor.typedArguments.Trimmed().IsEmpty()) {
        SetError(kErrorIncompleteInBatch);
        orientationOverride = 0;
        return;
    }
    // The orientation letters are PRINT's own, not the view's.
    processor.RemoveOption("P");
    processor.RemoveOption("L");
    ObjectCommandResult result;
    ApplyObjectCommand(processor, kObjectCommandPrint, &result);
    DisposeViewResult(result);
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
    if (processor.typedArguments.Trimmed().IsEmpty()) {
        SetError(kErrorIncompleteInBatch);
        return;
    }
    if (!name.empty() && !overwrite && FindPageObject(name.c_str(), 0)) {
        // Freezing never replaces an object unless the command asks to
        // (MODE=OVERWRITE), typed or in a program alike.
        SetErrorWithChars(kErrorExists, name.c_str(), "");
        return;
    }
    if (ErrorPending()) return;
    ObjectCommandResult result;
    ApplyObjectCommand(processor, kObjectCommandFreeze, &result);
    viewObject* frozen = result.view;
    result.view = nullptr;
    DisposeViewResult(result);
    if (ErrorPending() || !frozen) {
        delete frozen;
        return;
    }
    // The object the new one replaces goes only once the freeze has
    // worked, so that freezing an object over itself, or a freeze that
    // fails, loses nothing.
    if (!name.empty() && overwrite) {
        if (nobject* existing = FindPageObject(name.c_str(), 0)) {
            existing->CloseWindow();
            if (workfile* page = ActivePageOf(GetCurrentWorkfile())) page->RemoveObject(name.c_str(), 0, true);
        }
        if (ErrorPending()) {
            delete frozen;
            return;
        }
    }
    if (!name.empty()) {
        FinishNewObject(frozen, name.c_str(), false, false, nullptr, nullptr, false);
    } else if (GetOutputFrontEndAccess().ShowObjectView) {
        GetOutputFrontEndAccess().ShowObjectView(frozen, frozen);
    } else {
        delete frozen;
    }
    RepaintStaleObjectWindows();
}

viewObject* FreezeCommandText(const vstring& text) {
    if (ErrorPending()) return nullptr;
    CommandProcessor& processor = TheCommandProcessor();
    // The command that asks (a spool adding a result) keeps its own texts.
    const command arguments(processor.arguments), typedArguments(processor.typedArguments);
    vstring options[CommandProcessor::kMaxOptions], typedOptions[CommandProcessor::kMaxOptions];
    for (int i = 0; i < CommandProcessor::kMaxOptions; ++i) {
        options[i] = processor.options[i];
        typedOptions[i] = processor.typedOptions[i];
        processor.options[i].Clear();
        processor.typedOptions[i].Clear();
    }
    processor.typedArguments = text;
    processor.arguments = text;
    processor.arguments.MakeUpperAll();
    ObjectCommandResult result;
    ApplyObjectCommand(processor, kObjectCommandFreeze, &result);
    viewObject* frozen = result.view;
    result.view = nullptr;
    DisposeViewResult(result);
    processor.arguments = arguments;
    processor.typedArguments = typedArguments;
    for (int i = 0; i < CommandProcessor::kMaxOptions; ++i) {
        processor.options[i] = options[i];
        processor.typedOptions[i] = typedOptions[i];
    }
    if (ErrorPending()) {
        delete frozen;
        return nullptr;
    }
    if (!frozen && !ErrorPending()) SetErrorWithChars(kErrorNotAvailableYet, "FREEZE of this view", nullptr);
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
    if (GetOutputFrontEndAccess().ShowObjectView)
        GetOutputFrontEndAccess().ShowObjectView(text, text);
    else
        delete text;
}
