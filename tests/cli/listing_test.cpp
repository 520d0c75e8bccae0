// Black-box tests: what dirlist prints, and how it exits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "dirlist.h"
#include "shown_names.h"

namespace {

// The lines of `out`, in any order.
std::multiset<std::string> listed(const std::string &out)
{
   // Makes the lines a multiset, so tests compare which names were listed, counting duplicates,
   // apart from their order.
   const std::vector<std::string> found = lines(out);
   return {found.begin(), found.end()};
}

Result list(const TempDir &dir, const std::vector<std::string> &args = {})
{
   // Any extra arguments follow the binary's path, which dirlist_in puts first.
   Invocation run = dirlist_in(dir.path());
   run.argv.insert(run.argv.end(), args.begin(), args.end());
   return run_process(run);
}

TEST(Listing, ListsFilesAndLeavesOutDirectoriesHiddenNamesAndLinksThatLeadNowhere)
{
   TempDir dir;
   dir.file("plain");
   dir.file("no-dot-at-all");
   dir.file("several.dots.here");
   dir.file(".hidden");
   ASSERT_EQ(mkdir((dir / "subdir").c_str(), 0755), 0);
   ASSERT_EQ(mkdir((dir / ".hidden-dir").c_str(), 0755), 0);
   ASSERT_EQ(symlink("plain", (dir / "link-to-file").c_str()), 0);
   ASSERT_EQ(symlink("subdir", (dir / "link-to-dir").c_str()), 0);
   ASSERT_EQ(symlink("nowhere", (dir / "dangling").c_str()), 0);
   ASSERT_EQ(symlink("plain/nowhere", (dir / "dangling-through-a-file").c_str()), 0);
   ASSERT_EQ(symlink("looping", (dir / "looping").c_str()), 0);
   ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);

   const Result r = list(dir);

   // Of the ten entries made, only these five remain. The fifo is no directory, link-to-dir leads
   // to one, and dangling, dangling-through-a-file and looping fail when followed, the last by
   // looping on itself.
   EXPECT_EQ(listed(r.out), (std::multiset<std::string>{"plain", "no-dot-at-all", "several.dots.here",
                                                        "link-to-file", "fifo"}));
   EXPECT_TRUE(lists_exactly(r, expected_listing(dir.path())))
       << "names must come in the order the directory yields them";
}

TEST(Listing, PrintsNamesByteForByte)
{
   // Each name holds something a careless printer would alter: printf conversions, backslashes,
   // spaces at either end, a leading dash, a glob, a tab, and 255 bytes, the longest name most
   // Linux file systems take.
   const std::vector<std::string> names = {
       "100%", "%s%n%s%n", "%d %x %p",  "back\\slash\\",       " leading", "in the middle", "trailing ",
       "-l",   "*",        "tab\there", std::string(255, 'n'),
   };
   TempDir dir;
   for (const auto &name : names)
      dir.file(name);

   const Result r = list(dir);

   EXPECT_EQ(listed(r.out), std::multiset<std::string>(names.begin(), names.end()));
   EXPECT_TRUE(lists_exactly(r, expected_listing(dir.path())));
}

TEST(Listing, KeepsTheDirectorysOrderWithoutSortingOrRemovingAnything)
{
   TempDir dir;
   // A fixed seed makes the names the same on every run. The set keeps drawing until 300 distinct
   // names exist, since a repeated name would create no second file.
   std::mt19937 random(7);
   std::set<std::string> made;
   while (made.size() < 300) {
      const std::string name = "f" + std::to_string(random() % 100000);
      if (made.insert(name).second)
         dir.file(name);
   }

   const Result r = list(dir);

   // The exact string checks readdir's order; the multiset then checks that no name was dropped or
   // repeated.
   EXPECT_EQ(r.out, expected_listing(dir.path()));
   EXPECT_EQ(listed(r.out), std::multiset<std::string>(made.begin(), made.end()));
   EXPECT_EQ(r.status, 0);
}

