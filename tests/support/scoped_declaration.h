// A declaration handler in place for one scope: the constructor puts the
// handler given (null for none) in the code's place and keeps the one that
// was there; the destructor puts that one back, so that no test leaves its
// fake, or a gap, behind for the next.
//
//     ScopedDeclaration equations(kDeclarationEquation, &FakeEquation);
#pragma once

#include "command/commands/declaration_commands.h"

class ScopedDeclaration {
public:
    ScopedDeclaration(DeclarationCode code, DeclarationHandler handler)
        : code_(code), previous_(ReplaceDeclaration(code, handler)) {}
    ~ScopedDeclaration() { ReplaceDeclaration(code_, previous_); }
    ScopedDeclaration(const ScopedDeclaration&) = delete;
    ScopedDeclaration& operator=(const ScopedDeclaration&) = delete;

private:
    DeclarationCode code_;
    DeclarationHandler previous_;
};
