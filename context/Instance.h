// The program's module, kept from start-up: the module whose resources (string table, pictures,
// menus, dialogs) the program loads. Null stands for the program itself.
#pragma once

#include <platform/types.h>

extern HINSTANCE g_Instance;
