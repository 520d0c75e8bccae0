// Black-box tests: what a person at a terminal is shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dirlist.h"

namespace {

TEST(TerminalLocale, FollowsTheLocalesCharacterSetOnATerminal)
{
   const std::string cafe = "caf\xc3\xa9";
   const std::string csi =
       "zz\xc3\x9b"
       "2J";  // U+00DB: its second byte is CSI to an 8-bit terminal
   TempDir dir;
   dir.file(cafe);
   dir.file(csi);
   const std::map<std::string, std::string> utf8 = {{cafe, cafe}, {csi, csi}};
   const std::map<std::string, std::string> ascii = {{cafe, "$'caf\\303\\251'"}, {csi, "$'zz\\303\\2332J'"}};
   // In KOI8-R, the letters цш and a box drawing; 0x9B is CSI all the same.
   const std::map<std::string, std::string> koi8 = {{cafe, cafe}, {csi, "$'zz\xc3\\2332J'"}};
   // The environment, and what a terminal shows; the portable binary reads
   // no locale but UTF-8, and shows the rest as ASCII.
   const std::tuple<std::vector<std::string>, const std::map<std::string, std::string> &,
                    const std::map<std::string, std::string> &>
       cases[] = {
           {{"LC_ALL", "LC_CTYPE", "LANG=en_US.UTF-8"}, utf8, utf8},
           {{"LC_ALL", "LC_CTYPE", "LANG=xx_YY.utf8"}, utf8, utf8},  // no such locale is installed
           {{"LC_ALL", "LC_CTYPE", "LANG=xx_YY.UTF_8"}, utf8, utf8},
           {{"LC_ALL", "LC_CTYPE=UTF-8", "LANG"}, utf8, utf8},  // as macOS sends it over ssh
           {{"LC_ALL=C", "LC_CTYPE", "LANG=en_US.UTF-8"}, ascii, ascii},
           {{"LC_ALL", "LC_CTYPE", "LANG"}, ascii, ascii},
           {{"LC_ALL=", "LC_CTYPE=xx_YY.ISO-8859-1", "LANG=C.UTF-8"}, ascii, ascii},
           {{"LC_ALL", "LC_CTYPE=ru_RU.KOI8-R", "LANG=C.UTF-8"}, koi8, ascii},  // made by localedef
       };
   for (const auto &[env, shown, shown_by_static] : cases) {
      Invocation run = dirlist_in(dir.path());
      run.output = Output::terminal;
      run.env = env;
      run.env.push_back("LOCPATH=" + made_locales());

      const Result r = run_process(run);

      std::string expected;
      for (const auto &name : readdir_names(dir.path()))
         expected += (dirlist_is_static() ? shown_by_static : shown).at(name) + '\n';
      EXPECT_TRUE(lists_exactly(r, expected)) << env[0] << " " << env[1] << " " << env[2];
   }
}

TEST(TerminalPace, ShowsEachNameWithinAMomentOrOnceTheSearchReturns)
{
   if (!running_as_root() || access("/dev/fuse", R_OK | W_OK) != 0)
      GTEST_SKIP() << "mounting a FUSE file system needs root and /dev/fuse";
   // Two entries whose attributes take two seconds each to come, as on a
   // slow network mount.
   const FailingFs fs({"a", "b", "slow=stall", "c", "d", "slower=stall", "e"});
   ASSERT_TRUE(fs.mounted()) << "the FUSE file system did not mount";
   Invocation run = dirlist_in(fs.path());
   run.output = Output::terminal;

   const Result r = run_process(run);

   EXPECT_TRUE(lists_exactly(r, "a\nb\nslow\nc\nd\nslower\ne\n"));
   ASSERT_EQ(r.line_seconds.size(), 7u);
   EXPECT_GE(r.seconds, 4) << "the file system did not stall";
   // The names before the first stall come once it ends, at about two
   // seconds, not at the end of the listing; the names after it come before
   // the second stall begins, not once it ends, at about four.
   for (int i = 0; i < 5; ++i)
      EXPECT_LT(r.line_seconds[i], 3) << "line " << i + 1;
}

}  // namespace
