// The menu tables of the main frame.
#include "ui/kit/frame_menus.h"

#include <algorithm>
#include <cctype>

#include "core/text/text_case.h"

namespace {

// Builds the program's menus as nested values, each item a command number with a caption or a
// popup with items of its own. BuildFrameMenuBar returns a new menu bar on each call, while
// ViewEqPopup hands out entries of one table that MakeViewEq fills on first use. Small builders
// supply the item lists that several menus share. The remaining functions work on finished menus
// and captions: they find an item by number, shorten a recent file's path, and move clashing "&"
// letters so that the items of a menu can be told apart by key.
Menu NewMenuItems() {
    return {MenuItem::Command(277, "&Workfile..."), MenuItem::Command(283, "&Database..."),
            MenuItem::Command(276, "&Program"), MenuItem::Command(24331, "&Text File")};
}

// Used by the File menu and by the popup of the empty frame area, so a change here shows in both.
Menu OpenMenuItems() {
    return {MenuItem::Command(24332, "&Ostrel Workfile..."), MenuItem::Command(24345, "&Foreign Data as Workfile..."),
            MenuItem::Command(24342, "&Database..."), MenuItem::Command(24343, "&Program..."),
            MenuItem::Command(24344, "&Text File...")};
}

// The object menu of object windows; the item at position 9 (11 in the
// menu bar's copy) is where the pane's "&View Options" go.
Menu ObjectItems() {
    // Positions count from 0, and "&View Options" stands at 9, empty until the pane's items go in.
    // An item added or removed above it shifts that position, here and in the menu bar's copy.
    return {MenuItem::Command(273, "Object cop&y ..."),    MenuItem::Command(472, "&Name..."),
            MenuItem::Command(1237, "&Delete"),            MenuItem::Command(418, "Freeze &Output"),
            MenuItem::Command(227, "S&tore to DB..."),     MenuItem::Command(238, "&Update from DB..."),
            MenuItem::Command(229, "&Print"),              MenuItem::Command(24333, "&Save"),
            MenuItem::Command(24334, "Save &As..."),       MenuItem::Popup("&View Options", {}),
            MenuItem::Command(470, "&Close")};
}

// Entries are reached by index, so each one is assigned to its own slot and nothing is appended.
// kViewEqPopupCount must exceed the highest index used; the largest plain number here is 127.
std::vector<MenuItem> MakeViewEq() {
    std::vector<MenuItem> popups(kViewEqPopupCount);
    // Gives every slot a popup with a placeholder name first, "Popup-5" for slot 5 for example.
    // Slots not assigned below stay like that, without items, and can still be asked for.
    for (int index = 0; index < kViewEqPopupCount; ++index) {
        popups[index].popup = true;
        popups[index].text = "Popup-" + std::to_string(index);
    }
    // ViewEqPopup falls back to this slot for an index out of range. It has a name but no items.
    popups[0].text = "Default-0";
    // A series' views and procedures: the command 1000 + the view code.
    popups[1] = MenuItem::Popup(
        "Series View-1",
        {MenuItem::Command(1000, "&SpreadSheet"), MenuItem::Command(1053, "&Graph..."),
         MenuItem::Command(1003, "&Histogram and Stats"), MenuItem::Command(1024, "Stats T&able"),
         MenuItem::Command(1015, "Stats by &Classification..."), MenuItem::Command(1014, "Simple H&ypothesis Tests"),
         MenuItem::Command(1016, "&Equality Tests by Classification..."),
         MenuItem::Command(1022, "Empirical Distribution &Tests..."), MenuItem::Command(1013, "&One-Way Tabulation..."),
         MenuItem::Command(1004, "Co&rrelogram..."), MenuItem::Command(1005, "&Unit Root Test..."),
         MenuItem::Command(1027, "&BDS Independence Test..."), MenuItem::Command(1199, "&Label")});
    // Its first procedure is the window's own command, not a series code.
    popups[2] = MenuItem::Popup(
        "Series Proc-2",
        {MenuItem::Command(218, "&Generate by Equation..."), MenuItem::Command(1035, "Generate by &Classification..."),
         MenuItem::Command(1029, "Resample..."), MenuItem::Command(1018, "Census X12..."),
         MenuItem::Command(1019, "&X11 (Historical)..."), MenuItem::Command(1028, "Tramo/Seats..."),
         MenuItem::Command(1011, "&Moving Average Methods..."), MenuItem::Command(1010, "&Exponential Smoothing..."),
         MenuItem::Command(1006, "Hodrick-Prescott &Filter..."), MenuItem::Command(1032, "Fre&quency Filter..."),
         MenuItem::Command(1040, "&Distribution Plot Data...")});
    // The MenuItem{} between the commands is a default-made item and serves as a separator, like
    // the named constant further down.
    popups[kWorkfileViewPopup] = MenuItem::Popup(
        "Workfile View-14", {MenuItem::Command(231, "&Details +/-"), MenuItem{},
                             MenuItem::Command(kWorkfileStatisticsCommand, "Workfile &Statistics")});
    // The first two commands, 202 and 242, are also in the Quick menu, where 202 is captioned
    // "&Sample...".
    popups[kWorkfileProcPopup] = MenuItem::Popup(
        "Workfile Proc-15",
        {MenuItem::Command(202, "Set &Sample..."), MenuItem::Command(242, "&Generate Series..."), MenuItem{},
         MenuItem::Command(203, "Structure/&Resize Current Page..."),
         MenuItem::Command(kWorkfileAppendCommand, "&Append to Current Page..."),
         MenuItem::Command(kWorkfileContractCommand, "&Contract Current Page..."),
         MenuItem::Command(kWorkfileCopyCommand, "Copy/E&xtract from Current Page..."),
         MenuItem::Command(kWorkfileSortCommand, "S&ort Current Page...")});
    // A table's views (the table and its label) and its procedures: the
    // Table Options sheet on the selection, grid lines and comment marks,
    // the title, sorting and editing.
    popups[kTableViewPopup] =
        MenuItem::Popup("Table View-16", {MenuItem::Command(1000, "&Table"), MenuItem::Command(1199, "&Label")});
    // Numbers are shared between object kinds: 1013 is "&Comments +/-" here, "&One-Way
    // Tabulation..." for a series and "&Pack Database" for a database. A number therefore has a
    // meaning just together with the popup it came from.
    popups[kTableProcPopup] = MenuItem::Popup(
        "Table Proc-17", {MenuItem::Command(1012, "Table &Options..."), MenuItem::Command(1009, "&Grid +/-"),
                          MenuItem::Command(1013, "&Comments +/-"), MenuItem{}, MenuItem::Command(482, "&Title..."),
                          MenuItem::Command(483, "&Sort..."), MenuItem::Command(481, "&Edit +/-")});
    // A text object's views.
    popups[24] = MenuItem::Popup("Text View-24", {MenuItem::Command(1000, "&Text"), MenuItem::Command(1199, "&Label")});
    // A factor analysis before and after its estimation.
    popups[120] = MenuItem::Popup("FactorAnalysis View-Invalid Estimates-120",
                                  {MenuItem::Command(1000, "&Specification"), MenuItem::Command(1199, "&Label")});
    // Before estimation the one procedure is to estimate. Slot 123 repeats this command first and
    // adds those that work on the results.
    popups[121] = MenuItem::Popup("FactorAnalysis Proc-Invalid Estimate-121",
                                  {MenuItem::Command(204, "Specify/&Estimate...")});
    // The codes 1000 to 1023 each occur once here, spread over the submenus in an order of their
    // own. A new view needs a code outside that range and not 1199, which is the label, while its
    // place in the menu is free.
    popups[122] = MenuItem::Popup(
        "FactorAnalysis View-Valid Estimates-122",
        {MenuItem::Command(1000, "&Specification"), MenuItem::Command(1001, "&Estimation Output"),
         MenuItem::Command(1015, "Rotation &Results"), MenuItem::Command(1010, "&Goodness-of-Fit Summary"),
         MenuItem::Popup("&Observed Covariance Matrix",
                         {MenuItem::Command(1002, "&Covariance"), MenuItem::Command(1003, "&Scaled Covariance"),
                          MenuItem::Command(1021, "&Observations"), MenuItem::Command(1022, "&Anti-image Covariance"),
                          MenuItem::Command(1023, "&Partial Correlation")}),
         MenuItem::Popup("Red&uced Covariance Matrix", {MenuItem::Command(1008, "Using &Initial Uniqueness"),
                                                        MenuItem::Command(1009, "Using &Final Uniqueness")}),
         MenuItem::Popup("&Fitted Covariance Matrix",
                         {MenuItem::Command(1004, "&Total Covariance"), MenuItem::Command(1005, "&Common Covariance")}),
         MenuItem::Popup("Res&idual Covariance Matrix", {MenuItem::Command(1006, "Using &Total Covariance"),
                                                         MenuItem::Command(1007, "Using &Common Covariance")}),
         MenuItem::Command(1020, "S&tructure Matrix"),
         MenuItem::Popup("Loa&dings", {MenuItem::Command(1016, "&Loadings Matrix"),
                                       MenuItem::Command(1017, "&Unrotated Loadings Matrix"),
                                       MenuItem::Command(1018, "Loadings &Graph...")}),
         MenuItem::Command(1019, "S&cores..."), MenuItem::Command(1011, "Eige&nvalues..."),
         MenuItem::Command(1012, "&Maximum Absolute Correlations"),
         MenuItem::Command(1013, "S&quared Multiple Correlations"),
         MenuItem::Command(1014, "&Kaiser's Measure of Sampling Adequacy"), MenuItem::Command(1199, "&Label")});
    popups[123] = MenuItem::Popup(
        "Factor Analysis Proc-Valid Estimate-123",
        {MenuItem::Command(204, "Specify/&Estimate..."), MenuItem::Command(1031, "&Rotate..."),
         MenuItem::Command(1032, "Make &Scores..."), MenuItem::Command(1033, "Name &Factors..."),
         MenuItem::Command(1034, "&Clear Rotation")});
    // ObjectItems is called again below for the menu bar's copy, so the two popups hold separate
    // items and changing one leaves the other alone.
    popups[kObjectsPopup] = MenuItem::Popup("Objects-26", ObjectItems());
    // These two commands go in front of the object items. That moves "&View Options" from position
    // 9 to 11 in this copy.
    Menu mainObjects = {MenuItem::Command(275, "New Ob&ject..."), MenuItem::Command(226, "&Fetch from DB...")};
    Menu objects = ObjectItems();
    mainObjects.insert(mainObjects.end(), objects.begin(), objects.end());
    popups[kMainMenuObjectsPopup] = MenuItem::Popup("Main Menu Objects-61", mainObjects);
    // 241 is the "&Cancel" entry of these popups and also stands behind "None available" in the
    // menu bar's Object menu.
    popups[kPageMenuPopup] = MenuItem::Popup(
        "Page-92", {MenuItem::Command(291, "&Rename Workfile Page..."), MenuItem::Command(292, "&Delete Workfile Page"),
                    MenuItem::Command(295, "&Save Workfile Page ..."), MenuItem::Command(241, "&Cancel")});
    popups[kNewPagePopup] = MenuItem::Popup(
        "New WF Page-97",
        {MenuItem::Command(289, "Specify by &Frequency/Range ..."), MenuItem::Command(290, "Specify by &Identifier Series ..."),
         MenuItem::Command(293, "C&opy/Extract from Current Page"), MenuItem::Command(294, "&Load Workfile Page..."),
         MenuItem::Command(24328, "&Paste from Clipboard as Page"), MenuItem::Command(241, "&Cancel")});
    // Nests the same New and Open lists as the File menu. 24324 is the Edit menu's paste command;
    // the caption alone is different here.
    popups[kMdiClientPopup] = MenuItem::Popup(
        "RButton-MDIClient 103", {MenuItem::Popup("New", NewMenuItems()), MenuItem::Popup("&Open", OpenMenuItems()),
                                  MenuItem::Command(24324, "&Paste as new Workfile"), MenuItem::Command(241, "&Cancel")});
    // These are the numbers of the Edit menu's items, so a choice here gives the same command. The
    // captions leave out the keys that the Edit menu shows after "\b".
    popups[73] = MenuItem::Popup(
        "TextWindow-RButton-73",
        {MenuItem::Command(24321, "&Undo"), MenuItem::Command(24322, "Cu&t"), MenuItem::Command(24323, "&Copy"),
         MenuItem::Command(24324, "&Paste"), MenuItem::Command(24325, "&Delete"), MenuItem::Command(24351, "&Find..."),
         MenuItem::Command(24352, "&Replace..."), MenuItem::Command(24353, "&Next")});
    // A program window's: its Run first, then the text window's items.
    popups[kProgramWindowPopup] = MenuItem::Popup(
        "ProgramWindow-RButton-74",
        {MenuItem::Command(228, "&Run"), MenuItem::Command(0, ""), MenuItem::Command(24321, "&Undo"),
         MenuItem::Command(24322, "Cu&t"), MenuItem::Command(24323, "&Copy"), MenuItem::Command(24324, "&Paste"),
         MenuItem::Command(24325, "&Delete"), MenuItem::Command(24351, "&Find..."),
         MenuItem::Command(24352, "R&eplace..."), MenuItem::Command(24353, "&Next")});
    // Uses 1210 to 1215 with meanings of its own: 1212 deletes an equation here, but in the
    // variable popup below it is "&Properties...".
    popups[kModelEquationPopup] = MenuItem::Popup(
        "ModelEquationView-RButton-84",
        {MenuItem::Command(1213, "&Open Link"), MenuItem::Command(1214, "&Update Link"),
         MenuItem::Command(1215, "&Break Link"), MenuItem::Command(1211, "&Insert..."),
         MenuItem::Command(1212, "&Delete"), MenuItem::Command(24324, "P&aste"),
         MenuItem::Command(1210, "&Properties...")});
    // Covers 1210 to 1221 without a gap, though not in order. The overlap with the equation popup
    // above means that a command has to be handled by the view that showed the menu.
    popups[kModelVariablePopup] = MenuItem::Popup(
        "ModelVariableView-RButton-85",
        {MenuItem::Command(1212, "&Properties..."), MenuItem::Command(1210, "&Dependencies..."),
         MenuItem::Command(1211, "&Filter/Sort..."),
         MenuItem::Command(1213, "M&ake Group/Table..."), MenuItem::Command(1214, "&Make Graph object..."),
         MenuItem::Command(1215, "&Open selected Series..."), MenuItem::Command(1218, "Open &Link for selected"),
         MenuItem::Command(1216, "Solve &Control for Target..."),
         MenuItem::Command(1217, "Cop&y ..."), MenuItem::Command(1219, "&Store series ..."),
         MenuItem::Command(1220, "D&elete series..."), MenuItem::Command(1221, "Fetc&h series ...")});
    // Replaces the placeholder name alone; the slot remains a popup without items.
    popups[127].text = "EditField-RButton-127";
    // A graph window's View menu and its Proc menus: the single graph's, and
    // a multiple graph's with nothing, a member graph or another object
    // selected. 1210 to 1219 are the graph's menu actions.
    const MenuItem separator;
    // This item, removeSelected and save are made once and copied into the graph menus that need
    // them, which keeps number and caption the same in each.
    const MenuItem copy = MenuItem::Command(24323, "C&opy...");
    const MenuItem removeSelected = MenuItem::Command(475, "&Remove selected");
    const MenuItem save = MenuItem::Command(1218, "Sa&ve graph to disk...");
    // Command 1000 is the first view in each of the view menus in this table, whatever the kind of
    // object.
    popups[kGraphViewPopup] = MenuItem::Popup(
        "Graph View-21",
        {MenuItem::Command(1000, "&Graph"), MenuItem::Command(474, "&Zoom +/-"), MenuItem::Command(1199, "&Label")});
    // 1217 is the options command for one graph. The menus of a multiple graph use it for the
    // selection and 1210 for all graphs.
    popups[kSingleGraphProcPopup] = MenuItem::Popup(
        "Single Graph Proc-18",
        {copy, separator, MenuItem::Command(1217, "O&ptions..."), separator, MenuItem::Command(1215, "Add &text..."),
         MenuItem::Command(1216, "Add &lines && shading..."), MenuItem::Command(1214, "T&emplates..."),
         MenuItem::Command(1219, "&Sort..."), separator, removeSelected, separator, save});
    // Nothing is selected, so the items that need a selection, 1217, 1219 and "&Remove selected",
    // are left out. 1216 is captioned for all graphs here.
    popups[kMultipleGraphPopup] = MenuItem::Popup(
        "Multiple Graph-No Selection Popup-50",
        {copy, separator, MenuItem::Command(1210, "Optio&ns on all graphs..."),
         MenuItem::Command(1212, "&Position and align graphs..."),
         MenuItem::Command(1216, "A&dd lines && shading to all graphs..."), MenuItem::Command(1215, "Add &text..."),
         MenuItem::Command(1214, "T&emplates..."), separator, save});
    // With a member graph selected, 1216 is captioned for the selection, and shading for all
    // graphs has the separate number 1213.
    popups[kMemberGraphPopup] = MenuItem::Popup(
        "Multiple Graph -With Select Popup 51",
        {copy, separator, MenuItem::Command(1217, "Optio&ns for selected..."),
         MenuItem::Command(1216, "&Add lines && shading to selected..."), MenuItem::Command(1219, "&Sort selected..."),
         removeSelected, separator, MenuItem::Command(1210, "Options on all &graphs..."),
         MenuItem::Command(1212, "&Position and align graphs..."),
         MenuItem::Command(1213, "A&dd shading to all graphs..."), MenuItem::Command(1215, "Add &text..."),
         MenuItem::Command(1214, "T&emplates..."), separator, save});
    // Another object than a graph is selected, so there is no item for lines and shading on the
    // selection; scaling on all graphs, 1211, is offered in this graph menu alone.
    popups[kGraphObjectPopup] = MenuItem::Popup(
        "Multiple Graph-With Selection Popup-68",
        {copy, separator, MenuItem::Command(1217, "Optio&ns for selected..."), MenuItem::Command(1219, "&Sort selected..."),
         removeSelected, separator, MenuItem::Command(1210, "Options on all &graphs..."),
         MenuItem::Command(1211, "Sca&ling on all graphs..."), MenuItem::Command(1212, "&Position and align graphs..."),
         MenuItem::Command(1213, "A&dd shading to all graphs..."), MenuItem::Command(1215, "Add &text..."),
         MenuItem::Command(1015, "T&emplates..."), separator, save});
    // A spool's members: the same items for a nested spool, which also
    // flattens and hides or shows its members by kind.
    Menu member = {MenuItem::Command(1218, "&Show/Hide"),    MenuItem::Command(6660, "&Edit"),
                   MenuItem::Command(1215, "E&xtract"),      MenuItem::Command(1216, "&Remove"),
                   MenuItem::Command(6662, "Pr&int"),        separator,
                   MenuItem::Command(6648, "&Name..."),      MenuItem::Command(6649, "&Comment..."),
                   MenuItem::Command(6661, "Reset Si&ze")};
    // Copied before either list gets its ending. If member were completed first, the nested
    // spool's menu would have the properties item in its middle.
    Menu child = member;
    child.push_back(MenuItem::Command(1217, "&Flatten"));
    // In these two submenus the show number is the hide number plus 4: tables are hidden by 6652
    // and shown by 6656.
    child.push_back(MenuItem::Popup("&Hide", {MenuItem::Command(6651, "&All"), MenuItem::Command(6652, "&Tables"),
                                             MenuItem::Command(6653, "&Graphs"), MenuItem::Command(6654, "T&ext")}));
    child.push_back(MenuItem::Popup("Sho&w", {MenuItem::Command(6655, "&All"), MenuItem::Command(6656, "&Tables"),
                                             MenuItem::Command(6657, "&Graphs"), MenuItem::Command(6658, "T&ext")}));
    child.push_back(separator);
    child.push_back(MenuItem::Command(6650, "&Properties"));
    // From here on the list for plain members is finished, and child no longer follows it.
    member.push_back(separator);
    member.push_back(MenuItem::Command(6650, "&Properties..."));
    popups[kSpoolChildPopup] = MenuItem::Popup("SpoolTree-RButton(ChildSpool)-113", child);
    popups[kSpoolMemberPopup] = MenuItem::Popup("SpoolTree-RButton(NonSpool)-114", member);
    // Acts on the spool as a whole and has its own numbers for hide and show. They keep no fixed
    // distance: all is 1210 and 1211, tables 1212 and 1213, but graphs are 1220 and 1222 and text
    // 1221 and 1223. One cannot be computed from the other.
    popups[kSpoolParentPopup] = MenuItem::Popup(
        "Spool-RButton(ParentSpool)-117",
        {MenuItem::Command(24324, "&Paste"), MenuItem::Command(1219, "&Flatten All"), MenuItem::Command(229, "P&rint All"),
         separator,
         MenuItem::Popup("&Hide", {MenuItem::Command(1210, "&All"), MenuItem::Command(1212, "&Tables"),
                                   MenuItem::Command(1220, "&Graphs"), MenuItem::Command(1221, "T&ext")}),
         MenuItem::Popup("Sho&w", {MenuItem::Command(1211, "&All"), MenuItem::Command(1213, "&Tables"),
                                   MenuItem::Command(1222, "&Graphs"), MenuItem::Command(1223, "T&ext")})});
    // A database window's items are the database's procedures by code
    // (1000 and the code); 1238 deletes the whole database.
    const MenuItem allObjects = MenuItem::Command(1010, "&All Objects");
    // Made once, like the items around it, because the procedure menu and the database's
    // right-click popup both list it.
    const MenuItem easyQuery = MenuItem::Command(1011, "&Easy Query...");
    const MenuItem advancedQuery = MenuItem::Command(1012, "Advanced &Query...");
    // Shared by the procedure menu and the popup on selected rows, as is the description item
    // below.
    const MenuItem exportRows = MenuItem::Command(1020, "E&xport to Workfile...");
    const MenuItem description = MenuItem::Command(1022, "Object &Description...");
    const MenuItem linkOptions = MenuItem::Command(1027, "&Link Options...");
    const MenuItem registry = MenuItem::Command(1029, "Database Re&gistry...");
    popups[kDatabaseViewPopup] = MenuItem::Popup(
        "Database View-77", {MenuItem::Command(1000, "&Object List"), MenuItem::Command(1025, "&Summary"),
                             MenuItem::Command(1026, "&Alias Map")});
    // The longest of the database menus. Deleting the whole database is in this one alone; the
    // popup on selected rows has 1237, the delete command of the object menu.
    popups[kDatabaseProcPopup] = MenuItem::Popup(
        "Database Proc-78",
        {allObjects, easyQuery, advancedQuery, separator, exportRows, description, separator,
         MenuItem::Command(1015, "&Rename Database..."), MenuItem::Command(1016, "&Copy Database..."),
         MenuItem::Command(1013, "&Pack Database"), MenuItem::Command(1014, "C&heck Database"),
         MenuItem::Command(1021, "Repair Data&base"),
         MenuItem::Command(kDeleteWholeDatabaseCommand, "Delete &Whole Database..."), separator, linkOptions,
         MenuItem::Command(1028, "Add to Registr&y"), registry});
    // 472 is the object menu's "&Name..." command, captioned as a rename for database rows.
    popups[kDatabaseRowsPopup] = MenuItem::Popup(
        "Database-RButton(Selection)-67",
        {description, exportRows, separator, MenuItem::Command(24323, "&Copy"), MenuItem::Command(472, "&Rename..."),
         MenuItem::Command(1237, "De&lete")});
    // For a click with no rows selected: queries, paste and settings, but none of the commands
    // that need a selected object.
    popups[kDatabasePopup] = MenuItem::Popup(
        "Database-RButton-76",
        {allObjects, easyQuery, advancedQuery, separator, MenuItem::Command(24324, "&Paste"), separator, linkOptions,
         registry});
    // 1012 opens the browser here, although the other database menus caption the same number
    // "Advanced &Query...".
    popups[kBrowsedDatabasePopup] = MenuItem::Popup(
        "Database-RButton(Browser)-106", {MenuItem::Command(1012, "&Browse..."), separator, registry});
    return popups;
}

}  // namespace

