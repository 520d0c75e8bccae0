#include "shell_form.h"

#include <algorithm>
#include <cstring>

namespace {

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

// Writes the escape of `ch` inside $'...' at `o` and returns the end of
// what it wrote.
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

// Copies `length` bytes of `s`, between two `quote` marks (none where it
// is NUL), to `o` and returns the end of what it wrote.
char *quoted(char *o, const char *s, std::size_t length, char quote)
{
   if (quote)
      *o++ = quote;
   std::memcpy(o, s, length);
   o += length;
   if (quote)
      *o++ = quote;
   return o;
}

}  // namespace

const char *shell_form(const char *name, Charset charset, char *out)
{
   const std::size_t length = std::strlen(name);
   if (is_bare_ascii_first(name[0]) && std::all_of(name, name + length, is_bare_ascii)) {  // the common case
      std::memcpy(out, name, length + 1);
      return out;
   }

   Character chars[longest_name];
   const std::size_t n = read_characters(name, length, charset, chars);
   // Quoted where any character does not show as itself, or is ASCII that
   // some shell reads as syntax: a space, $, ;, a glob, a comment, ...
   bool quote = false, escape_some = false;
   for (std::size_t i = 0; i < n; ++i) {
      const int c = chars[i].c;
      const bool syntax =
          c >= 0 && c < 0x80 && !(i == 0 ? is_bare_ascii_first(*chars[i].at) : is_bare_ascii(*chars[i].at));
      quote = quote || !chars[i].shows || syntax;
      escape_some = escape_some || !chars[i].shows;
   }

   char *o = out;
   const bool apostrophe = std::strchr(name, '\'') != nullptr;
   if (!escape_some && !(apostrophe && std::strpbrk(name, "\"$`\\!"))) {
      o = quoted(o, name, length, !quote ? '\0' : apostrophe ? '"' : '\'');
   } else {
      *o++ = '$';
      *o++ = '\'';
      for (std::size_t i = 0; i < n; ++i) {
         const Character &ch = chars[i];
         const bool as_itself = ch.shows && ch.c != '\'' && ch.c != '\\';
         if (as_itself) {
            std::memcpy(o, ch.at, static_cast<std::size_t>(ch.width));
            o += ch.width;
         } else {
            o = escape(o, ch);
         }
      }
      *o++ = '\'';
   }
   *o = '\0';
   return out;
}
