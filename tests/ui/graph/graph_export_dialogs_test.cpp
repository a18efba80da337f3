// The graph save dialog's size, unit and resolution rules, and the metafile copy dialog with its settings keys.
#include "ui/graph/graph_export_dialogs.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_prompt_access.h"
#include "graph/graph.h"
#include "platform/clipboard.h"
#include "support/scoped_home.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

// Checks the save dialog by typing into its controls and reading back the fields that follow, then
// runs the save and metafile copy commands of a real graph with scripted answers. The first
// fixture builds the dialog over its own settings, which the dialog fills in when OK is accepted.
// The second goes through the graph, so the dialogs have to be registered with the kit before a
// command asks for one. Whether a copy asks at all comes from the settings store, so those tests
// write that choice first.
class GraphSaveDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterGraphExportDialogsWithTheKit();
        // Init comes before the fields below, so that their values stand.
        settings.Init();
        settings.fileName = "/tmp/g.png";
        settings.fileType = kGraphFilePng;
        settings.widthText = "4.0";
        settings.heightText = "3.0";
    }
    // The dialog opened on a 4 x 3 inch graph, as a driver opens it.
    GrFileSaveDialog& Open() {
        // A second call destroys the dialog before it, so a reference from an earlier Open must
        // not be used again. The settings are not reset: the new dialog starts from whatever they
        // hold.
        dialog.emplace(nullptr, settings, 4.0, 3.0);
        dialog->Initialise();
        return *dialog;
    }
    bool Said(const std::string& text) const {
        for (const std::string& notice : State().notices)
            if (notice.find(text) != std::string::npos) return true;
        return false;
    }

    GraphSaveSettings settings;
    std::optional<GrFileSaveDialog> dialog;
};

TEST_F(GraphSaveDialogTest, ASizeAboveAHundredTimesIsTooBig) {
    GrFileSaveDialog& d = Open();
    // 500 inches is 125 times the base width of 4.
    ASSERT_TRUE(d.TypeText(kSaveWidthEdit, "500"));
    EXPECT_TRUE(Said("Requested graph size is too big."));
    // Every field back at the base size.
    EXPECT_EQ(d.ControlText(kSaveWidthEdit), "4.0");
    EXPECT_EQ(d.ControlText(kSaveHeightEdit), "3.0");
    EXPECT_EQ(d.ControlText(kSaveWidthPercentEdit), "100.0");
    EXPECT_EQ(d.ControlText(kSaveHeightPercentEdit), "100.0");
}

TEST_F(GraphSaveDialogTest, TheLockDecidesWhichFieldsFollow) {
    GrFileSaveDialog& d = Open();
    d.TypeText(kSaveWidthEdit, "8");
    EXPECT_EQ(d.ControlText(kSaveHeightEdit), "6.0");
    EXPECT_EQ(d.ControlText(kSaveWidthPercentEdit), "200.0");
    EXPECT_EQ(d.ControlText(kSaveHeightPercentEdit), "200.0");
    // At twice the opening resolution the percentages of pixels double.
    d.TypeText(kSaveDpiEdit, "192");
    // The width is still 8 inches, 200 percent of 4; at 192 dots in place of 96 that is twice as
    // many pixels, hence 400.
    EXPECT_EQ(d.ControlText(kSaveWidthPercentEdit), "400.0");
    // The lock can be turned off for EMF (and EPS) only; then a field takes
    // its partner along and nothing else.
    EXPECT_FALSE(d.SelectValue(kSaveLockAspectCheck, 0));
    settings.fileType = kGraphFileEmf;
    GrFileSaveDialog& emf = Open();
    EXPECT_FALSE(emf.Control(kSaveDpiEdit).visible);
    ASSERT_TRUE(emf.SelectValue(kSaveLockAspectCheck, 0));
    // Half of the base height 3.0 is 1.5. The width keeps 4.0 because the lock is off; with it on,
    // it would follow to 2.0.
    emf.TypeText(kSaveHeightPercentEdit, "50");
    EXPECT_EQ(emf.ControlText(kSaveHeightEdit), "1.5");
    EXPECT_EQ(emf.ControlText(kSaveWidthEdit), "4.0");
    EXPECT_EQ(emf.ControlText(kSaveWidthPercentEdit), "100");
}

