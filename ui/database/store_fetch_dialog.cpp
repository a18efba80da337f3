// The store and fetch dialog with the loop that turns its entries into the
// names and database a command uses, and the question about an illegal
// fetched name (their templates, with the group storage options of one group
// store or fetch, are templates/store_fetch_dialog.dlg).
#include "ui/database/store_fetch_dialog.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "database/database_registry.h"
#include "ui/kit/file_dialog.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kDatabaseFileFilter = 840;
constexpr int kAnyFileFilter = 809;
// The transfer buffer holds 256 characters of database text and the rest
// of its 32,500 bytes for the names.
constexpr int kDatabaseTextLimit = 256;
constexpr int kNamesLimit = 32244;
// Past this many names the edit shows their count, and the list is kept
// aside whole.
constexpr size_t kShownNamesLimit = 1500;
constexpr int kStoreNameLength = 24;

const char* const kChoiceDatabase = "Database";
const char* const kChoiceSearch = "Search Databases";
const char* const kChoiceFiles = "Individual .DB? files";

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' && text[end] != '\r')
            ++end;
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

// A free name for an untitled object of that type in the current page.
std::string FreeNameFor(nobject* object) {
    auto* page = dynamic_cast<workfile*>(GetCurrentPage());
    std::string base = object ? LowerAscii(std::string(object->GetTypeName().c_str())) : std::string("untitled");
    if (base.empty()) base = "untitled";
    if (!page) return UpperAscii(base) + "01";
    int counter = 1;
    const vstring free = page->MakeFreeName(base.c_str(), &counter);
    ClearError();
    return UpperAscii(std::string(free.c_str()));
}

}  // namespace

// --- the dialog ----------------------------------------------------------------------------

StoreFetchDialog::StoreFetchDialog(bool store, StoreFetchDialogData* data, nobject* object, bool single)
    : TDialog(nullptr, !store ? "DB_Fetch" : single ? "DB_StoreSingle" : "DB_Store"), store_(store), data_(data) {
    if (!store || !object) return;
    std::string name = object->HasName() ? std::string(object->GetNameChars()) : std::string();
    name = UpperAscii(name.substr(0, kStoreNameLength));
    if (name.empty()) {
        name = "Untitled";
        if (data_->names.empty()) data_->names = FreeNameFor(object);
    }
    storeCaption_ = "Store " + name + " as:";
}

int StoreFetchDialog::OnInitDialog() {
    const int result = TDialog::OnInitDialog();
    std::vector<std::string> items{kChoiceDatabase};
    if (!store_) items.push_back(kChoiceSearch);
    items.push_back(kChoiceFiles);
    SetControlItems(kStoreFetchWhereCombo, items);
    const int filesItem = store_ ? 1 : 2;
    SetControlValue(kStoreFetchWhereCombo, !store_ && data_->search ? 1 : data_->databaseSelected ? 0 : filesItem);
    if (!data_->databaseSelected) SetControlText(kStoreFetchWhereLabel, " &Path for DB files:");
    if (!storeCaption_.empty()) SetControlText(kStoreFetchNamesGroup, storeCaption_);
    SetControlText(kStoreFetchNamesEdit, data_->names);
    SetControlValue(kStoreFetchLinkCheck, data_->link);
    OnStoreInChanged();
    return result;
}

void StoreFetchDialog::OnStoreInChanged() {
    const int choice = Control(kStoreFetchWhereCombo).value;
    const bool searchChoice = !store_ && choice == 1;
    data_->databaseSelected = choice == 0 || searchChoice;
    data_->search = searchChoice;
    if (data_->databaseSelected) {
        SetControlText(kStoreFetchWhereLabel, " &Database Alias or Path:");
        if (data_->search) {
            SetControlText(kStoreFetchDatabaseEdit, "Database registry search order");
        } else {
            if (data_->database.empty())
                data_->database = GetProgramSettings().GetDefaultDatabaseEntry().path.c_str();
            SetControlText(kStoreFetchDatabaseEdit, data_->database);
        }
    } else {
        SetControlText(kStoreFetchWhereLabel, " &Path for DB Files:");
        SetControlText(kStoreFetchDatabaseEdit, data_->path);
    }
    EnableControl(kStoreFetchDatabaseEdit, data_->search ? 0 : 1);
}

