// The object declaration command: NEW and the type keywords (SERIES,
// ALPHA, SAMPLE, ...), and the declarations of matrices, vectors,
// coefficient vectors and scalars that NEW carries for the statements.
#include "command/commands/declaration_commands.h"
#include "command/commands/object_routing.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command/command_output_access.h"
#include "command/command_processor.h"
#include "command/commands/command_dialog_records.h"
#include "command/commands/sample_commands.h"
#include "command/eval/statement_evaluator.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"

namespace {

// The declarable types in the order in which a type word is matched
// against their display names.
enum DeclaredType {
    kDeclareNone = -1,
    kDeclareEquation = 0,
    kDeclareFactor,
    kDeclareGraph,
    kDeclareGroup,
    kDeclareLogL,
    kDeclareMatrix,
    kDeclareModel,
    kDeclarePool,
    kDeclareSample,
    kDeclareSeries,
    kDeclareLink,
    kDeclareAlpha,
    kDeclareSpool,
    kDeclareStateSpace,
    kDeclareSystem,
    kDeclareTable,
    kDeclareText,
    kDeclareValMap,
    kDeclareVar,
    kDeclareWorkfile,
    kDeclareProgram,
    kDeclareScalar,
    kDeclaredTypeCount
};

constexpr const char* kDisplayNames[kDeclaredTypeCount] = {
    "Equation", "Factor",  "Graph", "Group",       "LogL",  "Matrix-Vector-Coef", "Model", "Pool",
    "Sample",   "Series",  "Series Link", "Series Alpha", "Spool", "SSpace", "System", "Table",
    "Text",     "ValMap",  "VAR",   "Workfile",    "Program", "SCALAR"};

// The types whose objects the libraries above this layer make, with the
// declaration code each library registers its handler under. A type in
// neither this table nor the command's own cases is refused as not
// available yet.
struct UpperDeclaration {
    DeclaredType type;
    DeclarationCode code;
};
constexpr UpperDeclaration kUpperDeclarations[] = {
    {kDeclareEquation, kDeclarationEquation}, {kDeclareFactor, kDeclarationFactor},
    {kDeclareLogL, kDeclarationLogl},         {kDeclareModel, kDeclarationModel},
    {kDeclarePool, kDeclarationPool},         {kDeclareSpool, kDeclarationSpool},
    {kDeclareStateSpace, kDeclarationSspace}, {kDeclareSystem, kDeclarationSystem},
    {kDeclareVar, kDeclarationVar},
};
constexpr int kUpperDeclarationCount = sizeof kUpperDeclarations / sizeof kUpperDeclarations[0];

// The registered handlers, in the rows of kUpperDeclarations; null where
// none is. Plain pointers, so the table needs no constructor or destructor.
DeclarationHandler registeredDeclarations[kUpperDeclarationCount] = {};

// The row of a code in kUpperDeclarations; -1 for a code the command
// declares itself.
int UpperRowOfCode(DeclarationCode code) {
    for (int row = 0; row < kUpperDeclarationCount; ++row)
        if (kUpperDeclarations[row].code == code) return row;
    return -1;
}

// The handler registered for a type; null for a type without one.
DeclarationHandler UpperHandlerOfType(DeclaredType type) {
    for (int row = 0; row < kUpperDeclarationCount; ++row)
        if (kUpperDeclarations[row].type == type) return registeredDeclarations[row];
    return nullptr;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

DeclaredType ResolveType(const vstring& typeWord) {
    if (typeWord.IsEmpty()) return kDeclareNone;
    const char* word = typeWord.c_str();
    const size_t n = std::strlen(word);
    for (int row = 0; row < kDeclaredTypeCount; ++row) {
        vstring upper(kDisplayNames[row]);
        upper.MakeUpperAll();
        if (upper.Length() >= static_cast<int>(n) && std::strncmp(upper.c_str(), word, n) == 0)
            return static_cast<DeclaredType>(row);
    }
    if (StartsWith(word, "MATRIX") || StartsWith(word, "VECTOR") || StartsWith(word, "COEF") ||
        StartsWith(word, "SYM") || StartsWith(word, "ROWVECTOR"))
        return kDeclareMatrix;
    if (typeWord.EqualsChars("STATESPACE")) return kDeclareStateSpace;
    if (typeWord.EqualsChars("ALPHA")) return kDeclareAlpha;
    if (typeWord.EqualsChars("LINK")) return kDeclareLink;
    return kDeclareNone;
}

void DeleteFromPage(nobject* object) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page) page->TakeOut(object);
    delete object;
}

