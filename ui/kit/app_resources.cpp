// The one set of application-wide resources.
#include "ui/kit/app_resources.h"

AppResources& TheAppResources() {
    static AppResources resources;
    return resources;
}
