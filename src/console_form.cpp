#include "console_form.h"

#include <algorithm>
#include <cstring>

#include "lossless_utf8.h"
#include "shows_as_itself.h"

namespace {

// Whether the ASCII character `c` stands for itself in a word of PowerShell
// and of cmd, `first` in it or not: of punctuation only . _ +, and - but
// first, which would start a parameter.
bool is_bare_ascii(char c, bool first)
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

const char *console_form(const char *path, char *out)
{
   const std::size_t length = std::strlen(path);
   const auto bare_ascii = [](char c) { return is_bare_ascii(c, false); };
   if (is_bare_ascii(path[0], true) && std::all_of(path, path + length, bare_ascii)) {  // the common case
      std::memcpy(out, path, length + 1);
      return out;
   }

   Character chars[longest_console_path];
   const std::size_t n = read_characters(path, length, Charset::utf8, chars);
   bool bare = true, escape_some = false, read_in_double_quotes = false;
   for (std::size_t i = 0; i < n; ++i) {
      const int c = chars[i].c;
      escape_some = escape_some || !chars[i].shows;
      read_in_double_quotes = read_in_double_quotes || is_read_in_double_quotes(c);
      if (c >= 0 && c < 0x80)
         bare = bare && is_bare_ascii(static_cast<char>(c), i == 0);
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
         if (!ch.shows || is_typographic_double_quote(ch.c)) {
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