// A size typed as an option; one past the range of int reads as its end,
// which no object's size limit admits.
int ToCount(const vstring& text) { return text.ToInt(); }

// The declaration code of a matrix type word (the statement grammar's
// codes, which the statement road's constructors take).
int MatrixDeclarationCode(const vstring& typeWord) {
    if (typeWord.EqualsChars("VECTOR")) return kDeclarationVector;
    if (typeWord.EqualsChars("ROWVECTOR")) return kDeclarationRowVector;
    if (StartsWith(typeWord.c_str(), "COEF")) return kDeclarationCoef;
    if (StartsWith(typeWord.c_str(), "SYM")) return kDeclarationSym;
    return kDeclarationMatrix;
}

// MATRIX, SYM, VECTOR, ROWVECTOR and COEF: an existing object of the name
// and kind is resized in place with its elements kept, as the declaration
// statement does; a new one is made of the sizes and stored.
void DeclareMatrix(CommandProcessor& processor, const vstring& typeWord, const vstring& name) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    int rows = ToCount(processor.options[0]);
    int columns = ToCount(processor.options[1]);
    vstring objectName(name);
    if (rows == 0 && columns == 0 && !objectName.IsEmpty()) {
        vstring sizes[2];
        objectName.SplitArguments(sizes, 2);
        if (ErrorPending()) return;
        rows = ToCount(sizes[0]);
        columns = ToCount(sizes[1]);
    }
    int code = MatrixDeclarationCode(typeWord);
    // A missing size asks with the matrix dialog interactively; in a
    // program it counts as 1, the dialog's least value.
    const bool sizeMissing = rows <= 0 || (processor.options[0].IsEmpty() && !processor.options[1].IsEmpty()) ||
                             (code == kDeclarationMatrix && columns <= 0);
    if (sizeMissing && CanShowDialog() && HasDialog("OBJ_NEWMATRIX")) {
        static const int kCodes[4] = {kDeclarationMatrix, kDeclarationSym, kDeclarationVector, kDeclarationCoef};
        int kind = code == kDeclarationSym                                           ? 1
                   : (code == kDeclarationVector || code == kDeclarationRowVector) ? 2
                   : code == kDeclarationCoef                                      ? 3
                                                                                   : 0;
        MatrixSizeRecord size;
        size.kind = kind;
        size.rows = rows > 0 ? rows : 1;
        size.columns = columns > 0 ? columns : 1;
        if (RunDialog("OBJ_NEWMATRIX", size) != kDialogOk) return;
        kind = size.kind;
        if (kind < 0 || kind > 3) kind = 0;
        rows = std::max(size.rows, 1);
        columns = std::max(size.columns, 1);
        code = kCodes[kind];
    }
    if (rows <= 0) rows = 1;
    if (columns <= 0) columns = 1;
    // Vectors and square objects take one size: the row count, or the
    // larger of the two when both are given.
    const int order = std::max(rows, columns);
    if (!objectName.IsEmpty()) {
        if (CheckObjectName(objectName.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(objectName.c_str(), 0)) {
            if (!CheckDeclaredType(code, found, objectName.c_str())) return;
            auto* matrix = dynamic_cast<nvMatrix*>(found);
            if (!matrix) return;
            if (code == kDeclarationMatrix) ResizeDeclaredObject(*matrix, rows, columns);
            else ResizeDeclaredObject(*matrix, order, 1);
            if (!ErrorPending()) processor.target = found;
            return;
        }
    }
    nobject* made = code == kDeclarationMatrix ? ConstructDeclaredObject(kDeclarationMatrix, rows, columns)
                                               : ConstructDeclaredObject(code, order, 1);
    // Without a name the object is untitled and lives in its window.
    processor.target =
        FinishNewObject(made, objectName.c_str(), false, true, nullptr, nullptr, objectName.IsEmpty());
}

