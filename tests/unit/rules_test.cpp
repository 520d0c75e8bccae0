// The rules on names, as direct tables: how UTF-8 decodes, and the form in
// which each name is shown to a person, which a shell must read back as the
// name.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console_form.h"
#include "fixtures.h"
#include "lossless_utf8.h"
#include "process.h"
#include "shell_form.h"
#include "shown_names.h"
#include "windows_path.h"

namespace {

TEST(LosslessUtf8, DecodesValidUtf8AndTurnsOtherBytesIntoStrayBytes)
{
   struct Case {
      const char *bytes;
      int value;
      int width;
   };
   const Case cases[] = {
       {"a", 'a', 1},
       {"\xc3\xa9", 0xE9, 2},
       {"\xe6\x97\xa5", 0x65E5, 3},
       {"\xf0\x9f\x98\x80", 0x1F600, 4},
       {"\xc0\xaf", 0xDCC0, 1},                  // overlong
       {"\xed\xa0\x80", 0xDCED, 1},              // surrogate
       {"\xf4\x90\x80\x80", 0xDCF4, 1},          // above U+10FFFF
       {"\xfd\xad\x99\xb9\x96\xae", 0xDCFD, 1},  // old six-byte form
       {"\xe6\x97", 0xDCE6, 1},                  // cut short by the end
       {"\x80", 0xDC80, 1},
   };
   for (const Case &c : cases) {
      int width = 0;
      EXPECT_EQ(lossless_utf8_decode(c.bytes, &width), c.value) << c.bytes;
      EXPECT_EQ(width, c.width) << c.bytes;
   }
}

TEST(Forms, TheLongestFormFitsItsBuffer)
{
   // The longest name, or console path, of what takes the longest escapes:
   // a control, a stray byte, a C1 control, a tag character.
   const auto longest = [](const std::string &unit, std::size_t limit) {
      std::string s;
      while (s.size() + unit.size() <= limit)
         s += unit;
      return s;
   };
   for (const std::string unit : {"\x01", "\xff", "\xc2\x80", "\xf3\xa0\x81\x81"}) {
      const std::string name = longest(unit, longest_name);
      for (const Charset charset : {Charset::utf8, Charset::locale, Charset::ascii}) {
         std::vector<char> out(shell_form_size);
         EXPECT_LT(std::string(shell_form(name.c_str(), charset, out.data())).size(), shell_form_size);
      }
      std::vector<char> out(console_form_size);
      const std::string path = longest(unit, longest_console_path);
      EXPECT_LT(std::string(console_form(path.c_str(), out.data())).size(), console_form_size);
   }
}

TEST(Forms, ShowEachNameAsNoOtherAndAShellReadsItBack)
{
   ASSERT_FALSE(made_locales().empty())
       << "cannot make the locales with localedef (needs the locales package)";
   setenv("LOCPATH", made_locales().c_str(), 1);
   // The forms of each character set, and the locales of the shells that read them back.
   std::map<std::string, std::string> forms, names;
   std::set<std::string> seen;  // no two names show alike in one character set
   for (const ShownName &s : shown_names) {
      EXPECT_TRUE(seen.insert(s.charset + " " + s.shown).second) << s.shown;
      char out[console_form_size];
      if (s.charset == "Windows") {
         // No PowerShell or cmd runs here: the fuzz target's model of them
         // reads these back.
         char path[longest_console_path + 1];
         windows_path(s.name.c_str(), s.folder.c_str(), s.full_path.c_str(), path);
         EXPECT_EQ(console_form(path, out), s.shown) << s.name;
         continue;
      }
      const bool in_locale = s.charset != "UTF-8" && s.charset != "ASCII";
      ASSERT_TRUE(!in_locale || std::setlocale(LC_CTYPE, s.charset.c_str())) << s.charset;
      const Charset charset = s.charset == "UTF-8" ? Charset::utf8
                              : in_locale          ? Charset::locale
                                                   : Charset::ascii;

      EXPECT_EQ(shell_form(s.name.c_str(), charset, out), s.shown) << s.charset << " " << s.name;

      std::setlocale(LC_CTYPE, "C");
      const std::string own = s.charset == "UTF-8" ? "C.UTF-8" : in_locale ? s.charset : "C";
      for (const std::string &shell : std::set<std::string>{own, "C"}) {
         forms[shell] += " " + s.shown;
         names[shell] += s.name + '\0';
      }
   }

   // Read by bash, each form names its file, in the terminal's own locale
   // and in C.
   for (const auto &[locale, words] : forms) {
      TempDir dir;
      std::ofstream(dir / "script") << "printf '%s\\0'" << words;
      Invocation bash;
      bash.argv = {"/bin/bash", dir / "script"};
      bash.env = {"LC_ALL=" + locale};
      EXPECT_EQ(run_process(bash).out, names[locale]) << locale;
   }
}

}  // namespace
