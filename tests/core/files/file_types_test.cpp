// File types of file arguments and the file argument of the open commands.
#include "core/files/file_types.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "core/files/file_prompt_access.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "support/scoped_hook.h"

namespace {

// The hook is a plain function pointer and cannot carry state of its own, so tests switch its
// answer through this variable.
bool running = false;
bool ProgramRunning() { return running; }

// Each test starts with ProgramRunning installed as the program state, no program running, fresh
// settings and /work/Proj as the working directory. The relative names in the tests are resolved
// against that directory.
class FileTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        ProgramExecutorAccess state;
        state.IsProgramRunning = ProgramRunning;
        state_.emplace(state);
        running = false;
        // The reset comes before the working directory is set, so that it cannot undo it.
        ResetProgramSettings();
        GetProgramSettings().SetWorkingDirectory(vstring("/work/Proj"), false);
    }
    void TearDown() override {
        state_.reset();
        ResetProgramSettings();
        ClearError();
    }
    // Optional because the hook takes its value when it is constructed, which SetUp does, and
    // because reset in TearDown can end it before the settings are put back.
    std::optional<ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess>> state_;
};

TEST_F(FileTypesTest, TypeFromOptionsAndExtension) {
    // A type option that is understood wins over the extension: prices.wf1 with TYPE=RATS is
    // kFileRats. A word that is not understood falls back to the extension, so the same name with
    // type=nonsense is kFileWorkfile. asWorkfile turns text into a dataset, for the option T as
    // well as for a.txt, but leaves a workfile backup such as a.~F1 a workfile.
    struct Case {
        const char* name;
        const char* option;  // one option, or null for none
        bool asWorkfile;
        int type;
        int format;
    } cases[] = {
        {"prices.xyz", "type=rats", false, kFileRats, -1},
        {"prices.wf1", "TYPE=RATS", false, kFileRats, -1},
        {"prices.wf1", "t=stata", false, kFileWorkfile, -1},  // no dataset library knows the word
        {"prices.wf1", "type=nonsense", false, kFileWorkfile, -1},  // falls back to the extension
        {"notes", "T", false, kFileText, -1},
        {"notes", "T", true, kFileDataset, -1},
        {"run", "p", false, kFileProgram, -1},
        {"a.WF1", nullptr, false, kFileWorkfile, -1},
        {"a.txt", nullptr, true, kFileDataset, -1},
        {"old.macw", nullptr, false, kFileBrenholtMac, -1},
        // Backups open as the files they keep.
        {"a.~f1", nullptr, false, kFileWorkfile, -1},
        {"a.~F1", nullptr, true, kFileWorkfile, -1},
        {"a.~f2", nullptr, false, kFileWorkfileNew, -1},
        {"run.~rg", nullptr, false, kFileProgram, -1},
        {"a.~", nullptr, false, kFileUnknown, -1},
        {"a.~zz", nullptr, false, kFileUnknown, -1},
        {"survey.dta", nullptr, false, kFileUnknown, -1},  // nor the extension
        {"survey.dta", nullptr, true, kFileUnknown, -1},
        {"", nullptr, false, kFileUnknown, -1},
    };
    for (const Case& c : cases) {
        // A new array for each row, so that no option is carried over. Just the first slot is ever
        // filled.
        vstring options[kMaxOptions];
        if (c.option) options[0].AssignFromChars(c.option);
        // Both start with values no row expects, 99 and true. The checks below therefore show that
        // the function wrote its outputs and did not leave them alone.
        int format = 99;
        bool known = true;
        EXPECT_EQ(c.type, FileTypeFromArgument(&format, vstring(c.name), c.asWorkfile, options, &known))
            << c.name << " " << (c.option ? c.option : "");
        EXPECT_EQ(c.format, format) << c.name;
        EXPECT_FALSE(known);
    }
}

