// The group store and fetch templates repeat the storage defaults' controls
// with the other half hidden. They are separate template files, so this
// keeps them in step: a control moved, reworded or added in the defaults and
// not in a half (or the other way round) fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/kit/dialog_template.h"
#include "ui/templates/dialog_template_text.h"

namespace {

// The defaults' control and the half's: the same but for visibility, and
// the text of the prompt boxes, which each half words for its own groups.
std::string Row(DialogControl control, bool keepText) {
    control.visible = true;
    if (!keepText) control.text.clear();
    DialogTemplate one;
    one.controls.push_back(control);
    return DialogTemplateText(one);
}

TEST(StoreFetchTemplates, GroupHalvesKeepTheStorageDefaultsControls) {
    RegisterShellDialogTemplates();
    const DialogTemplate* defaults = FindDialogTemplate("GLOBAL_DB_OPTIONS");
    ASSERT_NE(defaults, nullptr);
    constexpr int kPromptStore = 1887, kPromptFetch = 1888;
    struct Half {
        const char* name;
        const char* caption;
        std::set<int> hidden;
        int prompt;
        const char* promptText;
    };
    const Half halves[] = {
        {"DB_GroupStore", "Group Store", {1884, 1885, 1886, kPromptFetch}, kPromptStore,
         "Display this dialog on future group stores"},
        {"DB_GroupFetch", "Group Fetch", {1880, 1881, 1882, 1883, kPromptStore, 1889, 1890}, kPromptFetch,
         "Display this dialog on future group fetches"},
    };
    for (const Half& half : halves) {
        SCOPED_TRACE(half.name);
        const DialogTemplate* shown = FindDialogTemplate(half.name);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->caption, half.caption);
        EXPECT_EQ(shown->clientWidth, defaults->clientWidth);
        EXPECT_EQ(shown->clientHeight, defaults->clientHeight);
        // Every control of the defaults, in order, then the line on where
        // the defaults are set.
        ASSERT_EQ(shown->controls.size(), defaults->controls.size() + 1);
        for (size_t i = 0; i < defaults->controls.size(); ++i) {
            const DialogControl& from = defaults->controls[i];
            const DialogControl& control = shown->controls[i];
            const bool prompt = from.id == kPromptStore || from.id == kPromptFetch;
            EXPECT_EQ(Row(control, !prompt), Row(from, !prompt)) << "control " << i;
            EXPECT_EQ(control.visible, half.hidden.count(from.id) == 0) << "control " << from.id;
            if (from.id == half.prompt) {
                EXPECT_EQ(control.text, half.promptText);
            }
        }
        EXPECT_EQ(shown->controls.back().text, "The defaults are set by Database Storage Defaults in the Options menu");
        EXPECT_TRUE(shown->controls.back().visible);
    }
}

}  // namespace
