/*
 * The edit screen gets the display state's current currency, where 0 means a new one.
 */
#include "screens/lists/CurrencyEditScreen.h"

#include <context/DisplayState.h>

DWORD CurrencyEditScreen::CurrentId() const { return g_DisplayState.GetCurrentCurrencyId(); }
