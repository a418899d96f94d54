/*
 * Null until start-up stores the module handle here.
 */
#include <context/Instance.h>

HINSTANCE g_Instance = nullptr;
