// MERGE of a model typed without a name asks in the merge dialog where to
// merge from; Cancel merges nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/objects/current_page.h"
#include "model/model.h"

#include "../typed_session.h"
#include "ui/model/model_merge_dialog.h"

namespace {

// Types commands into a session and compares the source text of M1 after each m1.merge. The
// dialog's answer is queued before the command is typed, and SetUp lets the front end ask only
// once the model exists.
class ModelMergeTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 6");
        Type("series x = @obsnum");
        Type("model m1");
        Type("m1.append y = 2*x");
        frontend.SetCanAsk(true);
    }
    // A missing model gives an empty string, so the comparison fails instead of crashing.
    static std::string Source() {
        auto* model = dynamic_cast<Model*>(FindPageObject("M1", 0));
        return model && model->Text() ? model->Text() : "";
    }
};

TEST_F(ModelMergeTest, TheDialogChoosesATextFile) {
    const std::string path = home.Root() + "/lines.txt";
    {
        std::ofstream out(path);
        // The blank line is dropped in the merge, and each line ends in \r\n in the model.
        out << "w = y + 1\n\nv = w - x\n";
    }
    frontend.Answer("Mod_Merge", kIdOk,
                    {ControlInput::Value(kMergeTextFileRadio, 1), ControlInput::Text(kMergeNameEdit, path)});
    EXPECT_EQ(Type("m1.merge"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_EQ(Source(), "y = 2*x\r\nw = y + 1\r\nv = w - x\r\n");
    // After Cancel the text must still hold three lines, not five.
    frontend.Answer("Mod_Merge", 2);
    EXPECT_EQ(Type("m1.merge"), "");
    EXPECT_EQ(Source(), "y = 2*x\r\nw = y + 1\r\nv = w - x\r\n");
    std::remove(path.c_str());
}

}  // namespace
