// Names, and how the terminal view shows them: the direct table of its
// rules, which the rules' test checks form by form and the black-box tests
// list through the program.
#pragma once

#include <string>
#include <vector>

// A name, the character set the terminal reads ("UTF-8", "ASCII" or a
// locale that made_locales makes) or "Windows" for a Windows console, and
// how the terminal view shows it there.
struct ShownName {
   std::string name, charset, shown;
};
extern const std::vector<ShownName> shown_names;
