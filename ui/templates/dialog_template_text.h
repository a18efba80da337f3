// Dialog templates as text: the format the template files under ui/ are
// written in, its writer and its reader. A file holds one or more
// templates; the build embeds every file and the kit reads them at start-up.
//
//     # A comment line.
//     dialog EQ_TEST_WALD
//     caption "Wald Test"
//     size 360 112
//     stacked                             (only for stacked panels, below)
//     font "Sans" 8                       (only when not the default font)
//     control 0xFFFF groupbox "Coefficient restrictions" 8 6 344 66
//     control 1 defbutton "OK" 180 80 75 23
//     control 1001 edit "" 16 24 328 18 limit=200
//     control 1002 combo "" 16 48 120 80 value=-1 items="Linear|Log"
//     end
//
// A stacked template lays panels over one another in one place, of which
// its dialog shows one at a time (the settings of the method chosen): the
// controls of two panels may cover each other in the template.
//
// A control line is the id (decimal or 0x hexadecimal), the kind, the
// quoted text and the rectangle (left, top, width, height) in dialog units,
// then optional words: value=N, limit=N, disabled, hidden, password,
// multiline and readonly (edits), colour=0xRRGGBB (the text's),
// items="a|b|c" and font="Face",height[,weight[,italic]]. Inside quotes a backslash
// escapes a quote, a backslash, a bar (in items), and \n a line break.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/kit/dialog_template.h"

// The text of one template in the format above, ending with "end\n".
std::string DialogTemplateText(const DialogTemplate& dialogTemplate);

// Reads every template of a file's text. On a fault, false with error
// naming the line ("line 7: unknown control kind \"edti\"") and the
// templates read before it in templates.
bool ReadDialogTemplateText(std::string_view text, std::vector<DialogTemplate>& templates, std::string& error);

// Registers the templates of every file the build embedded, in file order;
// a fault in an embedded file is a programmer error (the tests read them
// all).
void RegisterEmbeddedDialogTemplates();

// The embedded files: their paths below ui/ and their texts.
struct EmbeddedTemplateFile {
    const char* path;
    const char* text;
};
const std::vector<EmbeddedTemplateFile>& EmbeddedDialogTemplateFiles();
