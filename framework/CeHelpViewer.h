// CeHelpViewer: the device's help viewer ("peghelp.exe") started on a help file of the program,
// and the user told when it cannot show it.
#pragma once

class CeHelpViewer {
public:
    // Starts the viewer with the command line ("file:NAME#anchor"). When it cannot be started,
    // or ends with a failure while it is watched (the desktop found nothing to show the file
    // with), the message 34200 says so. It is watched for its first 10 seconds: one that runs
    // longer shows the help. A viewer still watched from an earlier call is let go first.
    static void Show(const wchar_t* commandLine);
};
