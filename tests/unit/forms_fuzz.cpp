// A fuzz target (libFuzzer) for the forms a person is shown. For every
// character set it takes, and whatever the name, the shell form must fit its
// buffer, hold no control for the terminal (no byte below 0x20, no 0x7F, no
// C1 control), and read back, as a shell reads it, as exactly the name; a
// bare form must hold no shell syntax. So must the console form of a UTF-8
// name, as PowerShell and cmd read it.
//
// An input's first byte picks the character set: UTF-8, ASCII, or the C
// library's, in one of the locales that LOCPATH holds (fuzz_forms.sh makes
// them); the bytes after it, up to a NUL, are the name.
#include <dirent.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "console_form.h"
#include "shell_form.h"

namespace {

std::vector<locale_t> locales;

// Of each code point, from the Unicode data: whether it is a combining mark
// (General_Category Mn or Mc), or an enclosing one (Me), and its
// Canonical_Combining_Class.
enum MarkKind : std::uint8_t { no_mark, combining_mark, enclosing_mark };
std::vector<MarkKind> mark_kind(0x110000, no_mark);
std::vector<std::uint8_t> combining_class(0x110000, 0);

void read_unicode_data(const char *path)
{
   std::FILE *f = std::fopen(path, "r");
   if (!f) {
      std::fprintf(stderr, "cannot read %s (needs the unicode-data package)\n", path);
      std::exit(1);
   }
   unsigned c = 0, ccc = 0;
   char category[3];
   // Code point;name;category;class;... Marks are never given as ranges.
   while (std::fscanf(f, "%x;%*[^;];%2[^;];%u;%*[^\n]\n", &c, category, &ccc) == 3) {
      if (c >= mark_kind.size())
         continue;
      const std::string gc = category;
      mark_kind[c] = gc == "Me" ? enclosing_mark : gc == "Mn" || gc == "Mc" ? combining_mark : no_mark;
      combining_class[c] = static_cast<std::uint8_t>(ccc);
   }
   std::fclose(f);
}

void fail(const char *what, const std::string &name, const char *shown)
{
   std::fprintf(stderr, "%s\n  name: ", what);
   for (const char c : name)
      std::fprintf(stderr, "\\x%02x", static_cast<unsigned char>(c));
   std::fprintf(stderr, "\n  shown: %s\n", shown);
   std::abort();
}

// Whether the bare form `shown` is one word that every shell reads as
// itself: its ASCII only letters, digits and %+,-./:@_, and = but first.
bool is_one_word(const std::string &shown)
{
   for (std::size_t i = 0; i < shown.size(); ++i) {
      const auto c = static_cast<unsigned char>(shown[i]);
      if (c < 0x80 && !std::isalnum(c) && !std::strchr("%+,-./:@_=", c))
         return false;
   }
   return shown[0] != '=';
}

// What a shell reads back from `shown`, into `name`; false where `shown` is
// none of the forms of the view: a bare name, one word that holds no
// apostrophe, '...', "..." or $'...'.
bool read_back(const std::string &shown, std::string &name)
{
   const std::size_t n = shown.size();
   name.clear();
   if (shown.find('\'') == std::string::npos) {
      name = shown;
      return is_one_word(shown);
   }
   if (n >= 2 && shown[0] == '\'' && shown[n - 1] == '\'') {
      name = shown.substr(1, n - 2);
      return name.find('\'') == std::string::npos;
   }
   if (n >= 2 && shown[0] == '"' && shown[n - 1] == '"') {
      name = shown.substr(1, n - 2);
      return name.find_first_of("\"$`\\!") == std::string::npos;
   }
   if (n < 3 || shown.compare(0, 2, "$'") != 0 || shown[n - 1] != '\'')
      return false;
   for (std::size_t i = 2; i < n - 1; ++i) {
      if (shown[i] == '\'')
         return false;  // the string would end here
      if (shown[i] != '\\') {
         name += shown[i];
         continue;
      }
      if (++i == n - 1)
         return false;
      const char *letter = shown[i] ? std::strchr("abtnvfr\\'", shown[i]) : nullptr;
      if (letter) {
         name += "\a\b\t\n\v\f\r\\'"[letter - "abtnvfr\\'"];
         continue;
      }
      // Up to three octal digits, as bash reads them.
      int value = 0, digits = 0;
      for (; digits < 3 && i < n - 1 && shown[i] >= '0' && shown[i] <= '7'; ++digits, ++i)
         value = value * 8 + (shown[i] - '0');
      if (digits == 0)
         return false;
      --i;
      name += static_cast<char>(value & 0xFF);
   }
   return true;
}

// The quotes of PowerShell's grammar (about_Quoting_Rules): ' and U+2018 to
// U+201B are single quotes, " and U+201C to U+201E double quotes.
bool is_single_quote(char32_t c)
{
   return c == '\'' || (c >= 0x2018 && c <= 0x201B);
}

bool is_double_quote(char32_t c)
{
   return c == '"' || (c >= 0x201C && c <= 0x201E);
}

// The code points of the UTF-8 `s`, a byte that is no UTF-8 taken as the
// lossless format's U+DC80 to U+DCFF.
std::u32string code_points(const std::string &s)
{
   std::u32string out;
   for (std::size_t i = 0; i < s.size();) {
      const auto b = static_cast<unsigned char>(s[i]);
      const int length = b < 0x80                 ? 1
                         : b >= 0xC2 && b <= 0xDF ? 2
                         : b >= 0xE0 && b <= 0xEF ? 3
                         : b >= 0xF0 && b <= 0xF4 ? 4
                                                  : 0;
      char32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
      bool valid = length > 0 && i + length <= s.size();
      for (int k = 1; valid && k < length; ++k) {
         const auto next = static_cast<unsigned char>(s[i + k]);
         valid = (next & 0xC0) == 0x80;
         c = c << 6 | (next & 0x3F);
      }
      const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
      valid = valid && c >= least[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
      out += valid ? c : 0xDC00 + b;
      i += valid ? length : 1;
   }
   return out;
}

// The UTF-8 of the code point `c`, U+DC80 to U+DCFF as the byte they stand for.
std::string utf8(char32_t c)
{
   const auto byte = [](char32_t b) { return static_cast<char>(b); };
   if (c < 0x80 || (c >= 0xDC80 && c <= 0xDCFF))
      return {byte(c < 0x80 ? c : c - 0xDC00)};
   if (c < 0x800)
      return {byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F))};
   if (c < 0x10000)
      return {byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))};
   return {byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)),
           byte(0x80 | (c & 0x3F))};
}

