// The object filter dialog over the filter's record.
#include "ui/shell/object_filter_dialog.h"

#include "core/objects/dialog_host.h"

namespace {

// The controls of the record's fields, in the record's order: the eight
// categories, then the six further options.
constexpr int kCategoryIds[kFilterCategoryCount] = {1140, 1162, 1161, 1148, 1144, 1141, 1145, 1147};
constexpr int kOptionIds[kFilterFurtherOptions] = {1156, 1157, 1158, 1159, 1160, 1155};
constexpr int kNameFilterEdit = 1146;
constexpr int kDescriptionFilterEdit = 1149;

}  // namespace

ObFilterDialog::ObFilterDialog(ObFilterDialogData* data, const char* templateName)
    : TDialog(nullptr, templateName), data_(data) {}

bool ObFilterDialog::DoDataExchange(bool save) {
    for (int k = 0; k < kFilterCategoryCount; ++k) ExchangeCheck(*this, save, kCategoryIds[k], data_->categories[k]);
    for (int k = 0; k < kFilterFurtherOptions; ++k) ExchangeCheck(*this, save, kOptionIds[k], data_->furtherOptions[k]);
    ExchangeEditText(*this, save, kNameFilterEdit, data_->nameText, kFilterDialogTextSize);
    ExchangeEditText(*this, save, kDescriptionFilterEdit, data_->descriptionText, kFilterDialogTextSize);
    return true;
}

int RunObjectFilterDialog(ObjectFilterRecord& record) {
    return RunModalDialog(new ObFilterDialog(&record.data), 1) == kIdOk ? kDialogOk : kDialogCancel;
}
