// Construction, destruction, copying, dependency viewing and output
// redirection of viewObject.
#include "core/objects/view_object.h"

#include "core/lists/object_list.h"
#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_services.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"

namespace {

// Links a view to the dependency of the object it shows, and sends its output to places other than
// the printer. A dependency has one viewer slot: AttachToDependency fills it, while DetachViewer
// and ClaimViewer empty it under opposite conditions, and Refresh is a detach. Copy and OutputView
// both build on the virtual MakeFrozenCopy, so a class that returns null there is neither copied
// nor frozen by them. The enum values are the destination numbers of PrintOutputSettings.
enum OutputDestination { kToRtfFile = 0, kToTextFile = 1, kToFrozenCopy = 2, kToSpool = 3 };

}  // namespace

viewObject::viewObject(size_t classDataBytes) : nobject(classDataBytes) {}

viewObject::~viewObject() {
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    if (pane_ && windows.ForgetViewIfCurrent) windows.ForgetViewIfCurrent(pane_, this);
}

nobject* viewObject::Copy(const vstring& nameCommand) {
    viewObject* frozen = MakeFrozenCopy();
    if (!frozen) return nullptr;
    frozen->CopyLabelFrom(this, 1);
    // With an empty name the copy, already labelled, goes back to the caller without being stored.
    if (nameCommand.IsEmpty()) return frozen;
    return StoreCopyUnderName(frozen, nameCommand);
}

void viewObject::Print(const char*, int) { ShowStatusText("This object does not print."); }

int viewObject::Refresh() {
    DetachViewer();
    return 1;
}

void viewObject::AttachToDependency(nobject* list) {
    if (!list) return;
    if (!list->GetDependency()) list->MakeDependencySpec("", 0, GetCurrentPage());
    // Looked up again because it may just have been made. If there is still none, the list is
    // remembered all the same; the other viewer methods accept a missing dependency.
    if (dependencySpec* spec = list->GetDependency()) spec->SetViewer(this);
    viewedObject_ = list;
}

void viewObject::DetachViewer() {
    nobject* viewed = viewedObject_;
    viewedObject_ = nullptr;
    if (!viewed) return;
    dependencySpec* spec = viewed->GetDependency();
    // Another view may have taken the slot since: if A attached and then B, detaching A finds B as
    // the viewer and leaves it in place.
    if (spec && spec->Viewer() == this) spec->SetViewer(nullptr);
}

void viewObject::ClaimViewer() {
    if (!viewedObject_) return;
    dependencySpec* spec = viewedObject_->GetDependency();
    // Only empties the slot when another view holds it; this view is not entered as the viewer,
    // which is the work of AttachToDependency.
    if (spec && spec->Viewer() && spec->Viewer() != this) spec->SetViewer(nullptr);
}

int viewObject::OutputView(int, int, int, int) {
    const ViewServicesAccess& services = GetViewServicesAccess();
    // The defaults choose the printer, so without a registered settings service the result is 0
    // and the caller prints normally.
    PrintOutputSettings settings;
    if (services.GetPrintOutputSettings) services.GetPrintOutputSettings(settings);
    if (settings.toPrinter) return 0;

    switch (settings.destination) {
        case kToSpool: {
            if (!GetCurrentPage()) {
                SetError(kErrorNoWorkfile);
                return 1;
            }
            vstring name(settings.spoolName ? settings.spoolName : "");
            if (name.IsEmpty()) {
                SetError(kErrorNoSpoolName);
                return 1;
            }
            name.MakeUpperAll();
            objectList* objects = CurrentObjectList();
            object* found = objects ? objects->Lookup(name.c_str()) : nullptr;
            // No spool object can exist yet: an object of the name is none,
            // and none can be made or filled.
            if (found) {
                SetError(kErrorNotASpool);
                return 1;
            }
            SetErrorWithChars(kErrorNotAvailableYet, "Printing to a spool object", nullptr);
            return 1;
        }
        case kToFrozenCopy: {
            viewObject* frozen = MakeFrozenCopy();
            // A view without a frozen form gives 0, which lets the caller print it normally;
            // deleting a null pointer does nothing.
            if (!frozen || ErrorPending()) {
                delete frozen;
                return 0;
            }
            // A null or empty freeze name becomes "OUTPUT". With an object list at hand the name
            // is then made unique, so that earlier output is not replaced.
            vstring base(settings.freezeName && *settings.freezeName ? settings.freezeName : "OUTPUT");
            base.MakeUpperAll();
            objectList* objects = CurrentObjectList();
            vstring name = objects ? objects->MakeUniqueName(base) : base;
            frozen->Rename(name.c_str(), 1, 1);
            // After a failed rename the copy is deleted here, and 1 keeps the caller from printing
            // as well.
            if (ErrorPending()) {
                delete frozen;
                return 1;
            }
            vstring message("Output frozen as ");
            message.Append(name);
            ShowStatusText(message.c_str());
            return 1;
        }
        case kToTextFile:
        case kToRtfFile: {
            bool text = settings.destination == kToTextFile;
            // A graph is not written to a text file; 0 sends it to normal printing before the file
            // name is even checked.
            if (text && GetTypeCode() == kTypeGraph) return 0;
            const char* path = text ? settings.textFileName : settings.rtfFileName;
            if (!path || !*path) {
                SetErrorWithChars(kErrorMessageInSubject,
                                  text ? "Must specify a text spool file from the print dialog."
                                       : "Must specify a RTF spool file from the print dialog.",
                                  "");
                return 1;
            }
            if (!services.WriteViewToFile) return 0;
            int handled = services.WriteViewToFile(this, settings.destination, path);
            // A result of 1 can also mean that an error was set, so the success message needs both
            // tests.
            if (handled && !ErrorPending()) {
                vstring message("Output directed to ");
                message.AppendChars(path);
                ShowStatusText(message.c_str());
            }
            return handled;
        }
        default:
            return 0;
    }
}
