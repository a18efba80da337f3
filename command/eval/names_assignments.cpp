// Names, declarations and assignments: what a name stands for, the objects
// declarations create and size, element references, assignments and the
// display statement.
#include <cmath>
#include <cstring>
#include <string>

#include "command/command_output_access.h"
#include "command/eval/functions/argument_checks.h"
#include "command/eval/statement_evaluator.h"
#include "command/parser/parse_node.h"
#include "command/parser/program_variable.h"
#include "command/program/call_scopes.h"
#include "command/program/program_variables.h"
#include "core/lists/object_list.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "data/lists/list_series_access.h"
#include "data/lists/var_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

int TruncatedToInt(double x) {
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(std::trunc(x));
}

void ShowNameStatus(const char* name, const char* what) {
    // Every assignment of a running program passes here, mostly with the
    // status text off: then no message is built at all, else a short one
    // on the stack.
    if (!IsStatusOutputOn()) return;
    char buffer[128];
    const size_t nameLength = std::strlen(name);
    const size_t whatLength = std::strlen(what);
    if (nameLength + whatLength < sizeof buffer) {
        std::memcpy(buffer, name, nameLength);
        std::memcpy(buffer + nameLength, what, whatLength + 1);
        ShowStatusText(buffer);
        return;
    }
    vstring text(name);
    text.AppendChars(what);
    ShowStatusText(text.c_str());
}

namespace {

// Row and column indices of an element, 0-based; false with error 2102 for
// an NA index.
bool ReadIndex(double x, int* index) {
    if (IsMissing(x)) {
        SetError(kErrorNAIndex);
        return false;
    }
    const int n = TruncatedToInt(x);
    *index = n == -2147483647 - 1 ? n : n - 1;
    return true;
}

// The element interface of a group, a series or a matrix object (type 37
// and up), null for other values.
nvMatrix* ElementsOf(const EvalResult& value) {
    return value.TypeCode() >= kTypeCoefList ? dynamic_cast<nvMatrix*>(value.value) : nullptr;
}

// Index check of an alpha series: the row must be an observation.
seriesAlpha* CheckedAlpha(const EvalResult& value, int row, int column) {
    auto* alpha = dynamic_cast<seriesAlpha*>(value.value);
    if (!alpha || !alpha->CheckIndex(column, row, true) || ErrorPending()) return nullptr;
    return alpha;
}

// The cell of a table after its index check (a stored table grows to
// hold it); false with the error set.
bool CheckedCell(const EvalResult& value, int row, int column) {
    if (!TableStatementsAvailable()) return false;
    return GetCommandOutputAccess().CheckCell(dynamic_cast<nobject*>(value.value), row, column) != 0 &&
           !ErrorPending();
}

// The text of a string value; error 283 naming any other value (284 for
// none) and false.
bool ValueText(const EvalResult& value, vstring* text) {
    if (vstring* string = value.AsString()) {
        text->Assign(*string);
        return true;
    }
    if (!value.value) SetError(kErrorNoStringArgument);
    else SetErrorWithChars(kErrorNotConvertibleToString, *value.Name() ? value.Name() : "An unnamed object", "");
    return false;
}

}  // namespace

int CheckDeclaredType(int declarationCode, object* target, const char* name) {
    if (!target) {
        if (declarationCode == 261) {
            SetErrorWithChars(kErrorNotDefined, name, "");
            return 0;
        }
        return 1;
    }
    int type = target->GetTypeCode();
    bool fits = true;
    auto* vector = type == kTypeVector ? dynamic_cast<Vector*>(target) : nullptr;
    switch (declarationCode) {
        case kDeclarationCoef: fits = type == kTypeCoef; break;
        case kDeclarationVector: fits = vector && vector->IsColumnVector(); break;
        case kDeclarationMatrix: fits = type == kTypeMatrix; break;
        case kDeclarationRowVector: fits = vector && !vector->IsColumnVector(); break;
        case kDeclarationScalar: fits = type == kTypeScalar; break;
        case kDeclarationSym: fits = type == kTypeSym; break;
        case kDeclarationTable: fits = type == kTypeTable; break;
        default: break;
    }
    if (fits) return 1;
    SetErrorWithChars(kErrorDifferentType, name, "");
    return 0;
}

nobject* ConstructDeclaredObject(int declarationCode, int rows, int columns) {
    switch (declarationCode) {
        case kDeclarationCoef: return new coefficient(rows);
        case kDeclarationVector: return new Vector(rows, 0, 1);
        case kDeclarationMatrix: return new Matrix(columns, rows);
        case kDeclarationRowVector: return new Vector(rows, 0, 0);
        case kDeclarationSym: return new TriangularMatrix(rows);
        case kDeclarationScalar: return Scalar::ConstructValue(0);
        default: return nullptr;
    }
}

