// How a name is shown on a terminal: in a form that bash, zsh and ksh93
// read back as exactly that name, in the terminal's own locale, in C or in
// any UTF-8 locale, pasted into a command. Bare where each character shows
// as itself (shows_as_itself.h) and its ASCII is letters, digits and
// % + , - . / : @ _ (and = but first): one word in every shell; else
// $'with\342\200\256escapes' where a character does not show as itself,
// "Don't" around an apostrophe, or 'a b'. Every quoted form holds an
// apostrophe, and no bare one does. The man page's NAMES ON A TERMINAL
// gives the rules whole.
#pragma once

#include "name_limits.h"
#include "shows_as_itself.h"

// Writes the form of `name`, of 1 to longest_name bytes, on a terminal
// reading `charset` into `out`, which holds shell_form_size bytes, and
// returns `out`.
const char *shell_form(const char *name, Charset charset, char *out);
