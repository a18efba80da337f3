// The object scopes of a subroutine call: aliases that let a parameter's
// name stand for the caller's object on the page, and, for a LOCAL
// subroutine, a list of its own objects that takes the place of the page's
// objects while the call runs and is destroyed with everything in it when
// the call returns.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/lists/object_list.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"

struct ProgramExecutorAccess;
class vstring;
class workfile;

// A named object that stands for another one (type 25): the first word of
// its class data is the target, which it does not own.
class NobjectAlias : public nobject {
public:
    NobjectAlias(const char* name, nobject* target);
    int GetTypeCode() const override { return kTypeAlias; }
    nobject* Target() const;
    void SetTarget(nobject* target);
};

class CallScope {
public:
    // A LOCAL call starts its own object list with aliases C and RESID of
    // the current page's objects of those names.
    explicit CallScope(bool local);
    // Takes itself off the page when it is installed there, then deletes
    // its aliases, the objects the LOCAL routine made and the arguments it
    // kept.
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

    // The parameter's name (cut to 24 characters) stands for the target.
    // With check the name must be a valid object name (error 17, false).
    bool AddParameterAlias(const vstring& name, nobject* target, bool check);
    // An argument that the call made (a number passed to a SCALAR
    // parameter) lives as long as the call.
    void KeepArgument(nobject* argument) { arguments_.emplace_back(argument); }

    // Makes the aliases (on the page the call began on) and the LOCAL
    // routine's objects for the page the current page's program lists,
    // taking them off the page that held them before; without a page
    // nothing is installed.
    void Install();
    // Install when the current page is another than the one holding the
    // lists (the call changed pages).
    void Follow();
    // Takes any program lists off the current page.
    static void InstallNone();

    // A new object stored under a parameter's name takes the alias's
    // target place; true when an alias of that name was retargeted.
    bool RebindAlias(const char* name, nobject* replacement);
    // Aliases of this call that stood for one object stand for another.
    void Retarget(nobject* from, nobject* to);
    // Whether a parameter of this call stands for the object.
    bool RefersTo(nobject* target) const;
    // The replacement takes the old object's name and place (in a LOCAL
    // call's list or the page's own objects), every alias of the running
    // calls that stood for the old object stands for it, and the old object
    // is deleted. False (nothing done) without a page or an old object;
    // true with the error set when the replacement could not take the
    // name (the old object then stays, the replacement is the caller's).
    bool ReplaceObject(nobject* old, nobject* replacement);

private:
    // Takes the lists off the page that holds them, when it is still open.
    void Uninstall();
    // The LOCAL routine's object list for the page, made on first use with
    // aliases C and RESID of that page's objects.
    objectList* ScopeFor(workfile* page);
    // The LOCAL list holding the object, null when none does.
    objectList* HolderOf(nobject* target) const;

    objectList aliases_{20, false};
    workfile* aliasPage_ = nullptr;
    bool local_ = false;
    std::vector<std::pair<workfile*, std::unique_ptr<objectList>>> scopes_;
    workfile* installed_ = nullptr;
    std::vector<std::unique_ptr<nobject>> arguments_;
};

// An object that a parameter of a running call stands for, stored over
// by its own name: the replacement takes its place as ReplaceObject says.
// False when no parameter stands for it (the caller stores it as usual).
bool ReplaceAliasedObject(nobject* old, nobject* replacement);

// The declaration code of a type word of a subroutine's parameter list
// (SERIES 1415, MATRIX 1406, GROUP 1405, ...); 0 for a word that names no
// object type.
int DeclaredTypeOfTypeWord(const char* word);

// Puts the object model's part of the core's ProgramExecutorAccess (what
// the running program's call scopes hold of objects) into the hook, which
// the command library's start-up registers whole.
void SetProgramObjectServices(ProgramExecutorAccess& access);
