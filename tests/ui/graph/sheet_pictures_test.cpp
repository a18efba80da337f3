// The picture sheet of the graph options' lists for a reviewer (build/pictures/sheet/): every style list's items stacked, and the line, fill, axis and legend rows and the box plot of a sample attribute set.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "ui/graph/element_display_lists.h"
#include "ui/graph/style_combos.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"
#include "support/build_paths.h"


namespace {

std::filesystem::path SheetFolder() {
    const std::filesystem::path dir = std::filesystem::path(BuildTreePath("pictures/sheet"));
    // Creates missing parents as well and accepts a folder that is already there, so each sheet
    // can ask for the folder anew.
    std::filesystem::create_directories(dir);
    return dir;
}

// Plays the part of the dialog around the lists, so they can draw into an image with no options
// sheet open. Both tests use its combo box 10 and its list box 20.
class PictureOwner : public StyleComboOwner {
public:
    PictureOwner() {
        std::vector<DialogControl> controls{MakeControl(10, ControlKind::kComboBox, "", MakeRect(0, 0, 140, 18)),
                                            MakeControl(20, ControlKind::kListBox, "", MakeRect(0, 0, 300, 206))};
        // The check boxes are there because drawing can depend on their state. They are switched
        // on further down, so the box plot picture is made with all six of its parts ticked.
        for (int id : {kPatternAlwaysCheck, kBoxPlotMedianCheck, kBoxPlotWhiskersCheck, kBoxPlotStaplesCheck,
                       kBoxPlotNearCheck, kBoxPlotFarCheck, kBoxPlotMeanCheck})
            controls.push_back(MakeControl(id, ControlKind::kCheckBox, "", MakeRect(0, 0, 10, 10)));
        // The order matters: the template is registered under its name, the dialog is created for
        // that name and loaded, and only then are there controls whose values can be set.
        RegisterDialogTemplate("TEST_SHEET_PICTURES", "Pictures", 400, 300, controls);
        dialog = std::make_unique<TDialog>(nullptr, "TEST_SHEET_PICTURES");
        dialog->LoadTemplate();
        for (int id : {kPatternAlwaysCheck, kBoxPlotMedianCheck, kBoxPlotWhiskersCheck, kBoxPlotStaplesCheck,
                       kBoxPlotNearCheck, kBoxPlotFarCheck, kBoxPlotMeanCheck})
            dialog->SetControlValue(id, 1);
    }
    TDialog& OwnerDialog() override { return *dialog; }
    // The same fixed colour for whichever element is asked about, which keeps the pictures alike
    // from run to run.
    uint32_t GetOwnerColor(int) override { return 0x3070C0; }
    std::unique_ptr<TDialog> dialog;
};

// Rows of `height` pixels, `count` of them, each drawn by `draw` into its
// rectangle of one image; the file's size.
uintmax_t WriteSheet(const std::string& name, int width, int height, int count,
                     const std::function<void(GraphDevice*, int, const Rect&)>& draw) {
    // One tall image holds the rows without gaps. With a height of 16 and 12 rows it is 192 pixels
    // high, and row 2 gets the strip from 32 to 48.
    auto image = NewItemPicture(width, height * count);
    GraphDevice device;
    // The device draws into an image owned by this function. It is detached before the file is
    // written, and the image is declared first so that it outlives the device.
    device.AttachDC(image.get());
    for (int row = 0; row < count; ++row) draw(&device, row, Rect{0, row * height, width, (row + 1) * height});
    device.DetachDC();
    const std::filesystem::path file = SheetFolder() / (name + ".png");
    image->WritePng(file.string());
    // A missing file gives 0, which fails the caller's check with the name of the sheet; file_size
    // on its own would throw for a missing file.
    return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
}

TEST(SheetPictures, EveryStyleListsItems) {
    PictureOwner owner;
    // The symbol combo gets the address of this variable, so it must live at least as long as the
    // sheets that are drawn below.
    uint32_t colour = 0x3070C0;
    struct Sheet {
        const char* name;
        std::unique_ptr<LAttrCombo> combo;
        int items, height;
    };
    // Filled one by one because the entries hold unique_ptr members, which an initializer list
    // would have to copy.
    std::vector<Sheet> sheets;
    // The two numbers at the end are the rows to draw and the height of each. They are given by
    // hand, so a combo that gains an item needs its row count raised here.
    sheets.push_back({"patterns", std::make_unique<LPatCombo>(&owner, 10, nullptr), 12, 16});
    sheets.push_back({"widths", std::make_unique<LWidthCombo>(&owner, 10, nullptr), 13, 18});
    sheets.push_back({"frames", std::make_unique<FrameCombo>(&owner, 10), 17, 18});
    sheets.push_back({"symbols", std::make_unique<LSymbolCombo>(&owner, 10, &colour), 14, 16});
    sheets.push_back({"shades", std::make_unique<LGrayShadeCombo>(&owner, 10, nullptr), 17, 16});
    sheets.push_back({"hatches", std::make_unique<LHatchCombo>(&owner, 10, nullptr), 7, 16});
    sheets.push_back({"colour", std::make_unique<LColorCombo>(&owner, 1, 10, nullptr, nullptr, nullptr), 1, 16});
    for (Sheet& sheet : sheets) {
        // The test only demands a file that is not empty. Whether the items look right is left to
        // the person who opens the picture.
        EXPECT_GT(WriteSheet(sheet.name, 140, sheet.height, sheet.items,
                             [&](GraphDevice* device, int row, const Rect& rect) {
                                 // The last argument is set for the third row alone, so a sheet of
                                 // three or more rows shows both ways of drawing; the single
                                 // colour row is drawn with it unset.
                                 sheet.combo->DrawItem(device, row, rect, row == 2);
                             }),
                  0u)
            << sheet.name;
    }
}

TEST(SheetPictures, EveryDisplayList) {
    PictureOwner owner;
    GrAttributes set;
    static const char* const names[] = {"GDP", "Consumption", "Investment", "Exports", "Imports"};
    // Spreads the styles so that neighbouring rows differ: the gray steps run 0, 3, 6, 9, 12 and
    // the axes 0, 1, 2, 3, 0. The last series takes symbol 0x80 in place of 12, to have a value
    // outside the run.
    for (int n = 0; n < 5; ++n) {
        GraphElementStyle* element = set.GetElement(n, 1);
        element->name = names[n];
        element->linePattern = static_cast<uint8_t>(n);
        element->symbol = static_cast<uint8_t>(n == 4 ? 0x80 : n * 3);
        element->fillHatch = static_cast<uint8_t>(n);
        element->fillGray = static_cast<uint8_t>(3 * n);
        element->requestedAxis = static_cast<uint8_t>(n % 4);
    }
    // Five blank items give the list box as many rows as there are series; what is seen in them
    // comes from the DrawItem of the display lists.
    owner.dialog->SetControlItems(20, std::vector<std::string>(5));
    // The four row lists share this index by address. It stays 0 while the second row is drawn
    // with its last argument set, so the two can be told apart in the pictures.
    int current = 0;
    LineDisplayList lines(owner.dialog.get(), 20, &current, &set, nullptr);
    BarDisplayList bars(owner.dialog.get(), 20, &current, &set);
    ScaleDisplayList scales(owner.dialog.get(), 20, &current, &set);
    LegendDisplayList legends(owner.dialog.get(), 20, &current, &set);
    struct Sheet {
        const char* name;
        ElementDisplayList* list;
        int height;
    } sheets[] = {{"line_rows", &lines, 22}, {"fill_rows", &bars, 32}, {"axis_rows", &scales, 18},
                  {"legend_rows", &legends, 18}};
    for (const Sheet& sheet : sheets) {
        EXPECT_GT(WriteSheet(sheet.name, 300, sheet.height, 5,
                             [&](GraphDevice* device, int row, const Rect& rect) {
                                 sheet.list->DrawItem(device, row, rect, row == 1);
                             }),
                  0u)
            << sheet.name;
    }
    // Set before the box plot list is created and drawn, so that the picture has the notched form.
    set.boxPlotBytes[13] = 2;  // notched
    BoxPlotDisplayList box(owner.dialog.get(), 20, &set, 1030);
    // The box plot is a single item filling the whole list box, hence one row with the 300 by 206
    // size given to control 20 above.
    EXPECT_GT(WriteSheet("box_plot", 300, 206, 1,
                         [&](GraphDevice* device, int row, const Rect& rect) { box.DrawItem(device, row, rect, 0); }),
              0u);
}

}  // namespace
