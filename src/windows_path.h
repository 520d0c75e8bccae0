// The path by which a person at a Windows prompt names a file listed, so that
// cmd and PowerShell open that file, never another one or a device.
//
// Windows' own path handling trims the dots and spaces that end a path
// ("trail." opens "trail") and maps device names ("CON", and on Windows 10
// "nul.txt", to devices). Windows decides which names these are: the caller
// asks it (GetFullPathNameW) what the bare name reads as. Where that is not
// the folder's own entry, the name is given by its full path under \\?\,
// where Windows neither trims nor maps. And PowerShell reads "~" as the home
// folder, quoted or not, so that name is given as .\~.
#pragma once

#include "name_limits.h"

// Writes the path that names the entry `name` of `folder` into `out`, which
// holds longest_console_path + 1 bytes, and returns `out`. `full_path` is
// what Windows reads `name` as (GetFullPathNameW); all are UTF-8. `folder`,
// the current folder as Windows gives it (a drive's, or a share's
// \\server\share\...), of up to longest_folder bytes, is empty where it is
// not known: a full path then names nothing.
const char *windows_path(const char *name, const char *folder, const char *full_path, char *out);