// TABLE: as the declaration statement does, an existing table of the name
// grows to the sizes with its cells kept; a new one is made of them.
void DeclareTable(CommandProcessor& processor, const vstring& name) {
    if (ErrorPending() || CheckWorkfileAvailable(1) || !TableStatementsAvailable()) return;
    int rows = ToCount(processor.options[0]);
    int columns = ToCount(processor.options[1]);
    if (rows <= 0) rows = 1;
    if (columns <= 0) columns = 1;
    const CommandOutputAccess& tables = GetCommandOutputAccess();
    if (!name.IsEmpty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            if (!CheckDeclaredType(kDeclarationTable, found, name.c_str())) return;
            if (tables.ResizeTable(found, rows, columns) && !ErrorPending()) processor.target = found;
            return;
        }
    }
    nobject* made = tables.MakeTable(rows, columns);
    if (!made) return;
    // Without a name the table is untitled and lives in its window.
    processor.target = FinishNewObject(made, name.c_str(), false, true, nullptr, nullptr, name.IsEmpty());
}

// SCALAR name: a scalar of value 0 under the name; nothing without one.
void DeclareScalar(CommandProcessor& processor, const vstring& name) {
    if (name.IsEmpty() || CheckWorkfileAvailable(1)) return;
    if (nobject* found = FindPageObject(name.c_str(), 0)) {
        if (CheckDeclaredType(kDeclarationScalar, found, name.c_str())) processor.target = found;
        return;
    }
    processor.target = FinishNewObject(ConstructDeclaredObject(kDeclarationScalar, 1, 1), name.c_str(), false, true,
                                       nullptr, nullptr, false);
}

// SERIES and ALPHA: the named series, reused when it exists with the kind,
// and then, with an assignment text, GENR on that text.
void DeclareSeries(CommandProcessor& processor, bool alpha, const vstring& splitName, const vstring& rest) {
    if (CheckWorkfileAvailable(1)) return;
    const int kind = alpha ? kTypeAlpha : kTypeSeries;
    vstring name(splitName);
    name.MakeUpperAll();
    vstring assignment(rest.Trimmed());
    if (!assignment.IsEmpty()) {
        const int at = FindAssignmentSign(assignment);
        if (at <= 1 || !name.IsEmpty()) {
            SetError(kErrorSyntax);
            return;
        }
        name.AssignFromBytes(assignment.c_str(), at - 1);
        name = name.Trimmed();
        name.MakeUpperAll();
        if (CheckObjectName(name.c_str(), alpha) != 0) {
            // A lagged or expression target: the whole text is GENR's.
            if (ErrorPending()) return;
            RunGenr(assignment);
            return;
        }
    }
    if (name.IsEmpty()) {
        // An untitled series would only live in its window.
        series* made = alpha ? new seriesAlpha(1) : new series(kSeriesStored);
        processor.target = FinishNewObject(made, "", false, true, nullptr, nullptr, true);
        return;
    }
    if (CheckObjectName(name.c_str(), true) != 0) return;
    nobject* found = FindPageObject(name.c_str(), 0);
    bool made = false;
    if (found) {
        if (found->GetTypeCode() != kind) {
            SetErrorWithText(kErrorWrongTypeExists, name, EmptyVString());
            return;
        }
    } else {
        found = alpha ? static_cast<nobject*>(new seriesAlpha(1, name.c_str(), 1, 1))
                      : new series(name.c_str(), 1, 1, kSeriesStored);
        made = true;
    }
    processor.target = found;
    if (!ErrorPending() && !assignment.IsEmpty()) {
        RunGenr(assignment);
    }
    if (ErrorPending() && made && !IsMathWarning(CurrentError().code)) {
        DeleteFromPage(found);
        processor.target = nullptr;
    }
}