TEST(Listing, ExaminesOnlyTheEntriesItCouldList)
{
   if (std::system("strace -o /dev/null true 2>/dev/null") != 0)
      GTEST_SKIP() << "strace cannot trace here";
   TempDir dir;
   for (const char *name : {"one", "two", "three", ".hidden", ".profile"})
      dir.file(name);
   for (const char *name : {"sub", "other", ".git"})
      ASSERT_EQ(mkdir((dir / name).c_str(), 0755), 0);
   ASSERT_EQ(symlink("sub", (dir / "link-to-dir").c_str()), 0);
   TempDir traced;
   Invocation run = dirlist_in(dir.path());
   // strace runs dirlist and quietly logs each call of the stat family to traced/calls, so the
   // paths the search examined can be read back.
   run.argv.insert(run.argv.begin(),
                   {"/usr/bin/strace", "-qq", "-e", "trace=%%stat", "-o", traced / "calls"});
   run.env = {"ASAN_OPTIONS=detect_leaks=0"};  // the leak checker cannot run under a tracer

   const Result r = run_process(run);

   EXPECT_TRUE(lists_exactly(r, expected_listing(dir.path())));
   // The paths the search examined: the files and the link alone, which
   // may lead to a file; no dot-name, and no entry that the directory
   // itself calls a directory.
   std::ifstream calls(traced / "calls");
   // Captures each quoted path that starts with ./. Searching again on each suffix collects every
   // such path on a line.
   const std::regex examined("\"\\./([^\"]*)\"");
   std::multiset<std::string> paths;
   for (std::string line; std::getline(calls, line);)
      for (std::smatch m; std::regex_search(line, m, examined); line = m.suffix())
         paths.insert(m[1]);
   EXPECT_EQ(paths, (std::multiset<std::string>{"one", "two", "three", "link-to-dir"}));
}

TEST(Listing, IgnoresItsArguments)
{
   TempDir dir;
   dir.file("a");
   dir.file("b c");
   dir.file("-l");
   // The listing without arguments is the reference: each set of arguments below must leave it
   // unchanged.
   const std::string plain = list(dir).out;
   ASSERT_FALSE(plain.empty());

   for (const std::vector<std::string> &args :
        std::vector<std::vector<std::string>>{{"--help"}, {"-l"}, {"*"}, {"-a", "-1", "."}, {"/"}}) {
      const Result r = list(dir, args);
      EXPECT_TRUE(lists_exactly(r, plain)) << args[0];
   }
}

TEST(Listing, ReadOnlyFilesAreListedForRootOnly)
{
   TempDir dir;
   dir.file("writable", 0644);
   dir.file("read-only", 0444);
   // As root, the files go to nobody, so nobody's owner write bit decides: 0644 lets it write,
   // 0444 does not.
   if (running_as_root()) {
      give_to_nobody(dir / "writable");
      give_to_nobody(dir / "read-only");
   }

   Invocation run = dirlist_in(dir.path());
   run.as_nobody = true;
   const Result user = run_process(run);
   EXPECT_TRUE(lists_exactly(user, "writable\n"));

   // Under the library's rule only root writes a 0444 file, so only root lists both.
   if (!running_as_root())
      return;
   const Result root = list(dir);
   EXPECT_EQ(listed(root.out), (std::multiset<std::string>{"writable", "read-only"}));
   EXPECT_EQ(root.status, 0);
}

TEST(Listing, ListsTheTerminalViewsNamesByteForBytePromptlyThroughAPipe)
{
   TempDir dir;
   // Only the UTF-8 cases become files, each name's bytes used as they stand.
   for (const ShownName &s : shown_names)
      if (s.charset == "UTF-8")
         dir.file(s.name);
   Invocation run = dirlist_in(dir.path());
   run.timeout_seconds = 10;  // one name once made the listing loop forever

   const Result r = run_process(run);

   // A run cut off by the timeout counts as failing, whatever it printed.
   EXPECT_FALSE(r.timed_out);
   EXPECT_TRUE(lists_exactly(r, expected_listing(dir.path())));
}

}  // namespace
