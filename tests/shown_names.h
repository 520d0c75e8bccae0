// Names, and the forms a person is shown them in: the direct table of the
// forms' rules, which the rules' test checks form by form and the
// black-box tests list through the program.
#pragma once

#include <string>
#include <vector>

// A name, the character set the terminal reads ("UTF-8", "ASCII" or a
// locale that made_locales makes) or "Windows" for a Windows console, and
// its form there. On Windows, the name is an entry of
// `folder` (by default C:\Users\me), and Windows reads the bare name as
// `full_path` (by default the folder's own entry).
struct ShownName {
   std::string name, charset, shown, folder = "C:\\Users\\me", full_path = folder + "\\" + name;
};
extern const std::vector<ShownName> shown_names;
