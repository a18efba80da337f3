// The object declaration command: NEW and the type keywords.
#pragma once

class CommandProcessor;
class vstring;

// Puts its implementation into the command processor's slot.
void RegisterDeclarationCommands();

// Declarations of object classes that live above the command layer. The
// equation library registers its maker at start-up; unregistered, the type
// is refused as not available yet.
struct ObjectDeclarationAccess {
    // EQUATION name[.method(options) specification]: the processor holds
    // the split command (object name, method word, its options and the
    // rest of the text as arguments).
    void (*DeclareEquation)(CommandProcessor& processor) = nullptr;
};
void RegisterObjectDeclarationAccess(const ObjectDeclarationAccess& access);
const ObjectDeclarationAccess& GetObjectDeclarationAccess();

// VAR name[.method(options) specification], split as for equations; the
// VAR library registers it at start-up.
struct VarDeclarationAccess {
    void (*DeclareVar)(CommandProcessor& processor) = nullptr;
};
void RegisterVarDeclarationAccess(const VarDeclarationAccess& access);
const VarDeclarationAccess& GetVarDeclarationAccess();

// MODEL name [object names]: the model library makes the model (each name
// a link line) and registers the declaration at start-up.
struct ModelDeclarationAccess {
    void (*DeclareModel)(CommandProcessor& processor) = nullptr;
};
void RegisterModelDeclarationAccess(const ModelDeclarationAccess& access);
const ModelDeclarationAccess& GetModelDeclarationAccess();

// FACTOR name[.method(options) specification], split as for equations;
// the statistics library registers it at start-up.
struct FactorDeclarationAccess {
    void (*DeclareFactor)(CommandProcessor& processor) = nullptr;
};
void RegisterFactorDeclarationAccess(const FactorDeclarationAccess& access);
const FactorDeclarationAccess& GetFactorDeclarationAccess();

// SYSTEM name[.method(options) specification], split as for equations;
// the system library registers it at start-up.
struct SystemDeclarationAccess {
    void (*DeclareSystem)(CommandProcessor& processor) = nullptr;
};
void RegisterSystemDeclarationAccess(const SystemDeclarationAccess& access);
const SystemDeclarationAccess& GetSystemDeclarationAccess();

// SSPACE (or STATESPACE) and LOGL name[.method(options) specification],
// split as for equations; the state-space library registers both at
// start-up.
struct StateSpaceDeclarationAccess {
    void (*DeclareStateSpace)(CommandProcessor& processor) = nullptr;
    void (*DeclareLogL)(CommandProcessor& processor) = nullptr;
};
void RegisterStateSpaceDeclarationAccess(const StateSpaceDeclarationAccess& access);
const StateSpaceDeclarationAccess& GetStateSpaceDeclarationAccess();

// POOL name [identifiers]: the pool library makes the pool (or finds the
// one of the name) and registers the declaration at start-up.
struct PoolDeclarationAccess {
    void (*DeclarePool)(CommandProcessor& processor) = nullptr;
};
void RegisterPoolDeclarationAccess(const PoolDeclarationAccess& access);
const PoolDeclarationAccess& GetPoolDeclarationAccess();

// SPOOL name: the output layer makes the spool (or finds the one of the
// name) and leaves it as the processor's target.
struct SpoolDeclarationAccess {
    void (*DeclareSpool)(CommandProcessor& processor, const vstring& name) = nullptr;
};
void RegisterSpoolDeclarationAccess(const SpoolDeclarationAccess& access);
const SpoolDeclarationAccess& GetSpoolDeclarationAccess();

// Splits the first word of the argument text written object.word(options):
// objectName gets the object part, sourceName the word (upper case) and
// the options the word's option list, and the argument text keeps what
// follows the first word. A first word without such a "." stays whole in
// objectName; a "." at its start is error 189.
void SplitObjectCommand(CommandProcessor& processor);
