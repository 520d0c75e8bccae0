#include "shows_as_itself.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include "lossless_utf8.h"
#include "unicode_tables.h"

namespace {

// The most marks that one terminal cell shows on its character: xterm keeps
// two (its combiningChars resource, 2 by default) and drops the rest
// unseen. tmux, VTE and Alacritty keep more.
constexpr int marks_per_cell = 2;

// The properties of the code point `c` (see unicode_tables.h).
std::uint32_t properties(int c)
{
   constexpr std::uint32_t all = (1u << property_bits) - 1;
   const std::uint32_t key = static_cast<std::uint32_t>(c) << property_bits | all;
   // The last run that starts at or before c.
   return *(std::upper_bound(property_runs, property_runs + property_run_count, key) - 1) & all;
}

Kind kind_of(std::uint32_t p)
{
   return static_cast<Kind>(p >> kind_shift & ((1u << kind_bits) - 1));
}

// The combining class field of the properties `p` (see unicode_tables.h).
std::uint32_t combining_class(std::uint32_t p)
{
   return p >> class_shift;
}

// Decodes the characters of `name` into `chars`, as the header says,
// without judging them. In the C library's locale, a character that a terminal or a
// shell could misread counts as bytes that are no character: in a
// single-byte set one of 0x80-0x9F, which the Linux console and xterm take
// for controls whatever the set calls it; one that holds a byte of ASCII,
// as some of GBK's and Big5's do, which a shell would read alone; and one
// that decodes into more than one code point.
std::size_t decode(const char *name, std::size_t length, Charset charset, Character *chars)
{
   const char *const end = name + length;
   const bool single_byte = charset == Charset::locale && MB_CUR_MAX == 1;
   std::mbstate_t state{};
   std::size_t n = 0;
   for (const char *s = name; s != end; s += chars[n++].width) {
      Character &ch = chars[n];
      ch = {s, 1, -1, false};
      const auto b = static_cast<unsigned char>(*s);
      if (charset == Charset::utf8) {
         const int c = lossless_utf8_decode(s, &ch.width);
         ch.c = is_stray_byte(c) ? -1 : c;
      } else if (b < 0x80 || charset == Charset::ascii) {
         ch.c = b < 0x80 ? b : -1;
      } else {
         wchar_t wc;
         const auto left = static_cast<std::size_t>(end - s);
         // Anything else than 1 to `left` says the bytes are no character.
         const std::size_t read = std::mbrtowc(&wc, s, left, &state);
         if (read >= 1 && read <= left) {
            // A character of two code points leaves the second one pending,
            // which the next call gives without reading a byte: as -3, or
            // (glibc) as 0 with a code point that is not NUL.
            // It may read up to the name's NUL, included: after the last
            // character, an empty input would tell nothing, and the NUL
            // gives 0 with nothing pending.
            wchar_t pending = L'\0';
            const std::size_t next = std::mbrtowc(&pending, s + read, left - read + 1, &state);
            const bool two = next == static_cast<std::size_t>(-3) || (next == 0 && pending != L'\0');
            const bool holds_ascii =
                std::find_if(s, s + read, [](char byte) { return (byte & 0x80) == 0; }) != s + read;
            const bool c1 = single_byte && b <= 0x9F;
            // NOLINTNEXTLINE(bugprone-signed-char-misuse): a wide character, which is no char
            const auto code_point = static_cast<std::uint32_t>(wc);
            ch.width = static_cast<int>(read);
            if (!two && !holds_ascii && !c1 && code_point <= 0x10FFFF)
               ch.c = static_cast<int>(code_point);
         }
         state = std::mbstate_t{};
      }
   }
   return n;
}

// Whether the Hangul vowel or trailing jamo, of kind `kind`, goes on the
// shown character `before` in a syllable's own shape: a vowel after a
// leading consonant, a trailing one after a vowel or a syllable without one
// (LV). A second vowel or trailing consonant, which the grapheme cluster
// rules join too, terminals draw over the first.
bool jamo_joins(Kind kind, const Character &before)
{
   // Of the precomposed syllables, whose trailing consonants come in 28 (the
   // first being none), those without one.
   const bool open_syllable = before.c >= 0xAC00 && before.c <= 0xD7A3 && (before.c - 0xAC00) % 28 == 0;
   const Kind before_kind = kind_of(properties(before.c));
   if (kind == vowel_jamo)
      return before_kind == leading_jamo;
   return before_kind == vowel_jamo || open_syllable;
}

// Judges each of the `n` characters, in order.
void judge(Character *chars, std::size_t n)
{
   int marks = 0;  // the marks and jamo drawn so far on the character that the cell holds
   for (std::size_t i = 0; i < n; ++i) {
      Character &ch = chars[i];
      const Character *before = i > 0 ? &chars[i - 1] : nullptr;
      const std::uint32_t p = ch.c < 0 ? 0 : properties(ch.c);
      const Kind kind = kind_of(p);
      if (kind != mark && kind != vowel_jamo && kind != trailing_jamo) {
         // A skin tone on an emoji drawn as text by default: kitty draws the
         // pair blank, whatever the tone.
         const bool tone_on_text =
             kind == skin_tone && before && before->shows && kind_of(properties(before->c)) == text_emoji;
         ch.shows = (p & shown) && !tone_on_text;
         marks = 0;
         continue;
      }
      // Drawn on the character before: shown only where that is shown too
      // (not on an escape, nor on the quote that opens the form) and is no
      // space (kitty and st draw a mark on one as nothing), where the cell
      // has room for it, and where it shows apart from the mark before it
      // on the same character: not that mark again, and not another of its
      // class, whose order would not show.
      bool drawn = before && before->shows && before->c != ' ' && marks < marks_per_cell;
      if (drawn && kind == mark) {
         const std::uint32_t b = properties(before->c);
         const bool repeated = before->c == ch.c;
         const bool same_class = combining_class(p) != 0 && combining_class(p) == combining_class(b);
         drawn = marks == 0 || !(repeated || same_class);
      } else if (drawn) {
         drawn = jamo_joins(kind, *before);
      }
      ch.shows = drawn;
      marks += drawn ? 1 : 0;
   }
}

}  // namespace

std::size_t read_characters(const char *name, std::size_t length, Charset charset, Character *chars)
{
   const std::size_t n = decode(name, length, charset, chars);
   judge(chars, n);
   return n;
}
