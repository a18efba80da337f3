// The start-up of the whole runtime: every required hook is registered, and
// the check names the one that is left empty.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/numbers/data_text_access.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/settings_access.h"
#include "core/text/error_display.h"
#include "core/text/program_executor_access.h"
#include "core/text/specification_services.h"
#include "support/scoped_declaration.h"
#include "support/scoped_home.h"
#include "ui/kit/nob_window.h"
#include "ui/shell/ostrel_startup.h"

namespace {

class OstrelStartupTest : public ::testing::Test {
protected:
    // The settings store loads from a home of the test's own.
    void SetUp() override { StartOstrel(OstrelStartOptions{}); }
    ScopedHome home;
};

// The hook the check reports while one field of a hook is empty; the hook
// is put back afterwards.
template <typename Hook, typename Field>
std::string MissingWithout(const Hook& (*get)(), void (*put)(const Hook&), Field Hook::*field) {
    Hook saved = get();
    Hook blank = saved;
    blank.*field = nullptr;
    put(blank);
    const char* missing = FirstMissingRequiredHook();
    put(saved);
    return missing ? missing : "";
}

std::string MissingWithoutDeclaration(DeclarationCode code) {
    ScopedDeclaration none(code, nullptr);
    const char* missing = FirstMissingRequiredHook();
    return missing ? missing : "";
}

std::string MissingWithoutWindowMaker(int typeCode) {
    ObjectWindowMaker saved = ObjectWindowMakerFor(typeCode);
    RegisterObjectWindowMaker(typeCode, nullptr);
    const char* missing = FirstMissingRequiredHook();
    RegisterObjectWindowMaker(typeCode, saved);
    return missing ? missing : "";
}

TEST_F(OstrelStartupTest, RegistersEveryRequiredHook) {
    const char* missing = FirstMissingRequiredHook();
    EXPECT_EQ(missing, nullptr) << missing;
}

TEST_F(OstrelStartupTest, CheckNamesTheEmptyHook) {
    // One hook from each layer that registers one.
    struct Row {
        const char* expected;
        std::function<std::string()> blank;
    };
    const Row rows[] = {
        {"NumericObjectCopyAccess.CopyToDoubles",
         [] { return MissingWithout(GetNumericObjectCopyAccess, RegisterNumericObjectCopyAccess,
                                    &NumericObjectCopyAccess::CopyToDoubles); }},
        {"DataTextAccess.ParseDate",
         [] { return MissingWithout(GetDataTextAccess, RegisterDataTextAccess, &DataTextAccess::ParseDate); }},
        {"ProgramExecutorAccess.IsProgramRunning",
         [] { return MissingWithout(GetProgramExecutorAccess, RegisterProgramExecutorAccess,
                                    &ProgramExecutorAccess::IsProgramRunning); }},
        {"ErrorDisplay.AppendToErrorLog",
         [] { return MissingWithout(GetErrorDisplay, RegisterErrorDisplay, &ErrorDisplay::AppendToErrorLog); }},
        {"ObjectWindowAccess.PageRangeChanged",
         [] { return MissingWithout(GetObjectWindowAccess, RegisterObjectWindowAccess,
                                    &ObjectWindowAccess::PageRangeChanged); }},
        {"ShellSettingsAccess.FrameExists",
         [] { return MissingWithout(GetShellSettingsAccess, RegisterShellSettingsAccess,
                                    &ShellSettingsAccess::FrameExists); }},
        {"ObjectWindowMaker(42)", [] { return MissingWithoutWindowMaker(42); }},
        // The state-space library's two declarations, each under its own code.
        {"ObjectDeclaration(1424)", [] { return MissingWithoutDeclaration(kDeclarationLogl); }},
        {"ObjectDeclaration(1425)", [] { return MissingWithoutDeclaration(kDeclarationSspace); }},
        {"ObjectDeclaration(1426)", [] { return MissingWithoutDeclaration(kDeclarationSpool); }},
    };
    for (const Row& row : rows) EXPECT_EQ(row.blank(), row.expected);
    EXPECT_EQ(FirstMissingRequiredHook(), nullptr);
}

TEST_F(OstrelStartupTest, CheckAbortsNamingTheHook) {
    EXPECT_DEATH(
        {
            DataTextAccess access = GetDataTextAccess();
            access.FormatDate = nullptr;
            RegisterDataTextAccess(access);
            CheckRequiredHooks();
        },
        "required hook DataTextAccess.FormatDate empty");
}

}  // namespace
