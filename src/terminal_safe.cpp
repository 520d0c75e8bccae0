#include "terminal_safe.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// What becomes of a character in the shown form.
enum class Shown : std::uint8_t {
   as_itself,
   quoted,   // as itself, but only inside quotes that take it: the apostrophe, the backslash
   escaped,  // by an escape, inside $'...'
};

// One character of a name as the terminal reads it.
struct Character {
   const char *at;
   int width;  // in bytes
   int c;      // its code point, or -1 for bytes that stand for none (see read_characters)
   Shown shown;
};

// Reads the characters of `name`, of `length` bytes, into `chars` and
// returns how many there are. In the C library's locale, a character that a
// terminal or a shell could misread (see the header) counts as bytes that
// are no character.
std::size_t read_characters(const char *name, std::size_t length, Charset charset, Character *chars)
{
   const char *const end = name + length;
   const bool single_byte = charset == Charset::locale && MB_CUR_MAX == 1;
   std::mbstate_t state{};
   std::size_t n = 0;
   for (const char *s = name; s != end; s += chars[n++].width) {
      Character &ch = chars[n];
      ch = {s, 1, -1, Shown::escaped};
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

// Whether the Hangul vowel or trailing jamo `c`, of properties `p`, goes on
// the shown character `before` in a syllable's own shape: a vowel after a
// leading consonant, a trailing one after a vowel or a syllable without one
// (LV). A second vowel or trailing consonant, which the grapheme cluster
// rules join too, terminals draw over the first.
bool jamo_joins(std::uint32_t p, const Character &before)
{
   // Of the precomposed syllables, whose trailing consonants come in 28 (the
   // first being none), those without one.
   const bool open_syllable = before.c >= 0xAC00 && before.c <= 0xD7A3 && (before.c - 0xAC00) % 28 == 0;
   const std::uint32_t b = properties(before.c);
   if (p & vowel_jamo)
      return (b & leading_jamo) != 0;
   return (b & vowel_jamo) || open_syllable;
}

// The combining class field of the properties `p` (see unicode_tables.h).
std::uint32_t combining_class(std::uint32_t p)
{
   return p >> class_shift;
}

// Judges each of the `n` characters, in order.
void judge(Character *chars, std::size_t n)
{
   int marks = 0;  // the marks and jamo drawn so far on the character that the cell holds
   for (std::size_t i = 0; i < n; ++i) {
      Character &ch = chars[i];
      if (ch.c == '\'' || ch.c == '\\') {
         ch.shown = Shown::quoted;
         marks = 0;
         continue;
      }
      const std::uint32_t p = ch.c < 0 ? 0 : properties(ch.c);
      if (!(p & (mark | vowel_jamo | trailing_jamo))) {
         ch.shown = (p & shown) ? Shown::as_itself : Shown::escaped;
         marks = 0;
         continue;
      }
      // Drawn on the character before: shown only where that is shown too
      // (not on an escape, nor on the quote that opens the form), where the
      // cell has room for it, and where it shows apart from the mark before
      // it on the same character: not that mark again, and not another of
      // its class, whose order would not show.
      const Character *before = i > 0 ? &chars[i - 1] : nullptr;
      bool drawn = before && before->shown != Shown::escaped && marks < marks_per_cell;
      if (drawn && (p & mark)) {
         const std::uint32_t b = properties(before->c);
         const bool repeated = before->c == ch.c;
         const bool same_class = combining_class(p) != 0 && combining_class(p) == combining_class(b);
         drawn = marks == 0 || !(repeated || same_class);
      } else if (drawn) {
         drawn = jamo_joins(p, *before);
      }
      ch.shown = drawn ? Shown::as_itself : Shown::escaped;
      marks += drawn ? 1 : 0;
   }
}

// Writes the escape for `ch` at `o` and returns the end of what it wrote.
char *escape(char *o, const Character &ch)
{
   static const char controls[] = "\a\b\t\n\v\f\r";
   const char *control = ch.c > 0 && ch.c < 0x20 ? std::strchr(controls, ch.c) : nullptr;
   *o++ = '\\';
   if (ch.c == '\'' || ch.c == '\\') {
      *o++ = static_cast<char>(ch.c);
   } else if (control) {
      *o++ = "abtnvfr"[control - controls];
   } else {
      for (int i = 0; i < ch.width; ++i) {
         const auto b = static_cast<unsigned char>(ch.at[i]);
         if (i > 0)
            *o++ = '\\';
         *o++ = static_cast<char>('0' + (b >> 6));
         *o++ = static_cast<char>('0' + ((b >> 3) & 7));
         *o++ = static_cast<char>('0' + (b & 7));
      }
   }
   return o;
}

// Whether the ASCII character `c` stands for itself in a word of every
// shell, wherever it stands but first (see is_bare_ascii_first).
bool is_bare_ascii(char c)
{
   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          (c != '\0' && std::strchr("%+,-./:@_=", c));
}

// Whether the first character `c` of a name stands for itself in every
// shell: not = (zsh reads =cmd as the path of cmd).
bool is_bare_ascii_first(char c)
{
   return c != '=' && is_bare_ascii(c);
}

// Whether the ASCII character `c` stands for itself in a word of PowerShell
// and of cmd, `first` in it or not: of punctuation only . _ +, and - but
// first, which would start a parameter.
bool is_console_bare_ascii(char c, bool first)
{
   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          (c != '\0' && std::strchr("._+", c)) || (c == '-' && !first);
}

// PowerShell's quotes beyond ASCII: the typographic single quotes U+2018 to
// U+201B and double quotes U+201C to U+201E.
bool is_typographic_single_quote(int c)
{
   return c >= 0x2018 && c <= 0x201B;
}

bool is_typographic_double_quote(int c)
{
   return c >= 0x201C && c <= 0x201E;
}

// Whether PowerShell reads `c` inside double quotes: it expands $, escapes
// by the backtick, and ends the string at a double quote.
bool is_read_in_double_quotes(int c)
{
   return c == '$' || c == '`' || c == '"' || is_typographic_double_quote(c);
}

// Writes PowerShell's escape of the code point `c`, `u{...} in hex with at
// least four digits, at `o` and returns the end of what it wrote.
char *escape_code_point(char *o, int c)
{
   const char *const digits = "0123456789ABCDEF";
   int count = 4;
   while (count < 6 && c >> (4 * count) != 0)
      ++count;
   *o++ = '`';
   *o++ = 'u';
   *o++ = '{';
   for (int shift = 4 * (count - 1); shift >= 0; shift -= 4)
      *o++ = digits[(c >> shift) & 0xF];
   *o++ = '}';
   return o;
}

// Copies the bytes of `ch` to `o` and returns the end of what it wrote.
char *copy(char *o, const Character &ch)
{
   std::memcpy(o, ch.at, static_cast<std::size_t>(ch.width));
   return o + ch.width;
}

}  // namespace

const char *terminal_safe(const char *name, Charset charset, char *out)
{
   const std::size_t length = std::strlen(name);
   if (is_bare_ascii_first(name[0]) && std::all_of(name, name + length, is_bare_ascii)) {  // the common case
      std::memcpy(out, name, length + 1);
      return out;
   }

   Character chars[longest_name];
   const std::size_t n = read_characters(name, length, charset, chars);
   judge(chars, n);
   // Quoted where any character does not show as itself, or is ASCII that
   // some shell reads as syntax: a space, $, ;, a glob, a comment, ...
   bool quote = false, escape_some = false;
   for (std::size_t i = 0; i < n; ++i) {
      const int c = chars[i].c;
      const bool syntax =
          c >= 0 && c < 0x80 && !(i == 0 ? is_bare_ascii_first(*chars[i].at) : is_bare_ascii(*chars[i].at));
      quote = quote || chars[i].shown != Shown::as_itself || syntax;
      escape_some = escape_some || chars[i].shown == Shown::escaped;
   }

   char *o = out;
   const bool apostrophe = std::strchr(name, '\'') != nullptr;
   if (!escape_some && !(apostrophe && std::strpbrk(name, "\"$`\\!"))) {
      // Bare, in single quotes, or in double quotes around an apostrophe.
      const char *mark = !quote ? "" : apostrophe ? "\"" : "'";
      const std::size_t marks = std::strlen(mark);
      std::memcpy(o, mark, marks);
      std::memcpy(o + marks, name, length);
      std::memcpy(o + marks + length, mark, marks);
      o += length + 2 * marks;
   } else {
      *o++ = '$';
      *o++ = '\'';
      for (std::size_t i = 0; i < n; ++i)
         o = chars[i].shown == Shown::as_itself ? copy(o, chars[i]) : escape(o, chars[i]);
      *o++ = '\'';
   }
   *o = '\0';
   return out;
}

const char *console_safe(const char *path, char *out)
{
   const std::size_t length = std::strlen(path);
   const auto bare_ascii = [](char c) { return is_console_bare_ascii(c, false); };
   if (is_console_bare_ascii(path[0], true) &&
       std::all_of(path, path + length, bare_ascii)) {  // the common case
      std::memcpy(out, path, length + 1);
      return out;
   }

   Character chars[longest_console_path];
   const std::size_t n = read_characters(path, length, Charset::utf8, chars);
   judge(chars, n);
   bool bare = true, escape_some = false, read_in_double_quotes = false;
   for (std::size_t i = 0; i < n; ++i) {
      const int c = chars[i].c;
      escape_some = escape_some || chars[i].shown == Shown::escaped;
      read_in_double_quotes = read_in_double_quotes || is_read_in_double_quotes(c);
      if (c >= 0 && c < 0x80)
         bare = bare && is_console_bare_ascii(static_cast<char>(c), i == 0);
      else
         bare = bare && !is_typographic_single_quote(c) && !is_typographic_double_quote(c) &&
                !(i == 0 && c >= 0x2013 && c <= 0x2015);
   }

   char *o = out;
   if (escape_some) {
      // A byte that is no UTF-8 by its lossless value, as the header says.
      *o++ = '"';
      for (std::size_t i = 0; i < n; ++i) {
         const Character &ch = chars[i];
         if (ch.shown == Shown::escaped || is_typographic_double_quote(ch.c)) {
            o = escape_code_point(o, ch.c >= 0 ? ch.c : stray_byte(static_cast<unsigned char>(*ch.at)));
         } else if (is_read_in_double_quotes(ch.c)) {
            *o++ = '`';
            *o++ = static_cast<char>(ch.c);
         } else {
            o = copy(o, ch);
         }
      }
      *o++ = '"';
   } else if (bare) {
      std::memcpy(o, path, length);
      o += length;
   } else if (!read_in_double_quotes) {
      *o++ = '"';
      std::memcpy(o, path, length);
      o += length;
      *o++ = '"';
   } else {
      *o++ = '\'';
      for (std::size_t i = 0; i < n; ++i) {
         if (chars[i].c == '\'' || is_typographic_single_quote(chars[i].c))
            o = copy(o, chars[i]);  // doubled: PowerShell reads two quotes as one
         o = copy(o, chars[i]);
      }
      *o++ = '\'';
   }
   *o = '\0';
   return out;
}

bool is_utf8_locale(const char *name)
{
   // The character set follows the dot; a name without one may be a
   // character set name itself.
   const char *dot = std::strchr(name, '.');
   const char *codeset = dot ? dot + 1 : name;
   // The C library compares character set names by their ASCII letters and
   // digits alone, in any case.
   char letters[5];
   std::size_t n = 0;
   for (const char *s = codeset; *s && *s != '@'; ++s) {
      const char c = *s >= 'A' && *s <= 'Z' ? static_cast<char>(*s - 'A' + 'a') : *s;
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
         continue;
      if (n == sizeof letters - 1)
         return false;
      letters[n++] = c;
   }
   letters[n] = '\0';
   return std::strcmp(letters, "utf8") == 0;
}
