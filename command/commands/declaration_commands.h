// The object declaration command: NEW and the type keywords.
#pragma once

#include "core/objects/type_codes.h"

class CommandProcessor;
class vstring;

// Puts its implementation into the command processor's slot.
void RegisterDeclarationCommands();

// The declarations of the object classes that live above the command
// layer (EQUATION, VAR, SYSTEM, SSPACE, LOGL, POOL, MODEL, FACTOR, SPOOL),
// one handler a declaration code. The library that owns a class registers
// its handler from its start-up; the declaration command looks the type's
// code up and refuses a type without a handler as not available yet (error
// 9800, naming the command and the type). A handler finds the command split
// as SplitObjectCommand leaves it (object name, method word and its options,
// the rest of the text as arguments), checks for a workfile itself, and
// leaves the object it made or found as the processor's target.
using DeclarationHandler = void (*)(CommandProcessor& processor);

// Registers the handler of a code. A code has one provider: a second,
// different handler for a code that has one, a null handler, or a code that
// the command declares itself (SERIES, MATRIX ...) is a programmer error and
// asserts. The same handler again changes nothing, so that a start-up may
// run twice in one process, as the tests' fixtures run it.
void RegisterDeclaration(DeclarationCode code, DeclarationHandler handler);
// The handler registered for a code; null when none is, or when the command
// declares the type itself.
DeclarationHandler DeclarationHandlerFor(DeclarationCode code);
// Puts a handler (null for none) in the place of a code that the command
// hands upwards and gives back the one that was there: tests take a
// declaration away or fake one for a scope with it, and put the registered
// one back. Start-up registers with RegisterDeclaration.
DeclarationHandler ReplaceDeclaration(DeclarationCode code, DeclarationHandler handler);
// The first code that the declaration command hands upwards and no library
// has registered, or 0 when every one has its handler: the Debug start-up
// check names it.
int FirstUnregisteredDeclaration();

// Splits the first word of the argument text written object.word(options):
// objectName gets the object part, sourceName the word (upper case) and
// the options the word's option list, and the argument text keeps what
// follows the first word. A first word without such a "." stays whole in
// objectName; a "." at its start is error 189.
void SplitObjectCommand(CommandProcessor& processor);
