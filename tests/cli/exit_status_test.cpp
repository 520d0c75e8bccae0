// Black-box tests: the exit status tells a listing that reached its end from
// one that did not, and standard error stays silent either way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "dirlist.h"

namespace {

struct Case {
   const char *what;
   int files;
   Output output;
   int status;
};

void PrintTo(const Case &c, std::ostream *os)
{
   *os << c.what;
}

class ExitStatus : public testing::TestWithParam<Case> {};

TEST_P(ExitStatus, ReportsWhetherEveryNameWasWritten)
{
   const Case &c = GetParam();
   TempDir dir;
   for (int i = 0; i < c.files; ++i)
      dir.file("file-number-" + std::to_string(i));
   Invocation run = dirlist_in(dir.path());
   run.output = c.output;

   const Result r = run_process(run);

   EXPECT_EQ(r.status, c.status);
   EXPECT_EQ(r.err, "");
   if (c.output == Output::pipe) {
      EXPECT_EQ(r.out, expected_listing(dir.path()));
   }
}

INSTANTIATE_TEST_SUITE_P(Outputs, ExitStatus,
                         testing::Values(Case{"empty directory", 0, Output::pipe, 0},
                                         Case{"one file", 1, Output::pipe, 0},
                                         Case{"thousands of files", 3000, Output::pipe, 0},
                                         Case{"full device, one file", 1, Output::dev_full, 1},
                                         Case{"full device, thousands of files", 3000, Output::dev_full, 1},
                                         Case{"closed output, one file", 1, Output::closed, 1},
                                         Case{"closed output, empty directory", 0, Output::closed, 0}),
                         [](const testing::TestParamInfo<Case> &info) {
                            std::string name;
                            for (const char *p = info.param.what; *p; ++p)
                               name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                            return name;
                         });

TEST(ExitStatusOfTheSearch, RemovedWorkingDirectoryIsEmpty)
{
   TempDir parent;
   const std::string gone = parent / "gone";
   ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
   Invocation run = dirlist_in(gone);
   run.remove_dir = true;

   const Result r = run_process(run);

   EXPECT_TRUE(lists_exactly(r, ""));
}

TEST(ExitStatusOfTheSearch, UnreadableDirectoryFails)
{
   TempDir parent;
   const std::string locked = parent / "locked";
   ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
   ASSERT_EQ(chmod(locked.c_str(), 0311), 0);  // may enter, may not read
   Invocation run = dirlist_in(locked);
   run.as_nobody = true;

   const Result r = run_process(run);
   chmod(locked.c_str(), 0755);

   EXPECT_EQ(r.out, "");
   EXPECT_EQ(r.err, "");
   EXPECT_EQ(r.status, 1);
}

TEST(ExitStatusOfTheSearch, NoMemoryForTheSearchFailsQuietly)
{
   if (dirlist_is_static())
      GTEST_SKIP() << "a static executable takes no preloaded library";
   TempDir dir;
   dir.file("one");
   Invocation run = dirlist_in(dir.path());
   // Bound at start-up, as a hardened build is: lazy binding would clear the
   // garbage that the shim leaves where the search record will lie. The
   // sanitizers' runtime must then allow a library loaded before it.
   run.env = {"LD_PRELOAD=" FAIL_SEARCH_ALLOC, "LD_BIND_NOW=1", "ASAN_OPTIONS=verify_asan_link_order=0"};

   const Result r = run_process(run);

   EXPECT_EQ(r.signal, 0);
   EXPECT_EQ(r.out, "");
   EXPECT_EQ(r.err, "");
   EXPECT_EQ(r.status, 1);
}

TEST(ExitStatusOfTheSearch, AnEntryItCouldListButCannotExamineMakesTheListingIncomplete)
{
   if (!running_as_root() || access("/dev/fuse", R_OK | W_OK) != 0)
      GTEST_SKIP() << "mounting a FUSE file system needs root and /dev/fuse";
   struct Case {
      std::vector<std::string> names;  // see FailingFs
      const char *listing;
      int status;
      bool as_nobody;
   };
   // A name too long for the search to examine: it stats the path cut short,
   // which may name another entry or none.
   const std::string cut = std::string(1021, 'n');
   const Case cases[] = {
       {{"a", "b", "c"}, "a\nb\nc\n", 0, false},
       {{"a", "b=EIO", "c"}, "a\nc\n", 1, false},      // a damaged disk
       {{"a", "b=EIO:reg", "c"}, "a\nc\n", 1, false},  // a file, as the directory says
       // A dot-name, or what the directory calls a directory, is left out
       // unexamined; one of unknown type, or a link, only once examined.
       {{"a", "d=EIO:dir", ".h=EIO", "c"}, "a\nc\n", 0, false},
       {{"a", "u=directory", "l=link:lnk", "c"}, "a\nc\n", 0, false},
       {{"a", "b=ESTALE", "c"}, "a\nc\n", 1, false},  // a stale network mount
       {{"a=EIO", "b=ESTALE", "c=EACCES"}, "", 1, false},
       {{"a", std::string(1023, 'n'), "c"}, "a\nc\n", 1, false},
       {{"a", std::string(1024, 'n'), "c"}, "a\nc\n", 1, false},
       {{"a", cut + "=directory", cut + "x", "c"}, "a\nc\n", 1, false},
       {{"a", cut + "=read-only", cut + "x", "c"}, "a\nc\n", 1, true},
   };
   for (const Case &c : cases) {
      const FailingFs fs(c.names);
      ASSERT_TRUE(fs.mounted()) << "the FUSE file system did not mount";
      Invocation run = dirlist_in(fs.path());
      run.as_nobody = c.as_nobody;

      const Result r = run_process(run);

      EXPECT_EQ(r.out, c.listing) << c.names[1];
      EXPECT_EQ(r.err, "") << c.names[1];
      EXPECT_EQ(r.status, c.status) << c.names[1];
   }
}

}  // namespace
