// The control panel's module "cplmain.cpl" as the layer provides it: its one export,
// "PromptForPasswd" (see platform/device_password.h).
#pragma once

#include "process/builtin_modules.h"

namespace platform::cpl {

process::BuiltinModule ControlPanelModule();

}  // namespace platform::cpl
