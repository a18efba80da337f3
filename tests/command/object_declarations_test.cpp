// The declarations of the object classes above the command layer: each type
// word reaches the handler registered for its declaration code, a type
// without one is refused as not available yet, and a code takes one handler.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "command/commands/declaration_commands.h"
#include "core/objects/current_page.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "statement_fixture.h"
#include "support/scoped_declaration.h"

namespace {

// One call of a recording handler. The defaulted comparison covers all three members, so whole
// lists of calls can be compared at once.
struct Declared {
    int code;
    std::string objectName;
    std::string method;
    bool operator==(const Declared&) const = default;
};

// The handlers are plain functions without state of their own, so they share this list. It
// outlives a single test and has to be cleared before use.
std::vector<Declared>& Calls() {
    static std::vector<Declared> calls;
    return calls;
}

// A handler is given only the processor, not the code it was registered for. Making the code a
// template parameter gives each code its own function, and the record then shows which
// registration was reached.
template <DeclarationCode code>
void Record(CommandProcessor& processor) {
    Calls().push_back({code, processor.objectName.c_str(), processor.sourceName.c_str()});
}

// A second handler that differs from every Record, for tests that look only at whether a code is
// registered.
void Other(CommandProcessor&) {}

// The codes the command hands upwards, each with a fake of its own.
const DeclarationCode kUpperCodes[] = {kDeclarationEquation, kDeclarationFactor, kDeclarationLogl,
                                       kDeclarationModel,    kDeclarationPool,   kDeclarationSpool,
                                       kDeclarationSspace,   kDeclarationSystem, kDeclarationVar};

class ObjectDeclarations : public StatementTest {
protected:
    void SetUp() override {
        StatementTest::SetUp();
        StartCommand();
        // The list is static, so calls recorded by an earlier test would still be in it.
        Calls().clear();
    }
};

// The names and methods arrive in upper case, and the method is empty when the line has none.
// STATESPACE after NEW reaches the same code as SSPACE. Words after the object, such as "y c x",
// are not part of the record.
TEST_F(ObjectDeclarations, EachTypeWordReachesTheHandlerOfItsCode) {
    ScopedDeclaration equation(kDeclarationEquation, &Record<kDeclarationEquation>);
    ScopedDeclaration factor(kDeclarationFactor, &Record<kDeclarationFactor>);
    ScopedDeclaration logl(kDeclarationLogl, &Record<kDeclarationLogl>);
    ScopedDeclaration model(kDeclarationModel, &Record<kDeclarationModel>);
    ScopedDeclaration pool(kDeclarationPool, &Record<kDeclarationPool>);
    ScopedDeclaration spool(kDeclarationSpool, &Record<kDeclarationSpool>);
    ScopedDeclaration sspace(kDeclarationSspace, &Record<kDeclarationSspace>);
    ScopedDeclaration system(kDeclarationSystem, &Record<kDeclarationSystem>);
    ScopedDeclaration var(kDeclarationVar, &Record<kDeclarationVar>);
    const struct {
        const char* line;
        Declared expected;
    } cases[] = {
        {"equation eq1.ls y c x", {kDeclarationEquation, "EQ1", "LS"}},
        {"new equation eq2", {kDeclarationEquation, "EQ2", ""}},
        {"factor f1.ml g", {kDeclarationFactor, "F1", "ML"}},
        {"logl ll1", {kDeclarationLogl, "LL1", ""}},
        {"model m1 eq1", {kDeclarationModel, "M1", ""}},
        {"pool p1 us uk", {kDeclarationPool, "P1", ""}},
        {"spool sp1", {kDeclarationSpool, "SP1", ""}},
        {"sspace ss1.ml", {kDeclarationSspace, "SS1", "ML"}},
        {"new statespace ss2", {kDeclarationSspace, "SS2", ""}},
        {"system sys1", {kDeclarationSystem, "SYS1", ""}},
        {"var v1.ls 1 2 y z", {kDeclarationVar, "V1", "LS"}},
    };
    for (const auto& c : cases) {
        // With the list emptied for each line, the comparison with a one-element list below also
        // proves that the handler ran exactly once.
        Calls().clear();
        ExecuteCommandLine(vstring(c.line), false);
        EXPECT_FALSE(ErrorPending()) << c.line;
        // An error left by one line would otherwise be reported against the next one too.
        ClearError();
        EXPECT_EQ(Calls(), std::vector<Declared>{c.expected}) << c.line;
    }
}

// Without its handler a type is refused as it was before its library came:
// the command (and the type word after NEW) and the type's display name.
TEST_F(ObjectDeclarations, ATypeWithoutAHandlerIsNotAvailableYet) {
    const struct {
        const char* line;
        const char* subject;
        const char* detail;
    } cases[] = {
        {"equation eq1.ls y c x", "EQUATION", "(Equation objects)"},
        {"new logl ll1", "NEW LOGL", "(LogL objects)"},
        {"sspace ss1", "SSPACE", "(SSpace objects)"},
        {"spool sp1", "SPOOL", "(Spool objects)"},
        {"var v1", "VAR", "(VAR objects)"},
    };
    // The refusals can only be seen while no handler is registered, so a registration left over
    // from another test stops this one here.
    for (DeclarationCode code : kUpperCodes) ASSERT_EQ(DeclarationHandlerFor(code), nullptr) << code;
    for (const auto& c : cases) {
        // Each line is meant to leave an error pending, and the next one must start without it.
        ClearError();
        ExecuteCommandLine(vstring(c.line), false);
        EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet) << c.line;
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << c.line;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.line;
    }
    ClearError();
}