bool StoreFetchDialog::DoDataExchange(bool save) {
    if (save) {
        // The edit shows the search order's description while searching:
        // that is no database.
        if (!data_->search) {
            const std::string text = Control(kStoreFetchDatabaseEdit).text.substr(0, kDatabaseTextLimit);
            if (data_->databaseSelected) data_->database = text;
            else data_->path = text;
        }
        data_->names = Control(kStoreFetchNamesEdit).text.substr(0, kNamesLimit);
        data_->link = Control(kStoreFetchLinkCheck).value;
    } else {
        SetControlText(kStoreFetchNamesEdit, data_->names);
        SetControlValue(kStoreFetchLinkCheck, data_->link);
    }
    return true;
}

bool StoreFetchDialog::OnCommand(int id) {
    if (id == kStoreFetchBrowse) {
        if (data_->search) return true;
        DoDataExchange(true);
        EndDialog(kStoreFetchBrowse);
        return true;
    }
    if (id == kIdNo || id == kIdYes || id == kIdYesToAll) {
        DoDataExchange(true);
        EndDialog(id);
        return true;
    }
    return TDialog::OnCommand(id);
}

void StoreFetchDialog::OnControlChanged(const DialogControl& control) {
    if (control.id != kStoreFetchWhereCombo) return;
    // What the edit held belongs to the choice being left.
    if (!data_->search) {
        if (data_->databaseSelected) data_->database = Control(kStoreFetchDatabaseEdit).text;
        else data_->path = Control(kStoreFetchDatabaseEdit).text;
    }
    OnStoreInChanged();
}

// --- the loop ------------------------------------------------------------------------------