TEST_F(GraphSaveDialogTest, UnitChangesConvertTheSizes) {
    GrFileSaveDialog& d = Open();
    // Inches to cm: times 2.54 x 1, one decimal.
    d.SelectValue(kSaveUnitsCombo, kUnitCm);
    // 4.0 x 2.54 is 10.16 and 3.0 x 2.54 is 7.62, each rounded to one decimal.
    EXPECT_EQ(d.ControlText(kSaveWidthEdit), "10.2");
    EXPECT_EQ(d.ControlText(kSaveHeightEdit), "7.6");
    EXPECT_EQ(d.ControlText(kSaveUnitLabel), "cm");
    // cm to points: 72 x 0.3937 (10.2 is what the field holds), no decimals.
    d.SelectValue(kSaveUnitsCombo, kUnitPoints);
    // Conversion starts from the rounded text, so the error stays: 10.2 gives 289 points, where
    // the exact 10.16 would give 288.
    EXPECT_EQ(d.ControlText(kSaveWidthEdit), std::to_string(static_cast<int>(std::lround(10.2 * 72 * 0.3937))));
    // Points to picas: 12 x 0.013889.
    d.TypeText(kSaveWidthEdit, "288");
    d.SelectValue(kSaveUnitsCombo, kUnitPicas);
    EXPECT_EQ(d.ControlText(kSaveWidthEdit), " 48");  // 288 x 12 x 0.013889 = 48.0002
    // Pixels hide the resolution, which the bitmap types show otherwise.
    EXPECT_TRUE(d.Control(kSaveDpiEdit).visible);
    d.SelectValue(kSaveUnitsCombo, kUnitPixels);
    EXPECT_FALSE(d.Control(kSaveDpiEdit).visible);
}

TEST_F(GraphSaveDialogTest, EpsAfterPixelsSwitchesToInches) {
    GrFileSaveDialog& d = Open();
    d.SelectValue(kSaveUnitsCombo, kUnitPixels);
    // 4.0 inches at 96 dots are 384 pixels. EPS offers four units without pixels, so the dialog
    // goes back to inches and the width must return as 4.0.
    EXPECT_EQ(d.ControlText(kSaveWidthEdit), "384");
    EXPECT_FALSE(d.Control(kSaveBoundingBoxCheck).enabled);
    d.SelectValue(kSaveTypeCombo, kGraphFileEps);
    EXPECT_EQ(d.Control(kSaveUnitsCombo).value, kUnitInches);
    EXPECT_EQ(d.Control(kSaveUnitsCombo).items.size(), 4u);
    EXPECT_EQ(d.ControlText(kSaveWidthEdit), "4.0");
    EXPECT_TRUE(d.Control(kSaveBoundingBoxCheck).enabled);
    EXPECT_TRUE(d.Control(kSaveLockAspectCheck).enabled);
    EXPECT_EQ(d.ControlText(kSaveFileNameEdit), "/tmp/g.eps");
}

TEST_F(GraphSaveDialogTest, OkChecksTheNameTheSizeAndTheResolution) {
    struct Case {
        int control;
        const char* text;
        const char* message;
    } cases[] = {
        {kSaveFileNameEdit, "  ", "No filename provided."},
        {kSaveWidthEdit, "0", "Height and width must be numbers greater than zero."},
        {kSaveDpiEdit, "10000", "Dots per inch must be >0 and <10000."},
        {kSaveDpiEdit, "0", "Dots per inch must be >0 and <10000."},
    };
    for (const Case& c : cases) {
        // A notice left from the case before would satisfy the check, as the last two cases expect
        // the same message.
        State().notices.clear();
        GrFileSaveDialog& d = Open();
        d.TypeText(c.control, c.text);
        d.Click(kIdOk);
        EXPECT_FALSE(d.IsEnded()) << c.text;
        EXPECT_TRUE(Said(c.message)) << c.text;
    }
    GrFileSaveDialog& d = Open();
    // The highest resolution accepted; 10000 was refused above.
    d.TypeText(kSaveDpiEdit, "9999");
    d.Click(kIdOk);
    EXPECT_TRUE(d.IsEnded());
    EXPECT_EQ(settings.dpi, 9999);
}

// Takes the place of the file prompt: it fills the caller's buffer within its size and returns 1
// for a chosen file. The kind is 0 and the dialog starts as PNG, so the JPEG type expected below
// has to come from the path's extension.
int ChooseJpeg(int, const char*, int, char* path, int size, int* kind) {
    std::snprintf(path, static_cast<size_t>(size), "/tmp/Pictures/Chart.JPEG");
    *kind = 0;
    return 1;
}

