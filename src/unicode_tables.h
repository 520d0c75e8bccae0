// What each code point is, as judging which characters show as themselves
// needs it: a table that scripts/unicode-tables writes into
// unicode_tables.cpp from the Unicode Character Database, whose version
// that file names.
#pragma once

#include <cstddef>
#include <cstdint>

// A code point's properties, in property_bits bits. A character that is not
// shown has none.
constexpr unsigned property_bits = 10;
// Assigned by Unicode 11.0 (see scripts/unicode-tables), not a control,
// surrogate, private-use character or noncharacter, and not hidden: not a
// default-ignorable or format character (General_Category Cf), which takes
// in the joiners and variation selectors, nor a space or separator other
// than U+0020, U+2800 BRAILLE PATTERN BLANK or a Hangul filler, nor an
// enclosing mark (Me), which terminals draw beyond its cell.
constexpr std::uint32_t shown = 0x01;
// Above that bit, in kind_bits bits, what else a shown character is, if
// anything, of these kinds.
constexpr unsigned kind_shift = 1;
constexpr unsigned kind_bits = 3;
enum Kind : std::uint8_t {
   plain,
   mark,  // a combining mark, General_Category Mn or Mc: drawn on the character before it
   // Hangul_Syllable_Type L, V and T: conjoining jamo, of which a vowel or
   // a trailing consonant is drawn on the character before it. Whether a
   // precomposed syllable has a trailing consonant follows from its place
   // (see shows_as_itself.cpp).
   leading_jamo,
   vowel_jamo,
   trailing_jamo,
   skin_tone,   // Emoji_Modifier: drawn with the emoji before it
   text_emoji,  // Emoji_Modifier_Base without Emoji_Presentation: drawn as text by default
};
// Above those bits, a mark's Canonical_Combining_Class: 0 for class 0, else
// the class's rank among the classes other than 0 that marks have, so that
// two marks are of one class where the field is equal.
constexpr unsigned class_shift = kind_shift + kind_bits;

// Each run of code points with the same properties, in order: its first
// code point shifted left by property_bits, and its properties. The first
// run starts at U+0000, the last one ends at U+10FFFF.
extern const std::uint32_t property_runs[];
extern const std::size_t property_run_count;