// SAMPLE: a sample object under the name (or the first free of SMPL1 to
// SMPL21), copied from the page's sample and then set from the text.
void DeclareSample(CommandProcessor& processor, const vstring& name, const vstring& rest) {
    if (CheckWorkfileAvailable(1)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!name.IsEmpty()) {
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            if (found->GetTypeCode() != kTypeSample) {
                SetErrorWithText(kErrorWrongTypeExists, name, EmptyVString());
                return;
            }
            processor.target = found;
            if (!rest.Trimmed().IsEmpty()) static_cast<sample*>(found)->SetFromText(rest.Trimmed().c_str(), 1, true);
            return;
        }
    }
    auto* made = new sample(GetCurrentPage(), -1, nullptr);
    made->liveCondition = true;
    if (!name.IsEmpty()) {
        made->Rename(name.c_str(), 1, 1);
    } else {
        bool named = false;
        for (int counter = 1; counter <= 21 && !named; ++counter) {
            ClearError();
            std::string candidate = "SMPL" + std::to_string(counter);
            if (FindPageObject(candidate.c_str(), 0)) continue;
            made->Rename(candidate.c_str(), 1, 1);
            named = !ErrorPending();
        }
        if (!named && !ErrorPending()) SetErrorWithChars(kErrorExists, "SMPL21", "");
    }
    if (ErrorPending()) {
        DeleteFromPage(made);
        return;
    }
    if (page->pageSample) made->Copy(*page->pageSample);
    processor.target = made;
    if (!rest.Trimmed().IsEmpty()) made->SetFromText(rest.Trimmed().c_str(), 1, true);
}

// GROUP name items: a new group of the items, an item listed twice being
// two members; an existing group of the name gets the items as its new
// members. Without a name the group is untitled and lives in its window.
void DeclareGroup(CommandProcessor& processor, const vstring& name) {
    if (CheckWorkfileAvailable(1)) return;
    vstring items(processor.arguments.Trimmed());
    series_list* group = nullptr;
    if (!name.IsEmpty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            if (found->GetTypeCode() != kTypeGroup) {
                SetErrorWithText(kErrorWrongTypeExists, name, EmptyVString());
                return;
            }
            group = static_cast<series_list*>(found);
        }
    } else if (items.IsEmpty()) {
        // An untitled group without members: the series list dialog asks.
        if (!CanShowDialog() || !HasDialog("SeriesList")) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        ArgumentsRecord asked;
        asked.limit = 24576;
        asked.text = items;
        if (RunDialog("SeriesList", asked) != kDialogOk) return;
        items = asked.text;
    }
    if (group) {
        processor.target = group;
        if (!items.IsEmpty()) group->Redefine(items.c_str());
        return;
    }
    group = new series_list(30);
    if (!items.IsEmpty()) group->AddItems(items.c_str(), false, true, kItemExpressions, false, nullptr);
    if (ErrorPending()) {
        delete group;
        return;
    }
    processor.target = FinishNewObject(group, name.c_str(), false, true, nullptr, nullptr, true);
}

// LINK name[.LINKTO(options) source identifiers]: a link of the name is
// reused (another object of the name is error 83), else a new one is made;
// LINKTO gives it its specification, and a new link whose specification
// fails goes again. A link without a name opens in its window.
void DeclareLink(CommandProcessor& processor, const vstring& name) {
    if (CheckWorkfileAvailable(1)) return;
    seriesLink* link = nullptr;
    if (!name.IsEmpty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            if (found->GetTypeCode() != kTypeLink) {
                SetErrorWithText(kErrorWrongTypeExists, name, EmptyVString());
                return;
            }
            link = static_cast<seriesLink*>(found);
        }
    }
    const bool made = link == nullptr;
    if (made) link = new seriesLink();
    if (!processor.sourceName.IsEmpty()) {
        OptionList options;
        for (int i = 0; i < CommandProcessor::kMaxOptions; ++i)
            if (!processor.options[i].IsEmpty()) options.Add(processor.options[i].c_str());
        vstring arguments(processor.typedArguments.Trimmed());
        link->TakeReference();
        // A view word makes a view nobody shows here.
        viewObject* view = link->RunCommand(processor.sourceName.c_str(), options, arguments);
        delete view;
        link->DropReference();
        // A link whose source cannot be found is kept with its
        // specification; the command still reports why.
        if (ErrorPending() && (!made || ErrorCode() != kErrorLinkNotPerformed)) {
            if (made) delete link;
            return;
        }
    }
    if (!made) {
        processor.target = link;
        return;
    }
    SavedError unresolved;
    processor.target = FinishNewObject(link, name.c_str(), false, true, nullptr, nullptr, name.IsEmpty());
}