bool ResizeDeclaredObject(nvMatrix& target, int rows, int columns) {
    if (rows <= 0 || columns <= 0) {
        SetError(kErrorNonPositive);
        return false;
    }
    int type = target.GetTypeCode();
    if (type == kTypeSym) return target.Resize(rows, rows, 0, true) != 0 && !ErrorPending();
    if (type == kTypeVector && !static_cast<Vector&>(target).IsColumnVector())
        return target.Resize(rows, 1, 0, true) != 0 && !ErrorPending();
    return target.Resize(columns, rows, 0, true) != 0 && !ErrorPending();
}

EvalResult StatementEvaluator::EvaluateStringLiteral(ParseNode& node) {
    if (ErrorPending() || !node.token) return EvalResult();
    const vstring& name = node.token->name;
    auto* text = new vstring();
    if (name.Length() >= 10) text->AssignFromBytes(name.c_str() + 9, name.Length() - 10);
    return EvalResult::Owned(text);
}

EvalResult StatementEvaluator::EvaluateName(ParseNode& node) {
    if (ErrorPending() || !node.token) return EvalResult();
    ProgramVariable& symbol = *node.token;
    if (symbol.kind == kKindControlVariable || symbol.kind == kKindStringVariable) {
        if (node.subCode != 261) {
            SetErrorWithText(kErrorIllegalName, symbol.name, EmptyVString());
            return EvalResult();
        }
        if (symbol.kind == kKindStringVariable) return EvalResult::Borrowed(symbol.value);
        if (node.extra) symbol.flags |= ProgramVariable::kHoldsNumber;
        if (symbol.HoldsNumber()) return EvalResult::Borrowed(symbol.value);
        SetErrorWithText(kErrorNotDefined, symbol.name, EmptyVString());
        return EvalResult();
    }
    // A plain name is looked up as the record holds it (normalised, upper
    // case), without a copy; a name with replacement parts is looked up as
    // it substitutes now.
    const vstring* lookup = &symbol.name;
    vstring substitutedName;
    bool legal = (symbol.flags & ProgramVariable::kLegalObjectName) != 0;
    if (symbol.declaredType != 0) {
        bool numeric = false;
        legal = false;
        if (variables_) {
            lookup = variables_->SubstitutedLookupName(symbol, &numeric, &legal);
            if (!lookup) return EvalResult();
        } else {
            substitutedName.Assign(symbol.name);
            substitutedName.MakeUpperAll();
            numeric = IsNumericText(substitutedName.c_str());
            lookup = &substitutedName;
        }
        // A name that substitutes to a number is that number, which needs
        // no workfile.
        if (numeric) return EvalResult::Borrowed(ScalarRing::Next(ToNumber(*lookup)));
    }
    // The text stays while this leaf is evaluated: nothing here substitutes
    // another name.
    const vstring& lookupName = *lookup;
    if (CheckWorkfileAvailable(1)) return EvalResult();
    if (std::strstr(lookupName.c_str(), "::")) return EvaluateQualifiedName(node, lookupName);
    nobject* found = nullptr;
    if (!lookupName.IsEmpty()) {
        if (!legal) {
            if (CheckObjectName(lookupName.c_str(), true) != 0) return EvalResult();
            if (symbol.declaredType == 0) symbol.flags |= ProgramVariable::kLegalObjectName;
        }
        found = FindPageObject(lookupName.c_str(), 0);
    }
    if (found) {
        if (!CheckDeclaredType(node.subCode, found, lookupName.c_str())) return EvalResult();
        symbol.Bind(found, GetCurrentPage());
        return EvalResult::Borrowed(found);
    }
    if (!node.extra) {
        if (lookupName.IsEmpty()) SetErrorWithText(kErrorSubstitutesToEmpty, symbol.name, EmptyVString());
        else SetErrorWithText(kErrorNotDefined, lookupName, EmptyVString());
        return EvalResult();
    }
    return CreateDeclaredObject(node, lookupName);
}

EvalResult StatementEvaluator::EvaluateQualifiedName(ParseNode& node, const vstring& name) {
    // The page's series resolver makes the series of PAGE::NAME (a link by
    // date to the other page) or of a database reference, and keeps it in
    // the page's cache of automatic series, which holds it while the page
    // lives; it is never bound to the symbol, so a later run asks again and
    // follows a page renamed or deleted since.
    series* resolved = ResolveListSeries(name.c_str(), 3, nullptr, true);
    if (!resolved) {
        if (!ErrorPending()) SetErrorWithText(kErrorNotDefined, name, EmptyVString());
        return EvalResult();
    }
    // Such a name is never declared: a declaration of it is refused as the
    // name of an object of another type.
    if (node.extra || !CheckDeclaredType(node.subCode, resolved, name.c_str())) {
        if (!ErrorPending()) SetErrorWithChars(kErrorIllegalName, name.c_str(), "");
        return EvalResult();
    }
    return EvalResult::Borrowed(resolved);
}

