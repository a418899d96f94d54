#include <screens/ScreenTable.h>

#include <app/ScreenManager.h>

void RegisterScreens(ScreenManager&) {
    // The screens register here as they are built (screen id -> factory, and the operations
    // they carry out for the shell); until then every slot of the table stays empty.
}
