// Start-up of the window and dialog kit.
#include "ui/ui_startup.h"

#include "ui/matrix_object_window.h"
#include "ui/page_create_dialog.h"
#include "ui/shell_settings.h"

void StartUi(DialogMode mode) {
    StartWindowKit(mode);
    RegisterWindowKitSettingsFromStore();
    RegisterMatrixWindowServices();
    RegisterTableMeasureServices();
    RegisterOutputWindowServices();
    RegisterPageCreationDialogWithTheKit();
}