// The value of the hex digit `c`, or -1.
int hex_digit(char32_t c)
{
   return c >= '0' && c <= '9'                     ? static_cast<int>(c - '0')
          : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? static_cast<int>((c | 0x20) - 'a' + 10)
                                                   : -1;
}

// What PowerShell, by its documented grammar, and cmd read back from the
// console form `shown`, into `name`; false where `shown` is none of the
// forms: a bare word, "...", '...' or "..." with escapes.
bool read_back_on_windows(const std::string &shown, std::string &name)
{
   const std::u32string s = code_points(shown);
   name.clear();
   if (s.empty())
      return false;
   if (!is_single_quote(s[0]) && !is_double_quote(s[0])) {
      // A bare word: of ASCII only letters, digits, . _ + and - but first,
      // none of the quotes, and no dash (U+2013 to U+2015) first.
      for (std::size_t i = 0; i < s.size(); ++i) {
         const char32_t c = s[i];
         const bool special =
             c < 0x80 ? !std::isalnum(static_cast<int>(c)) && !std::strchr("._+-", static_cast<int>(c))
                      : is_single_quote(c) || is_double_quote(c);
         if (special || (i == 0 && (c == '-' || (c >= 0x2013 && c <= 0x2015))))
            return false;
      }
      name = shown;
      return true;
   }
   if (s.size() < 2 || s.back() != s[0])
      return false;
   if (s[0] == '\'') {
      // A pair of single quotes is one; the same one twice, to be sure which.
      for (std::size_t i = 1; i + 1 < s.size(); ++i) {
         if (is_single_quote(s[i]) && (i + 2 == s.size() || s[i + 1] != s[i]))
            return false;  // the string would end here
         name += utf8(s[i]);
         i += is_single_quote(s[i]) ? 1 : 0;
      }
      return true;
   }
   if (s[0] != '"')
      return false;
   for (std::size_t i = 1; i + 1 < s.size(); ++i) {
      const char32_t c = s[i];
      if (c == '$' || is_double_quote(c))
         return false;  // expanded, or the string ends here
      if (c != '`') {
         name += utf8(c);
         continue;
      }
      // Only the escapes the forms use: `$ `` `" and `u{hex}.
      const char32_t next = ++i + 1 < s.size() ? s[i] : 0;
      if (next == '$' || next == '`' || next == '"') {
         name += static_cast<char>(next);
         continue;
      }
      if (next != 'u' || i + 2 >= s.size() || s[i + 1] != '{')
         return false;
      char32_t value = 0;
      int digits = 0;
      for (i += 2; i + 1 < s.size() && hex_digit(s[i]) >= 0 && digits < 7; ++i, ++digits)
         value = value * 16 + static_cast<char32_t>(hex_digit(s[i]));
      const bool surrogate = value >= 0xD800 && value <= 0xDFFF && !(value >= 0xDC80 && value <= 0xDCFF);
      if (digits == 0 || digits > 6 || s[i] != '}' || value > 0x10FFFF || surrogate)
         return false;
      name += utf8(value);
   }
   return true;
}

