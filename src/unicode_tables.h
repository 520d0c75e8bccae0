// What each code point is, as the terminal view needs it: a table that
// scripts/unicode-tables writes into unicode_tables.cpp from the Unicode
// Character Database, whose version that file names.
#pragma once

#include <cstddef>
#include <cstdint>

// A code point's properties, in property_bits bits. A character that is not
// shown has none.
constexpr unsigned property_bits = 11;
enum : std::uint8_t {
   // Assigned by Unicode 11.0 (see scripts/unicode-tables), not a control,
   // surrogate, private-use character or noncharacter, and not hidden: not
   // a default-ignorable or format character (General_Category Cf), which
   // takes in the joiners and variation selectors, nor a space or separator
   // other than U+0020, U+2800 BRAILLE PATTERN BLANK or a Hangul filler,
   // nor an enclosing mark (Me), which terminals draw beyond its cell.
   shown = 0x01,
   mark = 0x02,  // a combining mark, General_Category Mn or Mc: drawn on the character before it
   // Hangul_Syllable_Type L, V and T: conjoining jamo, of which a vowel or
   // a trailing consonant is drawn on the character before it. Whether a
   // precomposed syllable has a trailing consonant follows from its place
   // (see terminal_safe.cpp).
   leading_jamo = 0x04,
   vowel_jamo = 0x08,
   trailing_jamo = 0x10,
};
// Above those bits, a mark's Canonical_Combining_Class: 0 for class 0, else
// the class's rank among the classes other than 0 that marks have, so that
// two marks are of one class where the field is equal.
constexpr unsigned class_shift = 5;

// Each run of code points with the same properties, in order: its first
// code point shifted left by property_bits, and its properties. The first
// run starts at U+0000, the last one ends at U+10FFFF.
extern const std::uint32_t property_runs[];
extern const std::size_t property_run_count;
