// Which characters of a name show as themselves on a terminal or a Windows
// console, so that no name can drive the screen or pass for another.
//
// A character shows as itself when the terminal draws it, apart from every
// other: assigned by Unicode 11.0 and no control, surrogate, private-use
// character, noncharacter, format or default-ignorable character, space
// other than U+0020, or enclosing mark; and where it is drawn on the
// character before it (a combining mark, a Hangul vowel or final jamo), on
// one that shows as itself and is no space, as one of at most two on it,
// neither repeated nor of one combining class, and a jamo only in a
// syllable's own shape; a skin tone not on an emoji drawn as text by
// default. Outside UTF-8, in the C library's locale, a character that a
// terminal or a shell could misread is none either. The man page's NAMES ON
// A TERMINAL lists the rules whole.
#pragma once

#include <cstddef>
#include <cstdint>

// How the terminal reads a name's bytes.
enum class Charset : std::uint8_t {
   // UTF-8, wherever the locale names it and on a Windows console.
   utf8,
   // The C library's current locale (LC_CTYPE), which decodes each character.
   locale,
   // The C locale's: printable ASCII, every other byte no character.
   ascii,
};

// One character of a name as the terminal reads it.
struct Character {
   const char *at;
   int width;   // in bytes
   int c;       // its code point, or -1 for bytes that stand for no character
   bool shows;  // whether it shows as itself
};

// Reads the characters of `name`, of `length` bytes, as a terminal reading
// `charset` does, into `chars`, which holds `length` of them, judges
// whether each shows as itself, and returns how many there are. A byte that
// is no UTF-8 counts as the code point the lossless format decodes it to,
// in UTF-8, and as no character elsewhere.
std::size_t read_characters(const char *name, std::size_t length, Charset charset, Character *chars);