EvalResult StatementEvaluator::CreateDeclaredObject(ParseNode& node, const vstring& name) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return EvalResult();
    ProgramVariable& symbol = *node.token;
    if (name.IsEmpty()) {
        SetErrorWithText(kErrorSubstitutesToEmpty, symbol.name, EmptyVString());
        return EvalResult();
    }
    if (CheckObjectName(name.c_str(), true) != 0) return EvalResult();
    if (node.subCode == 261) {
        SetErrorWithText(kErrorUndefinedOrIllegalCommand, name, EmptyVString());
        return EvalResult();
    }
    nobject* made = nullptr;
    if (node.subCode == kDeclarationTable) {
        // Tables belong to the output layer, which makes them for us.
        if (!TableStatementsAvailable()) return EvalResult();
        made = GetCommandOutputAccess().MakeTable(1, 1);
        if (!made) return EvalResult();
    } else {
        made = ConstructDeclaredObject(node.subCode, 1, 1);
    }
    if (!made) {
        vstring detail;
        detail.AppendChars(std::to_string(node.subCode).c_str());
        SetErrorWithText(kErrorInvalidCreateType, name, detail);
        return EvalResult();
    }
    if (!ErrorPending()) made->Rename(name.c_str(), 1, 1);
    if (ErrorPending()) {
        RemovePageObject(GetCurrentPage(), made);
        delete made;
        return EvalResult();
    }
    symbol.Bind(made, GetCurrentPage());
    created_ = made;
    if (symbol.declaredType == kKindUndecidedName) {
        symbol.declaredType = node.subCode;
        if (variables_)
            if (ProgramVariable* variable = variables_->FindVariable(name.c_str()))
                if (variable->kind == kKindUndecidedName) variable->kind = node.subCode;
    } else if (symbol.declaredType == 0) {
        symbol.kind = node.subCode;
    }
    ShowNameStatus(name.c_str(), " successfully created");
    return EvalResult::Borrowed(made);
}

EvalResult StatementEvaluator::EvaluateElement(ParseNode& node) {
    if (node.ChildCount() > 3) {
        SetError(kErrorTooManyArguments);
        return EvalResult();
    }
    EvalResult target = EvaluateArgument(node, 0, true);
    // A series is read through what holds its values, brought up to date:
    // a link's computed series, a formula series recomputed when a source
    // changed since.
    if (auto* named = dynamic_cast<series*>(target.value); named && named->IsSeries() && !target.owned)
        target = EvalResult::Borrowed(named->GetSeries());
    ScalarHold holdTarget(target);
    double i = GetNumberArgument(node, 1, 1, true);
    double j = GetNumberArgument(node, 2, 1, false);
    int row = 0, column = 0;
    EvalResult result;
    if (!ErrorPending() && ReadIndex(i, &row) && ReadIndex(j, &column)) {
        int type = target.TypeCode();
        if (type == kTypeGroup && node.ChildCount() <= 2) {
            // One index picks a member series of the group.
            auto* group = dynamic_cast<var_list*>(target.value);
            if (!group || row < 0 || row >= group->Count()) {
                SetErrorWithChars(kErrorBadIndex, "", std::to_string(row + 1).c_str());
            } else if (series* member = group->GetMemberSeries(row)) {
                result = EvalResult::Borrowed(member);
            } else {
                result = EvalResult::Borrowed(group->GetMember(row));
            }
        } else if (type == kTypeAlpha) {
            if (seriesAlpha* alpha = CheckedAlpha(target, row, column))
                result = EvalResult::Owned(new vstring(alpha->GetText(row)));
        } else if (type == kTypeTable) {
            if (CheckedCell(target, row, column)) {
                auto* text = new vstring();
                GetCommandOutputAccess().GetCellText(dynamic_cast<nobject*>(target.value), row, column, text);
                result = EvalResult::Owned(text);
            }
        } else if (nvMatrix* matrix = ElementsOf(target)) {
            if (matrix->CheckIndex(column, row, true) && !ErrorPending())
                result = EvalResult::Borrowed(ScalarRing::Next(*matrix->ElementAt(column, row)));
        } else if (type == kTypeString) {
            SetErrorWithChars(kErrorStringElements, target.Name(), "");
        } else {
            SetError(kErrorSyntax);
        }
    }
    target.Release();
    return result;
}

