// The table of screens: the one place that knows which class is which screen id. The program
// enters it into the screen manager before the main frame builds the screens.
#pragma once

class ScreenManager;

// Registers every screen built so far with its id, and the screen operations the shell's
// commands start.
void RegisterScreens(ScreenManager& screens);
