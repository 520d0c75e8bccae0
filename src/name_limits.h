// How long a name can be, and how much room its shown form takes: the sizes
// that the forms and the search's watch share, free of the library.
#pragma once

#include <cstddef>

// The longest whole name the search hands over, in bytes. On Linux the
// search examines an entry by "./" and its name in a path buffer, and a
// path that fills it may have been cut (search_watch.h checks that this
// follows from the library's buffer). On Windows the runtime's record
// holds fewer: 259 UTF-16 units, at most 777 bytes of UTF-8.
constexpr std::size_t longest_name = 1020;

// Room for the shown form of a name of up to longest_name bytes on a
// terminal: each byte takes at most four (\377), plus $, two quotes and
// the NUL.
constexpr std::size_t shell_form_size = 4 * longest_name + 4;

// On Windows, the longest current folder in bytes of UTF-8: Windows starts
// no program in one of more than MAX_PATH - 1 UTF-16 units (CreateProcessW
// fails), and a unit takes at most 3 bytes.
constexpr std::size_t longest_folder = std::size_t{3} * 259;

// The longest path by which a Windows console names a file (see
// windows_path.h): \\?\UNC\ in place of a share's \\, the folder, a
// backslash and the name.
constexpr std::size_t longest_console_path = 8 + longest_folder + 1 + longest_name;

// Room for the form of such a path on a Windows console: each byte takes
// at most eight (`u{001B}), plus two quotes and the NUL.
constexpr std::size_t console_form_size = 8 * longest_console_path + 3;