TEST_F(FileTypesTest, ParsesTheFileArgument) {
    // The name ends at the first blank unless it is quoted; what follows stays in the argument.
    // For "../my data" in quotes followed by rest, the parent step leads from /work/Proj to /work,
    // .wf1 is added, and the argument is rewritten with the full path in quotes and rest behind
    // it. A name with an extension keeps it, as survey.dta does, and an unknown type is no error
    // here.
    struct Case {
        const char* argument;
        int code;
        const char* name;
        const char* rewritten;
        int type;
    } cases[] = {
        {"sales extra words", kFileCommandOpenWorkfile, "/work/Proj/sales.wf1", "/work/Proj/sales.wf1 extra words", kFileWorkfile},
        {"../sales", kFileCommandOpen, "/work/sales.wf1", "/work/sales.wf1", kFileWorkfile},
        {"\"../my data\" rest", kFileCommandOpen, "/work/my data.wf1", "\"/work/my data.wf1\" rest", kFileWorkfile},
        {"survey.dta", kFileCommandOpen, "/work/Proj/survey.dta", "/work/Proj/survey.dta", kFileUnknown},
        {"/abs/Notes.TXT", kFileCommandOpenText, "/abs/Notes.TXT", "/abs/Notes.TXT", kFileText},
        {"sales.~f1", kFileCommandOpenWorkfile, "/work/Proj/sales.~f1", "/work/Proj/sales.~f1", kFileWorkfile},
    };
    for (const Case& c : cases) {
        // The argument is read and rewritten in the same object, so each row needs its own copy.
        vstring name, argument(c.argument), options[kMaxOptions];
        int type = -1, format = -1;
        bool qualify = false;
        EXPECT_EQ(1, ParseFileArgument(name, &type, &qualify, EmptyVString(), c.code, &format, argument, options))
            << c.argument;
        EXPECT_STREQ(c.name, name.c_str()) << c.argument;
        EXPECT_STREQ(c.rewritten, argument.c_str()) << c.argument;
        EXPECT_EQ(c.type, type) << c.argument;
    }
}

TEST_F(FileTypesTest, FileArgumentErrors) {
    vstring name, options[kMaxOptions];
    int type, format;
    bool qualify;
    // The extension .prg makes this a program, which the command for opening a workfile refuses.
    vstring program("macro.prg");
    EXPECT_EQ(0, ParseFileArgument(name, &type, &qualify, EmptyVString(), kFileCommandOpenWorkfile, &format, program, options));
    EXPECT_EQ(kErrorNotAWorkfileType, ErrorCode());
    ClearError();

    // A running program cannot be asked for a name, so an empty argument is an error here. The
    // same call further down, with running set to false, returns 0 with no error pending, and that
    // is how a caller recognises a cancelled open.
    running = true;
    vstring empty;
    EXPECT_EQ(0, ParseFileArgument(name, &type, &qualify, EmptyVString(), kFileCommandOpen, &format, empty, options));
    EXPECT_EQ(kErrorNoFileName, ErrorCode());
    ClearError();

    // Interactively, without a file dialog, the open is cancelled.
    running = false;
    EXPECT_EQ(0, ParseFileArgument(name, &type, &qualify, EmptyVString(), kFileCommandOpen, &format, empty, options));
    EXPECT_FALSE(ErrorPending());
}

// Takes the place of the file dialog. It ignores what it is asked and picks a path that holds a
// blank and has no extension, which makes the caller add both the quotes and the extension. The
// size passed in bounds the copy.
int ChooseFile(int, const char*, int, char* path, int size, int* kind) {
    std::snprintf(path, size, "%s", "/w/my data");
    *kind = 0;
    return 1;
}

TEST_F(FileTypesTest, NameFromTheFileDialogIsQuotedWhenItHoldsABlank) {
    FilePromptAccess prompt;
    prompt.PromptForFileName = ChooseFile;
    // The hook is made after the function has been filled in, and goes at the end of the test, so
    // other tests run without a dialog.
    ScopedHook<RegisterFilePromptAccess, GetFilePromptAccess> scopedPrompt(prompt);
    // The argument stays empty and SetUp has left running false; together these send
    // ParseFileArgument to the dialog.
    vstring name, argument, options[kMaxOptions];
    int type, format;
    bool qualify;
    EXPECT_EQ(1, ParseFileArgument(name, &type, &qualify, EmptyVString(), kFileCommandOpenProgram, &format, argument, options));
    EXPECT_STREQ("/w/my data.prg", name.c_str());
    // The name itself has no quotes, but the argument does: without them a later parse would end
    // the name at the blank, after /w/my.
    EXPECT_STREQ("\"/w/my data.prg\"", argument.c_str());
    EXPECT_EQ(kFileProgram, type);
}

}  // namespace