EvalResult StatementEvaluator::EvaluateSizedDeclaration(ParseNode& node) {
    if (node.ChildCount() > 3) {
        SetError(kErrorTooManyArguments);
        return EvalResult();
    }
    double r = GetNumberArgument(node, 1, 1, false);
    double c = GetNumberArgument(node, 2, 1, false);
    if (ErrorPending()) return EvalResult();
    // A size past the range of int reads as its end, which no object's size
    // limit admits: the object then says that it is too large.
    int rows = IsMissing(r) ? 0 : TruncatedToInt(r);
    int columns = IsMissing(c) ? 0 : TruncatedToInt(c);
    ParseNode* leaf = node.Child(0);
    if (!leaf) return EvalResult();
    created_ = nullptr;
    EvalResult target = Evaluate(*leaf);
    if (ErrorPending()) return EvalResult();
    // A new object whose sizes are refused does not stay behind.
    struct DropRefused {
        nobject*& created;
        const EvalResult& target;
        ~DropRefused() {
            if (!ErrorPending() || !created || created != target.value) return;
            SavedError keep;
            RemovePageObject(GetCurrentPage(), created);
            delete created;
            created = nullptr;
        }
    } dropRefused{created_, target};
    if (target.TypeCode() == kTypeTable) {
        auto* table = dynamic_cast<nobject*>(target.value);
        if (rows <= 0 || columns <= 0) {
            SetError(kErrorNonPositiveDimension);
            return EvalResult();
        }
        if (!TableStatementsAvailable() || !GetCommandOutputAccess().ResizeTable(table, rows, columns))
            return EvalResult();
        ShowNameStatus(table->GetNameChars(), " successfully sized");
    } else if (nvMatrix* matrix = target.AsMatrix()) {
        if (!ResizeDeclaredObject(*matrix, rows, columns)) return EvalResult();
        ShowNameStatus(matrix->GetNameChars(), " successfully sized");
    }
    return target;
}

EvalResult StatementEvaluator::EvaluateAssignment(ParseNode& node) {
    if (node.ChildCount() > 4) {
        SetError(kErrorTooManyArguments);
        return EvalResult();
    }
    // The value is held while the target and the indices are evaluated.
    EvalResult value = EvaluateArgument(node, 1, true);
    ScalarHold holdValue(value);
    EvalResult target = EvaluateArgument(node, 0, true);
    if (ErrorPending()) {
        value.Release();
        return EvalResult();
    }
    // Objects kept out of the page's lists (special series, derived
    // objects) refuse changes.
    if (target.value && !target.value->IsListed()) {
        SetErrorWithChars(kErrorCannotModify, target.Name(), "");
        value.Release();
        target.Release();
        return EvalResult();
    }
    if (target.value == value.value) {
        value.Release();
        return target;
    }
    const int targetType = target.TypeCode();
    const bool indexed = node.ChildCount() > 2;
    auto* targetObject = dynamic_cast<nobject*>(target.value);
    if (!indexed) {
        if (targetType == 35) {
            if (Scalar* source = value.AsScalar()) {
                target.AsScalar()->SetValue(source->GetValue());
                if (targetObject) targetObject->MarkModified();
            } else {
                ReportTypeMismatch('=', value.TypeCode(), targetType, value.Name(), target.Name());
            }
        } else if (targetType == 11) {
            if (vstring* source = value.AsString()) target.AsString()->Assign(*source);
            else ReportTypeMismatch('=', value.TypeCode(), targetType, value.Name(), target.Name());
        } else if (targetType == 5) {
            if (value.TypeCode() == kTypeTable) {
                target = AssignTable(node, target, value);
                targetObject = dynamic_cast<nobject*>(target.value);
            } else {
                ReportTypeMismatch('=', value.TypeCode(), targetType, value.Name(), target.Name());
            }
        } else if (targetType == 44) {
            SetError(kErrorSeriesFromMatrix);
        } else if (nvMatrix* matrix = target.AsMatrix()) {
            if (value.AsScalar()) {
                matrix->Fill(value.AsScalar()->GetValue());
            } else if (nvMatrix* source = value.AsMatrix()) {
                bool resizable = !matrix->IsProtected();
                matrix->AssignFrom(source, resizable, nullptr, 0, false, false);
            } else {
                ReportTypeMismatch('=', value.TypeCode(), targetType, value.Name(), target.Name());
            }
            if (!ErrorPending()) matrix->MarkModified();
        } else {
            ReportTypeMismatch('=', value.TypeCode(), targetType, value.Name(), target.Name());
        }
        if (!ErrorPending() && IsProgramRunning() && targetObject)
            ShowNameStatus(targetObject->GetNameChars(), " successfully computed");
    } else {
        double i = GetNumberArgument(node, 2, 1, false);
        double j = GetNumberArgument(node, 3, 1, false);
        int row = 0, column = 0;
        if (!ErrorPending() && ReadIndex(i, &row) && ReadIndex(j, &column)) {
            if (targetType == 5) {
                auto* table = dynamic_cast<nobject*>(target.value);
                if (!value.AsScalar() && !value.AsString()) {
                    SetError(kErrorTableValueKind);
                } else if (CheckedCell(target, row, column)) {
                    if (Scalar* number = value.AsScalar())
                        GetCommandOutputAccess().SetCellNumber(table, row, column, number->GetValue());
                    else
                        GetCommandOutputAccess().SetCellText(table, row, column, value.AsString()->c_str());
                    table->MarkModified();
                }
            } else if (targetType == 15) {
                if (seriesAlpha* alpha = CheckedAlpha(target, row, column)) {
                    vstring text;
                    if (ValueText(value, &text)) {
                        alpha->AssignText(row, text.c_str());
                        alpha->UpdateDependents(row, 1);
                        alpha->MarkModified();
                    }
                }
            } else if (nvMatrix* matrix = target.AsMatrix()) {
                if (matrix->CheckIndex(column, row, true) && !ErrorPending()) {
                    double x = value.ToNumber();
                    if (!ErrorPending()) {
                        *matrix->ElementAt(column, row) = x;
                        matrix->UpdateDependents(targetType == 44 ? row : -1, 1);
                        matrix->MarkModified();
                    }
                }
            } else if (targetType == 11) {
                SetErrorWithChars(kErrorStringElements, "", target.Name());
            } else {
                SetErrorWithChars(kErrorNoElementReference, "", target.Name());
            }
        }
    }
    value.Release();
    if (ErrorPending()) {
        target.Release();
        return EvalResult();
    }
    return target;
}

