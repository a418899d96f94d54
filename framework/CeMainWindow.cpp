/*
 * Holds the one definition of g_MainWindow, which starts out null.
 */
#include "framework/CeMainWindow.h"

CeMainWindow* g_MainWindow = nullptr;