// Returned by value and built anew each time, so a caller may change its copy, for instance with
// GiveUniqueMnemonics, without touching another.
Menu BuildFrameMenuBar() {
    Menu file = {
        MenuItem::Popup("&New", NewMenuItems()),
        MenuItem::Popup("&Open", OpenMenuItems()),
        MenuItem::Command(24333, "&Save"),
        MenuItem::Command(24334, "Save &As..."),
        MenuItem::Command(470, "&Close"),
        MenuItem::Popup("&Import", {MenuItem::Command(226, "&Fetch from DB..."), MenuItem::Command(280, "&TSD File Import..."),
                                    MenuItem::Command(791, "DRI Basic Economics Database..."),
                                    MenuItem::Command(790, "&Read Text-Lotus-Excel...")}),
        MenuItem::Popup("&Export", {MenuItem::Command(227, "&Store to DB..."), MenuItem::Command(281, "&TSD File Export..."),
                                    MenuItem::Command(792, "&Write Text-Lotus-Excel...")}),
        MenuItem::Command(229, "&Print"),
        MenuItem::Command(236, "Prin&t Setup..."),
        MenuItem::Command(228, "&Run..."),
        MenuItem::Command(24310, "E&xit"),
    };
    // The "\b" divides the caption from the key shown beside it. MarkFreeLetter stops at that
    // character, so a letter of "Ctrl+Z" cannot become the mnemonic.
    Menu edit = {MenuItem::Command(24321, "&Undo  \bCtrl+Z"),  MenuItem::Command(24322, "&Cut  \bCtrl+X"),
                 MenuItem::Command(24323, "C&opy  \bCtrl+C"),  MenuItem::Command(24324, "&Paste  \bCtrl+V"),
                 MenuItem::Command(24329, "Paste &Special..."), MenuItem::Command(24325, "&Delete  \bDel"),
                 MenuItem::Command(24351, "&Find...\bCtrl+F"), MenuItem::Command(24352, "&Replace...\bCtrl+H"),
                 MenuItem::Command(24353, "&Next   \bF3"),      MenuItem::Command(225, "&Merge")};
    Menu quick = {
        MenuItem::Command(202, "&Sample..."),
        MenuItem::Command(242, "&Generate Series..."),
        MenuItem::Command(272, "S&how ..."),
        MenuItem::Command(287, "G&raph ..."),
        MenuItem::Command(215, "E&mpty Group (Edit Series)"),
        MenuItem::Popup("Ser&ies Statistics",
                        {MenuItem::Command(222, "&Histogram and Stats"), MenuItem::Command(207, "&Correlogram..."),
                         MenuItem::Command(208, "&Unit Root Test..."), MenuItem::Command(258, "&Exponential Smoothing..."),
                         MenuItem::Command(223, "Hodrick-Prescott &Filter...")}),
        MenuItem::Popup("Grou&p Statistics",
                        {MenuItem::Popup("&Descriptive Statistics", {MenuItem::Command(260, "&Common sample"),
                                                                      MenuItem::Command(267, "&Individual samples")}),
                         MenuItem::Command(220, "Co&variances"), MenuItem::Command(261, "Co&rrelations"),
                         MenuItem::Command(259, "&Cross Correlogram"), MenuItem::Command(262, "Co&integration Test"),
                         MenuItem::Command(224, "&Granger Causality Test")}),
        MenuItem::Command(240, "&Estimate Equation..."),
        MenuItem::Command(221, "Estimate &VAR..."),
    };
    // "&&" in a caption stands for one visible ampersand and marks no letter, as in "&Dates &&
    // Frequency Conversion...", whose mnemonic is D.
    Menu options = {
        MenuItem::Command(234, "&Window and Font Options..."),
        MenuItem::Command(233, "File &Locations..."),
        MenuItem::Command(257, "&Programs..."),
        MenuItem::Command(239, "&Dates && Frequency Conversion..."),
        MenuItem::Command(285, "Data&base Registry..."),
        MenuItem::Command(286, "Database S&torage Defaults..."),
        MenuItem::Command(296, "W&orkfile Storage Defaults ..."),
        MenuItem::Command(268, "&Estimation Defaults..."),
        MenuItem::Command(245, "&Graphics Defaults..."),
        MenuItem::Command(269, "&Spreadsheet Defaults..."),
        MenuItem::Command(251, "Alp&ha Truncation ..."),
        MenuItem::Popup("A&uto-Series in Stats",
                        {MenuItem::Command(302, "&Report evaluation errors in statistical views && procs"),
                         MenuItem::Command(303, "&Treat evaluation errors as NAs")}),
        MenuItem::Popup("Se&ries Labels", {MenuItem::Command(270, "&Automatic command history in series label"),
                                           MenuItem::Command(271, "&No automatic labels")}),
        MenuItem::Command(288, "&Advanced System Configuration ..."),
    };
    Menu window = {MenuItem::Command(278, "&Close All"), MenuItem::Command(476, "Close All &Objects"),
                   MenuItem::Command(199, "&Swap Command-Edit Focus\bF5"), MenuItem::Command(198, "&Activate Next\bF6")};
    Menu help = {
        MenuItem::Command(1906, "&Ostrel Help Topics ..."),
        MenuItem::Command(1908, "&READ ME"),
        MenuItem::Popup("&Quick Help Reference",
                        {MenuItem::Command(1900, "&Object Reference"), MenuItem::Command(1907, "&Basic Command Reference"),
                         MenuItem::Command(1902, "&Function Reference"), MenuItem::Command(1903, "&Matrix Reference"),
                         MenuItem::Command(1904, "&Programming Reference"),
                         MenuItem::Command(1913, "&What's New in Ostrel 6"),
                         MenuItem::Command(1909, "&Sample Programs && Data")}),
        MenuItem::Command(1912, "&Users Guide I (pdf)"),
        MenuItem::Command(1916, "Users &Guide II (pdf)"),
        MenuItem::Command(1914, "&Command Reference (pdf)"),
        MenuItem::Command(1911, "Ostrel on the &Web"),
        MenuItem::Command(248, "&About Ostrel"),
    };
    return {MenuItem::Popup("&File", file),
            MenuItem::Popup("&Edit", edit),
            MenuItem::Popup("&Object", {MenuItem::Command(241, "None available")}),
            MenuItem::Popup("&View", {MenuItem::Command(471, "&View...")}),
            MenuItem::Popup("&Proc", {MenuItem::Command(471, "&Proc...")}),
            MenuItem::Popup("&Quick", quick),
            MenuItem::Popup("Op&tions", options),
            MenuItem::Popup("&Window", window),
            MenuItem::Popup("&Help", help)};
}

