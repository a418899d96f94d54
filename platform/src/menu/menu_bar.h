// The menu bar's window classes.
#pragma once

namespace platform::menu {

// The bar and the tooltip it shows for a held button, among the system classes.
void RegisterMenuBarClasses();

}  // namespace platform::menu