// TEXT makes an empty text object under the name, keeps one it finds, and
// refuses a name that holds another type.
TEST_F(ObjectDeclarations, TextDeclaresAnEmptyTextObject) {
    ExecuteCommandLine(vstring("text t1"), false);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    nobject* made = FindPageObject("T1", 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeCode(), kTypeText);
    auto* text = dynamic_cast<TextObject*>(made);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->Text(), "");
    // The added line tells the object from a fresh one: an empty text would look the same whether
    // it was kept or replaced.
    text->AppendLineChars("kept");
    ExecuteCommandLine(vstring("new text t1"), false);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The same pointer shows that the object was kept, not made again with a copy of its text.
    EXPECT_EQ(FindPageObject("T1", 0), made);
    EXPECT_STREQ(text->Text(), "kept\r\n");
    ExecuteCommandLine(vstring("series s1"), false);
    // The name now belongs to a series, so TEXT has to fail, and the error names the object in
    // upper case.
    ExecuteCommandLine(vstring("text s1"), false);
    EXPECT_EQ(ErrorCode(), kErrorWrongTypeExists);
    EXPECT_STREQ(CurrentError().subject.c_str(), "S1");
    ClearError();
}

// The start-up check asks which code handed upwards has no handler.
TEST_F(ObjectDeclarations, TheCheckNamesTheCodeWithoutAHandler) {
    // Leaves out one code at a time. All others have a handler then, so the check can give only
    // one right answer, wherever the code stands in its order.
    for (DeclarationCode missing : kUpperCodes) {
        // Declared inside the loop so that the registrations of one round end before the next
        // round leaves out another code.
        std::vector<std::unique_ptr<ScopedDeclaration>> registered;
        for (DeclarationCode code : kUpperCodes)
            if (code != missing) registered.push_back(std::make_unique<ScopedDeclaration>(code, &Other));
        EXPECT_EQ(FirstUnregisteredDeclaration(), missing);
    }
    std::vector<std::unique_ptr<ScopedDeclaration>> registered;
    for (DeclarationCode code : kUpperCodes) registered.push_back(std::make_unique<ScopedDeclaration>(code, &Other));
    // With a handler for every code handed upwards the check answers 0, which stands for no code.
    EXPECT_EQ(FirstUnregisteredDeclaration(), 0);
}

TEST_F(ObjectDeclarations, ACodeTakesOneHandler) {
    ScopedDeclaration equation(kDeclarationEquation, nullptr);
    // A start-up that runs again registers the same handler again.
    RegisterDeclaration(kDeclarationEquation, &Record<kDeclarationEquation>);
    // The second call passes because the handler is the same one; a different handler for a taken
    // code is refused, as the first death test shows.
    RegisterDeclaration(kDeclarationEquation, &Record<kDeclarationEquation>);
    EXPECT_EQ(DeclarationHandlerFor(kDeclarationEquation), &Record<kDeclarationEquation>);
#ifdef NDEBUG
    // Assertions are compiled out under NDEBUG, so nothing would stop the program in the death
    // tests. The checks above have run by then in either build.
    GTEST_SKIP() << "the registry's checks are assertions";
#else
    // Each death test runs its statement in a child process, so the handler registered above stays
    // in place here. The three refusals are another handler for a taken code, a code the command
    // layer serves itself, and a null handler.
    EXPECT_DEATH(RegisterDeclaration(kDeclarationEquation, &Other), "registered twice");
    EXPECT_DEATH(RegisterDeclaration(kDeclarationSeries, &Other), "declares this type itself");
    EXPECT_DEATH(RegisterDeclaration(kDeclarationLogl, nullptr), "registered with its handler");
#endif
}

}  // namespace