int RunStoreFetchDialog(StoreFetchDialogRequest* request) {
    StoreFetchDialogData data;
    data.database = request->database;
    request->database.clear();
    // The folder relative names are stored in: the working directory.
    std::error_code failed;
    const std::filesystem::path working = std::filesystem::current_path(failed);
    data.path = WithSlash(failed ? std::string(GetProgramSettings().WorkingDirectory().c_str()) : working.string());
    data.search = !request->store && request->search;
    if (!data.database.empty()) {
        const std::string alias = ResolveDatabaseAlias(data.database.c_str(), nullptr, 0);
        if (ErrorPending()) return kIdCancel;
        if (!alias.empty()) data.database = alias;
        data.databaseSelected = true;
    }
    data.names = request->names;
    if (request->store && request->object) {
        // The proposed target names a database or a folder of files.
        const size_t colons = data.names.find("::");
        if (colons != std::string::npos) {
            data.database = data.names.substr(0, colons);
            data.databaseSelected = true;
            data.names = data.names.substr(colons + 2);
        } else if (const size_t slash = data.names.find_last_of("/\\"); slash != std::string::npos) {
            data.path = data.names.substr(0, slash + 1);
            data.names = data.names.substr(slash + 1);
            data.databaseSelected = false;
        }
    }
    data.link = 0;
    const std::vector<std::string> given = Words(data.names);
    const bool countShown = given.size() > kShownNamesLimit;
    if (countShown) data.names = std::to_string(given.size()) + " objects";

    int button = kIdCancel;
    while (!ErrorPending()) {
        if (data.databaseSelected && !data.search) data.database = TrimmedBlanks(data.database);
        StoreFetchDialog* dialog = new StoreFetchDialog(request->store, &data, request->object, request->single);
        button = RunModalDialog(dialog, 1);
        if (button == kIdCancel || button == kIdNo) {
            request->names.clear();
            return button;
        }
        if (button != kStoreFetchBrowse) break;
        vstring initial(data.databaseSelected ? data.database.c_str() : data.path.c_str());
        if (data.databaseSelected) {
            const std::string chosen = PromptForFileName(kDatabaseFileFilter, !request->store, &initial, nullptr, false, 1, 0, nullptr);
            if (!chosen.empty()) data.database = chosen;
        } else {
            const std::string chosen = PromptForFileName(kAnyFileFilter, !request->store, &initial, nullptr,
                                                         !request->store, 1, 0, nullptr);
            if (chosen.empty()) continue;
            // Each chosen file, quoted when it holds blanks, keeps its
            // folder as the path and its name (with extension) as a name.
            std::vector<std::string> files;
            std::string rest = chosen;
            while (!rest.empty()) {
                rest = TrimmedBlanks(rest);
                if (rest.empty()) break;
                size_t end = 0;
                std::string file;
                if (rest[0] == '"') {
                    end = rest.find('"', 1);
                    file = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
                    end = end == std::string::npos ? rest.size() : end + 1;
                } else {
                    end = rest.find(' ');
                    if (end == std::string::npos) end = rest.size();
                    file = rest.substr(0, end);
                }
                files.push_back(file);
                rest = rest.substr(end);
            }
            std::string names;
            for (const std::string& file : files) {
                const size_t slash = file.find_last_of("/\\");
                data.path = slash == std::string::npos ? data.path : file.substr(0, slash + 1);
                std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
                // A stored object takes the file's stem as its name.
                if (request->store && request->object && name.find('.') != std::string::npos)
                    name.resize(name.find_last_of('.'));
                names += (names.empty() ? "" : " ") + name;
            }
            data.names = names;
        }
    }
    if (ErrorPending()) return kIdCancel;

    const std::vector<std::string> names = countShown ? given : Words(data.names);
    std::string out;
    if (data.databaseSelected) {
        if (!data.search) {
            const std::string typed = TrimmedBlanks(data.database);
            if (typed.empty()) {
                SetErrorWithChars(kErrorNoDatabaseSpecified, "", "");
                request->names.clear();
                return kIdCancel;
            }
            const std::string alias = ResolveDatabaseAlias(typed.c_str(), nullptr, 0);
            if (ErrorPending()) {
                request->names.clear();
                return kIdCancel;
            }
            request->database = alias.empty() ? typed : alias;
        }
        for (const std::string& name : names) out += name + " ";
    } else {
        // Paths keep their case: file names are case-sensitive here.
        const std::string folder = WithSlash(TrimmedBlanks(data.path));
        for (const std::string& name : names) out += "\"" + folder + name + "\" ";
    }
    request->names = TrimmedBlanks(out);
    request->search = data.search;
    request->link = data.link != 0;
    return button;
}

// --- the illegal fetched name --------------------------------------------------------------

int AskFetchName(FetchNameRecord& record) {
    class FetchNameDialog : public TDialog {
    public:
        FetchNameDialog(const char* message, std::string* name, bool* addAlias)
            : TDialog(nullptr, "DB_BadFetchName"), message_(message ? message : ""), name_(name), addAlias_(addAlias) {}
        bool DoDataExchange(bool save) override {
            if (!save) SetControlText(kFetchNameMessage, message_);
            ExchangeEditString(*this, save, kFetchNameEdit, *name_, 25);
            int alias = *addAlias_ ? 1 : 0;
            ExchangeCheck(*this, save, kFetchNameAliasCheck, alias);
            *addAlias_ = alias != 0;
            return true;
        }
        bool OnCommand(int id) override {
            // Ok to All takes what was entered too; Cancel All does not.
            if (id == kIdYes) {
                DoDataExchange(true);
                EndDialog(id);
                return true;
            }
            if (id == kIdNo) {
                EndDialog(id);
                return true;
            }
            return TDialog::OnCommand(id);
        }

    private:
        std::string message_;
        std::string* name_;
        bool* addAlias_;
    };
    record.name = record.name.substr(0, 24);
    return RunModalDialog(new FetchNameDialog(record.message.c_str(), &record.name, &record.addAlias), 1);
}