// The reference stays valid for the rest of the run and is const; a caller that wants to alter a
// popup has to copy it.
const MenuItem& ViewEqPopup(int index) {
    // Built on the first call and kept, so later calls cost no more than the index check.
    static const std::vector<MenuItem> popups = MakeViewEq();
    if (index < 0 || index >= kViewEqPopupCount) index = 0;
    return popups[index];
}

// Works in a fixed order: quotes off, working directory off, then shortening, then the number in
// front. The length is measured on the path alone, without the "&1 " prefix.
std::string RecentFileMenuText(int number, const std::string& entry, const std::string& workingDirectory,
                               int maxChars) {
    std::string path = entry;
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    // Trailing slashes go, so "/data/" and "/data" behave alike. A plain "/" becomes empty and
    // then nothing is cut from the path.
    std::string directory = workingDirectory;
    while (!directory.empty() && directory.back() == '/') directory.pop_back();
    // Letter case is ignored. The slash after the directory must be there, so "/data" does not
    // match "/database/a.wf", and at least one character must follow it. "/home/u/a.wf" under
    // "/home/u" becomes "a.wf".
    if (!directory.empty() && path.size() > directory.size() + 1 &&
        UpperAscii(path.substr(0, directory.size())) == UpperAscii(directory) && path[directory.size()] == '/')
        path = path.substr(directory.size() + 1);
    // A limit of 3 or less turns shortening off, because the dots alone would use it up.
    if (maxChars > 3 && static_cast<int>(path.size()) > maxChars) {
        // Keep the file name whole where it fits and cut the folders.
        const size_t keepRight = std::min(path.size(), static_cast<size_t>(maxChars - 3) * 2 / 3);
        // A limit of 33 leaves 30 characters beside the dots: 20 from the end of the path and 10
        // from its start.
        const size_t keepLeft = static_cast<size_t>(maxChars - 3) - keepRight;
        // The result is exactly maxChars long.
        path = path.substr(0, keepLeft) + "..." + path.substr(path.size() - keepRight);
    }
    return "&" + std::to_string(number) + " " + path;
}

