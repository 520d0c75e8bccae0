// How a path is shown on a Windows console: in a form that PowerShell and
// cmd read back as exactly that path, pasted at the prompt (the path that
// names a file listed is windows_path.h's). Bare, as `dir /b` shows a
// name, where each character shows as itself (shows_as_itself.h) and its
// ASCII is letters, digits and . _ + - (not first); else "in double
// quotes"; 'in single quotes', for PowerShell alone, where double quotes
// would read a character ($ ` "); "with PowerShell 7's `u{202E} escapes"
// where a character does not show as itself. doc/README-windows.txt gives
// the rules whole.
#pragma once

#include "name_limits.h"

// Writes the form of `path`, of 1 to longest_console_path bytes of UTF-8,
// into `out`, which holds console_form_size bytes, and returns `out`. A
// byte that is no UTF-8, which no Windows name gives, counts as the
// character the lossless format decodes it to.
const char *console_form(const char *path, char *out);