// What `shown`, a UTF-8 form, stacks on one character that a terminal draws
// over or apart from it: more than two marks, a mark again, two marks of
// one class (whose order would not show), a mark on a space, or an
// enclosing mark anywhere; null where it stacks none of them.
const char *overdrawn(const std::string &shown)
{
   std::u32string on;  // the marks on the character so far
   char32_t base = 0;  // that character
   for (const char32_t c : code_points(shown)) {
      const MarkKind kind = c < mark_kind.size() ? mark_kind[c] : no_mark;
      if (kind == enclosing_mark)
         return "holds an enclosing mark";
      if (kind == no_mark) {
         on.clear();
         base = c;
         continue;
      }
      if (base == ' ')
         return "holds a mark on a space";
      for (const char32_t before : on) {
         if (before == c)
            return "holds a mark again on one character";
         if (combining_class[c] != 0 && combining_class[c] == combining_class[before])
            return "holds two marks of one class on one character";
      }
      on += c;
      if (on.size() > 2)
         return "holds more than two marks on one character";
   }
   return nullptr;
}

// Whether `shown` holds a control for a terminal reading `charset`.
bool holds_control(const std::string &shown, Charset charset)
{
   for (std::size_t i = 0; i < shown.size(); ++i) {
      const auto b = static_cast<unsigned char>(shown[i]);
      if (b < 0x20 || b == 0x7F)
         return true;
      if (charset == Charset::ascii && b >= 0x80)
         return true;
      if (charset == Charset::utf8 && b == 0xC2 && i + 1 < shown.size() &&
          static_cast<unsigned char>(shown[i + 1]) <= 0x9F)
         return true;
   }
   if (charset != Charset::locale)
      return false;
   // As the locale reads it: no character in 0x80-0x9F, and in a
   // single-byte set, no such byte whatever the set calls it.
   std::mbstate_t state{};
   for (const char *s = shown.c_str(), *end = s + shown.size(); s != end;) {
      if (MB_CUR_MAX == 1 && static_cast<unsigned char>(*s) >= 0x80 && static_cast<unsigned char>(*s) <= 0x9F)
         return true;
      wchar_t wc;
      const std::size_t read = std::mbrtowc(&wc, s, static_cast<std::size_t>(end - s), &state);
      if (read == 0 || read > static_cast<std::size_t>(end - s) || (wc >= 0x80 && wc <= 0x9F))
         return true;  // no character, or a C1 control
      s += read;
   }
   return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   const char *data = std::getenv("UNICODE_DATA");
   read_unicode_data((std::string(data ? data : "/usr/share/unicode") + "/UnicodeData.txt").c_str());
   const char *path = std::getenv("LOCPATH");
   DIR *dir = path ? opendir(path) : nullptr;
   while (const dirent *e = dir ? readdir(dir) : nullptr) {
      if (e->d_name[0] == '.')
         continue;
      const locale_t locale = newlocale(LC_CTYPE_MASK, e->d_name, nullptr);
      if (!locale) {
         std::fprintf(stderr, "no locale %s in %s\n", e->d_name, path);
         std::exit(1);
      }
      locales.push_back(locale);
      std::fprintf(stderr, "locale %s\n", e->d_name);
   }
   if (dir)
      closedir(dir);
   if (locales.empty()) {
      std::fprintf(stderr, "no locales: set LOCPATH to a directory of them (fuzz_forms.sh does)\n");
      std::exit(1);
   }
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
   if (size < 2)
      return 0;
   const std::size_t pick = data[0] % (2 + locales.size());
   const Charset charset = pick == 0 ? Charset::utf8 : pick == 1 ? Charset::ascii : Charset::locale;
   if (charset == Charset::locale)
      uselocale(locales[pick - 2]);
   std::string name(reinterpret_cast<const char *>(data + 1), size - 1);
   name.resize(std::min({name.find('\0'), name.size(), longest_name}));
   if (name.empty())
      return 0;

   std::vector<char> out(shell_form_size);  // on the heap, where AddressSanitizer sees past its end
   const char *shown = shell_form(name.c_str(), charset, out.data());

   if (std::strlen(shown) >= shell_form_size)
      fail("longer than its buffer", name, shown);
   if (holds_control(shown, charset))
      fail("holds a control", name, shown);
   std::string read;
   if (!read_back(shown, read))
      fail("is no shell form", name, shown);
   if (read != name)
      fail("reads back as another name", name, shown);

   if (charset != Charset::utf8)
      return 0;
   if (const char *what = overdrawn(shown))
      fail(what, name, shown);
   // The same name on a Windows console.
   std::vector<char> console(console_form_size);
   const char *form = console_form(name.c_str(), console.data());
   if (std::strlen(form) >= console_form_size)
      fail("on a console: longer than its buffer", name, form);
   if (holds_control(form, Charset::utf8))
      fail("on a console: holds a control", name, form);
   if (!read_back_on_windows(form, read))
      fail("on a console: is no form of PowerShell and cmd", name, form);
   if (read != name)
      fail("on a console: reads back as another name", name, form);
   if (const char *what = overdrawn(form))
      fail(what, name, form);
   return 0;
}