// Searches depth first in menu order and returns the first hit, so of several items with one
// number the topmost is found. A popup's own number is not compared. The pointer leads into the
// menu's storage and goes stale when items are added or removed there; null means not found.
MenuItem* FindMenuItem(Menu& menu, int id) {
    for (MenuItem& item : menu) {
        if (!item.popup && item.id == id) return &item;
        if (item.popup)
            if (MenuItem* found = FindMenuItem(item.items, id)) return found;
    }
    return nullptr;
}

// Returns the marked letter in lower case, so "&Save" and "&sort" count as a clash, or 0 without a
// mark. An "&" as the last character marks nothing, as no letter follows it.
char MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            // Steps over both characters of a pair. Otherwise the second "&" of "&&x" would be
            // taken as a mark on x.
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

namespace {

// The text without its mark ("&&" stays).
std::string WithoutMark(const std::string& text) {
    // "Sa&ve && go" becomes "Save && go". Pairs are copied whole, since halving one would turn it
    // into a mark.
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') {
            plain += "&&";
            ++i;
        } else if (text[i] != '&') {
            plain += text[i];
        }
    }
    return plain;
}

// Digits count as well, so a caption such as "&1 a.wf" can keep or get a mark on a number.
bool IsLetter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The text marked at the first letter not in taken, word starts first; the
// unmarked text when none is free. The accelerator after "\b" is no part
// of the caption.
std::string MarkFreeLetter(const std::string& text, const std::string& taken) {
    // The old mark goes first, so the result has one mark at most and the positions below refer to
    // the bare text.
    const std::string plain = WithoutMark(text);
    // Without a "\b" find returns npos, the largest value, and the minimum makes that the length
    // of the text.
    const size_t end = std::min(plain.find('\b'), plain.size());
    // Positions in order of preference. For "Save As" the first pass gives S and A, the second a,
    // v, e and s.
    std::vector<size_t> order;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < end; ++i) {
            // Both characters are skipped, so a pair is neither split nor chosen.
            if (plain[i] == '&' && i + 1 < end && plain[i + 1] == '&') {
                ++i;
                continue;
            }
            // The test for 0 comes first and keeps the index i - 1 from running below the start.
            const bool wordStart = i == 0 || !IsLetter(plain[i - 1]);
            if (IsLetter(plain[i]) && wordStart == (pass == 0)) order.push_back(i);
        }
    for (size_t at : order) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(plain[at])));
        // With s taken, "Sort..." comes out as "S&ort...". The comparison is in lower case, as the
        // letters in taken are.
        if (taken.find(letter) == std::string::npos) return plain.substr(0, at) + "&" + plain.substr(at);
    }
    return plain;
}

}  // namespace

// The first item with a letter keeps it and later ones give way. Each menu level has its own set
// of letters, so a submenu may repeat those of its parent. Items without a mark are left unmarked.
void GiveUniqueMnemonics(Menu& menu) {
    std::string taken;
    // Holds pointers into the menu, which stay good because from here on texts change but no item
    // is added or removed.
    std::vector<MenuItem*> moved;
    for (MenuItem& item : menu) {
        if (item.popup) GiveUniqueMnemonics(item.items);
        const char letter = MnemonicOf(item.text);
        if (!letter) continue;
        // Clashing items are put aside until all others have claimed their letters. Moving them at
        // once could take a letter that an item further down is marked with.
        if (taken.find(letter) == std::string::npos) taken += letter;
        else moved.push_back(&item);
    }
    // For "&Copy", "&Cut" and "&Undo" the letters c and u are taken by now, so the second item
    // becomes "Cu&t".
    for (MenuItem* item : moved) {
        item->text = MarkFreeLetter(item->text, taken);
        // The new letter is entered before the next item is moved, or two moved items could get
        // the same one. A text left without a mark gives 0 and adds nothing.
        if (const char letter = MnemonicOf(item->text)) taken += letter;
    }
}
