/*
 * Gives the edit screen the display state's current wallet id, which Activate loads into the form.
 */
#include "screens/lists/WalletEditScreen.h"

#include <context/DisplayState.h>

DWORD WalletEditScreen::CurrentId() const { return g_DisplayState.GetCurrentWalletId(); }
