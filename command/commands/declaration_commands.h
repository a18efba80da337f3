// The object declaration command: NEW and the type keywords.
#pragma once

class CommandProcessor;

// Puts its implementation into the command processor's slot.
void RegisterDeclarationCommands();

// Splits the first word of the argument text written object.word(options):
// objectName gets the object part, sourceName the word (upper case) and
// the options the word's option list, and the argument text keeps what
// follows the first word. A first word without such a "." stays whole in
// objectName; a "." at its start is error 189.
void SplitObjectCommand(CommandProcessor& processor);