// VALMAP name: an empty value map under the name (an existing map of the
// name is kept as it is). Without a name the map is untitled and lives in
// its window.
void DeclareValMap(CommandProcessor& processor, const vstring& name) {
    if (CheckWorkfileAvailable(1)) return;
    if (!name.IsEmpty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            if (!dynamic_cast<ValMap*>(found)) {
                SetErrorWithText(kErrorWrongTypeExists, name, EmptyVString());
                return;
            }
            processor.target = found;
            return;
        }
    }
    processor.target = FinishNewObject(new ValMap(), name.c_str(), false, true, nullptr, nullptr, true);
}

// TEXT name: an empty text object under the name (an existing text object
// of the name is kept as it is; a program, model or other kind of text is
// another type). Without a name the text is untitled and lives in its
// window.
void DeclareText(CommandProcessor& processor, const vstring& name) {
    if (CheckWorkfileAvailable(1)) return;
    if (!name.IsEmpty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            if (found->GetTypeCode() != kTypeText) {
                SetErrorWithText(kErrorWrongTypeExists, name, EmptyVString());
                return;
            }
            processor.target = found;
            return;
        }
    }
    processor.target = FinishNewObject(new TextObject(), name.c_str(), false, true, nullptr, nullptr, true);
}

// PROGRAM [name]: a program window, for the name completed as a file path
// with ".prg" (the file read when it is there, else a new program that
// saves to it), or untitled without a name. No workfile is needed.
void DeclareProgram(CommandProcessor& processor) {
    vstring name(processor.typedArguments.Word(0));
    name.Unquote();
    std::string path;
    if (!name.IsEmpty()) {
        path = name.c_str();
        const size_t slash = path.rfind('/');
        if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += ".prg";
        vstring qualified(path.c_str());
        qualified.QualifyPath();
        path = qualified.c_str();
    }
    const auto open = GetObjectWindowAccess().OpenProgramWindow;
    if (!open) {
        SetErrorWithChars(kErrorNotAvailableYet, "PROGRAM", "(program windows)");
        return;
    }
    open(path.c_str());
}

