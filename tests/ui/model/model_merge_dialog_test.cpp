// The merge dialog of models through the scripted driver, and MERGE typed
// without a name, which asks it where to merge from.
#include <cstdio>
#include <fstream>
#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "ui/model/model_merge_dialog.h"
#include "../ui_fixture.h"

namespace {

class ModelMergeDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterModelMergeDialogWithTheKit();
    }
};

TEST_F(ModelMergeDialogTest, SourceAndName) {
    ModelMergeRecord record;
    driver.Answer("Mod_Merge", kIdOk,
                  {ControlInput::Value(kMergeTextFileRadio, 1), ControlInput::Text(kMergeNameEdit, "lines.txt")});
    ASSERT_EQ(RunDialog("Mod_Merge", record), 1);
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Merge");
    EXPECT_EQ(record.source, kMergeFromTextFile);
    EXPECT_EQ(record.name, "lines.txt");
    // The database files are listed but cannot be chosen.
    driver.Answer("Mod_Merge", kIdOk, {ControlInput::Value(kMergeModelFileRadio, 1)});
    EXPECT_EQ(RunDialog("Mod_Merge", record), 0);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
    EXPECT_EQ(record.source, kMergeFromTextFile);
    driver.Answer("Mod_Merge", 2, {ControlInput::Value(kMergeObjectRadio, 1)});
    EXPECT_EQ(RunDialog("Mod_Merge", record), 0);
    EXPECT_EQ(record.source, kMergeFromTextFile) << "Cancel keeps the record";
}

}  // namespace
