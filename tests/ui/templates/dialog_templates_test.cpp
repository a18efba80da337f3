// Every dialog template the started program holds, whether written as a
// data file or still built by code, survives the template file format
// unchanged: converting one to a file cannot change the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/kit/dialog_template.h"
#include "ui/shell/ostrel_startup.h"
#include "ui/templates/dialog_template_text.h"

namespace {

TEST(DialogTemplates, EveryRegisteredTemplateSurvivesItsText) {
    StartOstrel(OstrelStartOptions{});
    const std::vector<std::string> names = DialogTemplateNames();
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        const DialogTemplate* registered = FindDialogTemplate(name.c_str());
        ASSERT_NE(registered, nullptr) << name;
        const std::string text = DialogTemplateText(*registered);
        std::vector<DialogTemplate> read;
        std::string error;
        ASSERT_TRUE(ReadDialogTemplateText(text, read, error)) << name << ": " << error;
        ASSERT_EQ(read.size(), 1u) << name;
        EXPECT_EQ(DialogTemplateText(read[0]), text) << name;
        EXPECT_EQ(read[0].controls.size(), registered->controls.size()) << name;
    }
}

// A template written as a file is the one the program shows: no code
// registers another under its name after the files are read.
TEST(DialogTemplates, FileTemplatesAreTheOnesShown) {
    StartOstrel(OstrelStartOptions{});
    for (const EmbeddedTemplateFile& file : EmbeddedDialogTemplateFiles()) {
        std::vector<DialogTemplate> read;
        std::string error;
        ASSERT_TRUE(ReadDialogTemplateText(file.text, read, error)) << file.path << ": " << error;
        for (const DialogTemplate& fromFile : read) {
            const DialogTemplate* shown = FindDialogTemplate(fromFile.name.c_str());
            ASSERT_NE(shown, nullptr) << fromFile.name;
            EXPECT_EQ(DialogTemplateText(*shown), DialogTemplateText(fromFile)) << file.path << ": " << fromFile.name;
        }
    }
}

}  // namespace
