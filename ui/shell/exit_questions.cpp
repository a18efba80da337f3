// The questions before the program ends, asked through the front end (the
// file-name question's template is templates/exit_questions.dlg).
#include "ui/shell/exit_questions.h"

#include <cstdio>
#include <string>
#include <vector>

#include "command/program/program_executor.h"
#include "core/files/file_types.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "platform/text_encoding.h"
#include "ui/kit/frontend.h"
#include "ui/kit/message_box.h"
#include "ui/kit/base_window.h"
#include "ui/kit/window_registry.h"
#include "ui/kit/shared_edit_buffer.h"
#include "workfile/file/workfile_save.h"
#include "workfile/pages/workbook.h"

namespace {

constexpr int kPathLimit = 1024;

// The file a workfile without one is saved to, or "" when cancelled.
std::string AskFileName(const std::string& name) {
    // One extension: a name that has one keeps it.
    const size_t slash = name.rfind('/');
    const bool hasExtension = name.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
    const std::string initial = name.empty() ? "untitled.wf1" : hasExtension ? name : name + ".wf1";
    if (RunModalDialog(new OneEdit(nullptr, "WF_SAVE_AS", kPathLimit, initial.c_str(), 1), 1) != kIdOk) return "";
    return SharedEditBuffer();
}

bool Changed(const workbook* book) {
    bool changed = book->changed != 0;
    for (int page = 0; page < book->PageCount() && !changed; ++page) changed = book->PageAt(page)->changed != 0;
    return changed;
}

// Saves the workfile as File > Save of its window does: to its own file,
// else under a file chosen in the file dialog; without a window, to its own
// file, else as WFSAVE would under a name asked for. A failure shows its
// error; false when it is still unsaved.
bool SaveChanged(workbook* book) {
    if (TBaseWindow* window = TheOpenWorkfiles().FindWindow(book)) {
        window->Save();
        ClearError();
        return !Changed(book);
    }
    CurrentPageScope current(book);
    if (!book->FilePath().empty()) {
        const OptionList none;
        SaveWorkfileAs(book, book->FilePath(), kFileWorkfile, &none, false);
        ShowError();
        return !Changed(book);
    }
    std::string line = "wfsave";
    const std::string own = book->GetNameChars();
    if (own.empty()) {
        const std::string path = AskFileName(book->GetWorkfileName());
        if (path.empty()) return false;
        line += " \"" + path + "\"";
    }
    ExecuteCommandWindowLine(vstring(line.c_str()));
    ClearError();
    return book->changed == 0;
}

}  // namespace

bool ConfirmLeavingWithChangedWorkfiles() {
    if (!CurrentFrontend().CanAsk()) {
        // Nobody is there to answer (commands read from a pipe): the
        // changes go, and standard error says so, as a shell user who
        // did not look at the workfile would never learn otherwise.
        for (int index = 0; index < OpenWorkbookCount(); ++index) {
            const workbook* book = OpenWorkbookAt(index);
            if (!Changed(book)) continue;
            const std::string name = book->GetWorkfileName();
            std::fprintf(stderr, "Workfile \"%s\" has changed and was not saved.\n",
                         platform::Windows1252ToUtf8(name.empty() ? std::string("Untitled") : name).c_str());
        }
        std::fflush(stderr);
        return true;
    }
    // By a copy: a save may reorder the registry.
    std::vector<workbook*> books;
    for (int index = 0; index < OpenWorkbookCount(); ++index) books.push_back(OpenWorkbookAt(index));
    for (workbook* book : books) {
        if (!Changed(book)) continue;
        const std::string name = book->GetWorkfileName();
        const std::string text =
            "Workfile \"" + (name.empty() ? std::string("Untitled") : name) + "\" has changed!\r\n\r\nSave?";
        const int answer = ShowMsgDialog("MSG_EXCLAMATION_YNC", text.c_str(), 1, 0);
        if (answer == kIdNo) continue;
        if (answer != kIdYes || !SaveChanged(book)) return false;
    }
    return true;
}