EvalResult StatementEvaluator::AssignTable(ParseNode& node, EvalResult target, const EvalResult& value) {
    if (!TableStatementsAvailable()) return target;
    nobject* copy = GetCommandOutputAccess().FrozenCopy(dynamic_cast<nobject*>(value.value));
    if (!copy) {
        if (!ErrorPending()) SetError(kErrorOutOfMemory);
        return target;
    }
    vstring name(target.Name());
    auto* old = dynamic_cast<nobject*>(target.value);
    if (!target.owned && ReplaceAliasedObject(old, copy)) {
        // A parameter of a running call stood for the old table (by its
        // own name or the parameter's): the copy took its place where the
        // caller keeps it, and the parameter now stands for the copy.
        if (ErrorPending()) {
            delete copy;
            return EvalResult();
        }
        copy->MarkModified();
        return EvalResult::Borrowed(copy);
    }
    target.Release();
    copy->StoreUnderName(name.c_str(), true, false, nullptr);
    if (ErrorPending()) {
        delete copy;
        return EvalResult();
    }
    if (ParseNode* leaf = node.Child(0))
        if (leaf->token) leaf->token->Bind(copy, GetCurrentPage());
    copy->MarkModified();
    return EvalResult::Borrowed(copy);
}

EvalResult StatementEvaluator::EvaluateDisplay(ParseNode& node) {
    if (node.ChildCount() > 1) {
        SetError(kErrorTooManyArguments);
        return EvalResult();
    }
    EvalResult shown = EvaluateArgument(node, 0, true);
    if (ErrorPending()) return EvalResult();
    if (vstring* text = shown.AsString()) {
        vstring message;
        if (text->IsEmpty()) {
            message.AssignFromChars("Empty string");
        } else {
            message.AssignFromChars("String = ");
            message.Append(*text);
        }
        ShowStatusText(message.c_str());
    } else if (Scalar* scalar = shown.AsScalar()) {
        vstring message("Scalar");
        if (*scalar->GetNameChars()) {
            message.AppendChar(' ');
            message.AppendChars(scalar->GetNameChars());
        }
        message.AppendChars(" = ");
        message.Append(FormatValue(scalar->GetValue(), "g.15"));
        ShowStatusText(message.c_str());
    } else if (auto* object = dynamic_cast<nobject*>(shown.value)) {
        // Any other object opens its window. The window framework keeps
        // no value of its own, so a value the statement made is released
        // below like any other.
        object->ShowWindow(nullptr, 1);
    }
    shown.Release();
    return EvalResult();
}
