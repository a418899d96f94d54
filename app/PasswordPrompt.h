// PasswordPrompt: the start-up password. When the Options switched it on ("RequirePassword"),
// the device's own password prompt (the control panel's "PromptForPasswd" of "cplmain.cpl") is
// run once before the database is opened. The program keeps no password of its own: the prompt
// says whether the device password was given, and the start-up goes on only when it was.
#pragma once

#include <platform/types.h>

class PasswordPrompt {
public:
    // What Run found.
    static constexpr int kNotRequired = 0;  // "RequirePassword" is missing or 0
    static constexpr int kUnavailable = 1;  // required, but the prompt cannot be loaded
    static constexpr int kGiven = 2;        // the prompt was shown and the password given
    static constexpr int kRefused = 3;      // the prompt was shown and cancelled

    PasswordPrompt() = default;
    virtual ~PasswordPrompt() = default;

    // Runs the prompt when IsRequired, over the foreground window, and restores the task bar,
    // input-panel button and start icon of the window in front afterwards.
    int Run();

    // True when "RequirePassword" is set, or cannot be read for any reason but its absence: a
    // setting that cannot be read never lets anyone in.
    static bool IsRequired();
};