void DeclareObject(CommandProcessor& processor) {
    if (ErrorPending()) return;
    processor.arguments.StripComment();
    processor.typedArguments.StripComment();
    processor.arguments.ResetCursor();
    processor.typedArguments.ResetCursor();
    vstring typeWord;
    if (processor.IsKeyword("NEW")) {
        typeWord = processor.arguments.NextWord();
        processor.typedArguments.NextWord();
        processor.arguments = processor.arguments.GetRest().TrimmedLeft();
        processor.typedArguments = processor.typedArguments.GetRest().TrimmedLeft();
        processor.arguments.ResetCursor();
        processor.typedArguments.ResetCursor();
    } else {
        typeWord = processor.keyword;
    }
    vstring parts[CommandProcessor::kMaxOptions];
    if (typeWord.SplitArguments(parts, CommandProcessor::kMaxOptions) && parts[0].Length() > 0)
        for (int i = 0; i < CommandProcessor::kMaxOptions; ++i) processor.options[i] = parts[i];
    if (ErrorPending()) return;
    processor.target = nullptr;
    DeclaredType type = ResolveType(typeWord);
    bool fromDialog = false;
    vstring dialogName;
    if (type == kDeclareNone) {
        if (GetCurrentWorkfile()) {
            // The new-object dialog offers every type but workfile, program
            // and scalar, starting at the one chosen last.
            static int lastType = 0;
            if (!CanShowDialog() || !HasDialog("OBJ_NEW")) {
                SetErrorWithChars(kErrorIncompleteInBatch, "", "");
                return;
            }
            NewObjectRecord asked;
            asked.typeNames.assign(kDisplayNames, kDisplayNames + kDeclareWorkfile);
            asked.type = lastType;
            asked.name.AssignFromChars("Untitled");
            if (RunDialog("OBJ_NEW", asked) != kDialogOk) return;
            int chosen = asked.type;
            dialogName = asked.name;
            if (chosen < 0 || chosen >= kDeclareWorkfile) chosen = 0;
            lastType = chosen;
            type = static_cast<DeclaredType>(chosen);
            dialogName.MakeUpperAll();
            if (dialogName.EqualsChars("UNTITLED")) dialogName.Clear();
            fromDialog = true;
        } else {
            type = kDeclareWorkfile;
        }
    }
    const bool seriesType = type == kDeclareSeries || type == kDeclareAlpha;
    if (type != kDeclareMatrix && type != kDeclareTable && type != kDeclareProgram &&
        !(seriesType && FindAssignmentSign(processor.arguments) != 0)) {
        SplitObjectCommand(processor);
        if (ErrorPending()) return;
    } else {
        processor.objectName.Clear();
    }
    if (fromDialog) processor.objectName = dialogName;
    vstring name(processor.objectName);
    switch (type) {
        case kDeclareMatrix: {
            if (fromDialog) {
                DeclareMatrix(processor, vstring("MATRIX"), name);
                break;
            }
            vstring word(processor.arguments.NextWord());
            DeclareMatrix(processor, typeWord, word);
            break;
        }
        case kDeclareTable: {
            vstring word(fromDialog ? name : vstring(processor.arguments.NextWord()));
            word.MakeUpperAll();
            DeclareTable(processor, word);
            break;
        }
        case kDeclareScalar: DeclareScalar(processor, name); break;
        case kDeclareGroup: DeclareGroup(processor, name); break;
        case kDeclareLink: DeclareLink(processor, name); break;
        case kDeclareSeries:
        case kDeclareAlpha: DeclareSeries(processor, type == kDeclareAlpha, name, processor.typedArguments); break;
        case kDeclareSample: DeclareSample(processor, name, processor.arguments); break;
        case kDeclareValMap: DeclareValMap(processor, name); break;
        case kDeclareText: DeclareText(processor, name); break;
        case kDeclareProgram: DeclareProgram(processor); break;
        case kDeclareGraph:
            // GRAPH G1.LINE Y Z is LINE(N=G1) Y Z; MERGE comes only this way.
            if (CheckWorkfileAvailable(1)) break;
            {
                // The word without its option list, which is in the options now.
                const char* word = processor.sourceName.c_str();
                const char* open = std::strchr(word, '(');
                processor.keyword.AssignFromBytes(word, open ? static_cast<int>(open - word) : processor.sourceName.Length());
            }
            GetCommandHandler(kHandlerMakeGraph)(processor);
            break;
        case kDeclareWorkfile: {
            vstring workfileName(name);
            CreateWorkfileCommand(nullptr, processor.typedArguments.c_str(), nullptr, workfileName.c_str());
            break;
        }
        default: {
            if (DeclarationHandler handler = UpperHandlerOfType(type)) {
                handler(processor);
                break;
            }
            // The objects whose subsystems have not come yet: one error that
            // names the command and the type.
            if (CheckWorkfileAvailable(1)) break;
            vstring subject(processor.keyword);
            if (processor.IsKeyword("NEW")) {
                subject.AppendChar(' ');
                subject.Append(typeWord);
            }
            vstring detail("(");
            detail.AppendChars(kDisplayNames[type]);
            detail.AppendChars(" objects)");
            SetErrorWithText(kErrorNotAvailableYet, subject, detail);
            break;
        }
    }
    // Chosen in the dialog, the new object opens in its window, whichever
    // kind declared it.
    if (fromDialog && !ErrorPending() && !name.IsEmpty()) {
        nobject* made = FindPageObject(name.c_str(), 0);
        if (made && !ObjectHasWindow(made)) made->ShowWindow(nullptr, 1);
    }
    if (!ErrorPending()) RepaintStaleObjectWindows();
}

}  // namespace