TEST_F(GraphSaveDialogTest, BrowseTakesTheTypeFromTheChosenPath) {
    FilePromptAccess access;
    access.PromptForFileName = ChooseJpeg;
    ScopedHook<RegisterFilePromptAccess, GetFilePromptAccess> hook(access);
    GrFileSaveDialog& d = Open();
    ASSERT_TRUE(d.Click(kSaveBrowseButton));
    // The extension is rewritten in the type's lower-case form; the rest of the path keeps its
    // capitals.
    EXPECT_EQ(d.ControlText(kSaveFileNameEdit), "/tmp/Pictures/Chart.jpeg");
    EXPECT_EQ(d.Control(kSaveTypeCombo).value, kGraphFileJpeg);
}

class CopyMetafileTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterGraphExportDialogsWithTheKit();
        std::vector<double> values{1, 3, 2, 5, 4};
        graph.AddDataLayers(0x10, 0, {values.data()}, 5, nullptr);
        graph.PrepareLayers();
    }
    ScopedHome home;
    Graph graph{nullptr};
};

TEST_F(CopyMetafileTest, DefaultsAskWithColourAndEmfAndTheChoiceCarriesOver) {
    MetafileCopySettings asked;
    asked.showDialog = 1;
    asked.StoreShowDialog();
    driver.Answer("GR_CopyMeta", kIdOk, {ControlInput::Value(kCopyShowDialogCheck, 0)});
    graph.CopyAsMetafile();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    const ShownDialog& shown = driver.Transcript().front();
    // These are the controls as the dialog opened, before the script cleared the box.
    for (const DialogControl& control : shown.pages.front().controls) {
        if (control.id == kCopyColourCheck || control.id == kCopyEmfRadio) {
            EXPECT_EQ(control.value, 1) << control.id;
        }
        if (control.id == kCopyWmfRadio) {
            EXPECT_EQ(control.value, 0);
        }
        if (control.id == kCopyToClipboardRadio) {
            EXPECT_FALSE(control.enabled);
        }
    }
    EXPECT_TRUE(platform::ClipboardHasFormat(platform::ClipboardFormat::kEnhancedMetafile));
    // "Graph Save Dlg" is 0 now: the next copy asks nothing.
    MetafileCopySettings stored;
    stored.Load();
    EXPECT_EQ(stored.showDialog, 0);
    // Replaces the first copy's metafile, so that the format check after the second copy cannot
    // pass on what was left over. No answer is queued this time, as no dialog may come up.
    platform::SetClipboardText("before");
    graph.CopyAsMetafile();
    EXPECT_EQ(driver.Transcript().size(), 1u);
    EXPECT_TRUE(platform::ClipboardHasFormat(platform::ClipboardFormat::kEnhancedMetafile));
    // asked still holds 1, so the store is back to asking when the test ends.
    asked.StoreShowDialog();
}

TEST_F(CopyMetafileTest, TheSaveDialogWritesTheTypeChosen) {
    const std::string path = home.Root() + "/Chosen.emf";
    driver.Answer("GR_FileSave", kIdOk,
                  {ControlInput::Text(kSaveFileNameEdit, path), ControlInput::Value(kSaveTypeCombo, kGraphFilePng),
                   ControlInput::Text(kSaveDpiEdit, "200")});
    graph.SaveAsDialog();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The type's extension replaces the one typed; the name keeps its case.
    EXPECT_TRUE(std::filesystem::exists(home.Root() + "/Chosen.png"));
    // The name was typed as Chosen.emf while PNG was chosen: nothing may be written under the
    // typed extension.
    EXPECT_FALSE(std::filesystem::exists(path));
    driver.Answer("GR_FileSave", kIdCancel);
    graph.SaveAsDialog();
    EXPECT_FALSE(ErrorPending());
}

TEST_F(CopyMetafileTest, CancelCopiesNothing) {
    MetafileCopySettings asked;
    asked.showDialog = 1;
    asked.StoreShowDialog();
    platform::SetClipboardText("kept");
    driver.Answer("GR_CopyMeta", kIdCancel);
    graph.CopyAsMetafile();
    EXPECT_EQ(platform::GetClipboardText(), "kept");
    MetafileCopySettings stored;
    stored.Load();
    // Cancel leaves the stored choice as it was, so the next copy asks again.
    EXPECT_EQ(stored.showDialog, 1);
}

}  // namespace
}  // namespace uitest
