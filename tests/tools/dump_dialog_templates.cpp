// Writes every dialog template the started program holds into a folder, one
// template file per template: the first draft of a template file when a
// dialog built by code moves to data.
//
//     dump_dialog_templates FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "ui/kit/dialog_template.h"
#include "ui/shell/ostrel_startup.h"
#include "ui/templates/dialog_template_text.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dump_dialog_templates FOLDER\n");
        return 2;
    }
    StartOstrel(OstrelStartOptions{});
    int written = 0;
    for (const std::string& name : DialogTemplateNames()) {
        const DialogTemplate* found = FindDialogTemplate(name.c_str());
        std::ofstream out(std::string(argv[1]) + "/" + name + ".dlg", std::ios::binary);
        out << DialogTemplateText(*found);
        if (!out) {
            std::fprintf(stderr, "cannot write %s/%s.dlg\n", argv[1], name.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("%d templates\n", written);
    return 0;
}