// Splits the first word of the argument text into object name, procedure
// word and its options (EQ1.LS(D) Y C X: EQ1, LS, D, and Y C X left).
void SplitObjectCommand(CommandProcessor& processor) {
    // Both texts start at the same word from here on.
    vstring typedRest(processor.typedArguments.GetRest().TrimmedLeft());
    vstring rest(processor.arguments.GetRest().TrimmedLeft());
    command typed(typedRest);
    command upper(rest);
    vstring typedFirst(typed.NextWord());
    processor.objectName = upper.NextWord();
    processor.sourceName.Clear();
    processor.typedArguments = typed.GetRest().TrimmedLeft();
    processor.typedArguments.ResetCursor();
    processor.arguments = upper.GetRest().TrimmedLeft();
    processor.arguments.ResetCursor();
    const vstring& name = processor.objectName;
    int depth = 0;
    int dot = -1;
    for (int i = name.Length() - 1; i >= 0 && dot < 0; --i) {
        char c = name.c_str()[i];
        if (c == ')') ++depth;
        else if (c == '(') --depth;
        else if (c == '.' && depth == 0) {
            int j = i + 1;
            while (j < name.Length() && name.c_str()[j] >= '0' && name.c_str()[j] <= '9') ++j;
            if (j >= name.Length()) continue;
            char next = name.c_str()[j];
            bool exponent = (next == 'E' || next == 'e') && j + 1 < name.Length() &&
                            (name.c_str()[j + 1] == '+' || name.c_str()[j + 1] == '-');
            if (std::isalpha(static_cast<unsigned char>(next)) && !exponent) dot = i;
        }
    }
    if (dot < 0) return;
    // ".WORD" names no object, unless the command was given one (the
    // untitled object of the window whose menu ran it).
    if (dot == 0 && !processor.target) {
        SetError(kErrorNoObjectForMethod);
        return;
    }
    processor.sourceName.AssignFromChars(name.c_str() + dot + 1);
    processor.sourceName.MakeUpperAll();
    vstring before;
    before.AssignFromBytes(name.c_str(), dot);
    processor.objectName = before;
    vstring parts[CommandProcessor::kMaxOptions];
    if (processor.sourceName.SplitArguments(parts, CommandProcessor::kMaxOptions) && !ErrorPending()) {
        for (int i = 0; i < CommandProcessor::kMaxOptions; ++i) processor.options[i] = parts[i];
        for (int i = 0; i < CommandProcessor::kMaxOptions; ++i) {
            processor.typedOptions[i] = parts[i];
        }
    }
}

void RegisterDeclarationCommands() { RegisterCommandHandler(kHandlerDeclareObject, DeclareObject); }

void RegisterDeclaration(DeclarationCode code, DeclarationHandler handler) {
    const int row = UpperRowOfCode(code);
    assert(row >= 0 && "the declaration command declares this type itself");
    assert(handler && "a declaration is registered with its handler");
    assert((!registeredDeclarations[row] || registeredDeclarations[row] == handler) &&
           "a declaration code is registered twice, with two handlers");
    if (row >= 0 && handler) registeredDeclarations[row] = handler;
}

DeclarationHandler DeclarationHandlerFor(DeclarationCode code) {
    const int row = UpperRowOfCode(code);
    return row < 0 ? nullptr : registeredDeclarations[row];
}

DeclarationHandler ReplaceDeclaration(DeclarationCode code, DeclarationHandler handler) {
    const int row = UpperRowOfCode(code);
    assert(row >= 0 && "the declaration command declares this type itself");
    if (row < 0) return nullptr;
    DeclarationHandler previous = registeredDeclarations[row];
    registeredDeclarations[row] = handler;
    return previous;
}

int FirstUnregisteredDeclaration() {
    for (int row = 0; row < kUpperDeclarationCount; ++row)
        if (!registeredDeclarations[row]) return kUpperDeclarations[row].code;
    return 0;
}
