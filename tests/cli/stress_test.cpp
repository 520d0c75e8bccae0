// Bounded stress tests: large directories, a directory that changes while it
// is listed, a reader that stops early, and a memory checker's verdict.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "dirlist.h"

namespace {

// The 50000 files are made once per suite, because creating them costs far more than listing them;
// no test here changes the directory.
class LargeDirectory : public testing::Test {
 protected:
   static void SetUpTestSuite()
   {
      dir = new TempDir;
      for (int i = 0; i < 50000; ++i)
         dir->file("entry-" + std::to_string(i));
   }
   static void TearDownTestSuite() { delete dir; }
   static TempDir *dir;
};

TempDir *LargeDirectory::dir = nullptr;

TEST_F(LargeDirectory, ListsEveryEntryExactly)
{
   const Result r = run_process(dirlist_in(dir->path()));

   EXPECT_TRUE(lists_exactly(r, expected_listing(dir->path())));
}

TEST_F(LargeDirectory, EndsPromptlyWhenTheReaderStopsEarly)
{
   Invocation run = dirlist_in(dir->path());
   run.output = Output::dev_null;
   // The full listing into /dev/null gives the baseline time that each early stop below must beat
   // by half.
   const Result whole = run_process(run);
   ASSERT_EQ(whole.status, 0);
   const std::string listing = expected_listing(dir->path());

   Invocation head = dirlist_in(dir->path());
   // The shell runs its next argument as "$0" and pipes it into head, which exits after one line,
   // so later writes meet a closed pipe.
   head.argv.insert(head.argv.begin(), {"/bin/sh", "-c", "\"$0\" | head -n 1"});
   head.timeout_seconds = 10;
   const Result r = run_process(head);

   EXPECT_FALSE(r.timed_out);
   // Only a prefix of the expected listing may come out; with eight bytes, for example, they must
   // equal the listing's first eight.
   EXPECT_EQ(r.out, listing.substr(0, r.out.size()));
   EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
   EXPECT_EQ(r.err, "");

   // With SIGPIPE ignored, as Python's os.system leaves it, the reader going
   // away shows only as failed writes: the listing must stop at the first.
   run.output = Output::pipe;
   run.first_line_only = true;
   run.ignored_signals = {SIGPIPE};
   const Result ignored = run_process(run);

   EXPECT_EQ(ignored.out, listing.substr(0, ignored.out.size()));
   EXPECT_EQ(ignored.err, "");
   EXPECT_EQ(ignored.status, 1);
   // With a two-second baseline, for example, this run must end in under one second.
   EXPECT_LT(ignored.seconds, whole.seconds / 2) << "it searched on after the reader had gone";

   // So must a terminal's, which takes its lines in blocks.
   run.output = Output::terminal;
   const Result closed = run_process(run);

   EXPECT_EQ(closed.out, listing.substr(0, closed.out.size()));
   EXPECT_EQ(closed.err, "");
   EXPECT_EQ(closed.status, 1);
   EXPECT_LT(closed.seconds, whole.seconds / 2) << "it searched on after the terminal had gone";
}

TEST(ChangingDirectory, ListsEveryStableEntryExactlyOnceWhileOthersComeAndGo)
{
   TempDir dir;
   for (int i = 0; i < 3000; ++i)
      dir.file("stable-" + std::to_string(i));
   // The flag is atomic because the churn thread reads it while the main thread sets it.
   std::atomic<bool> stop{false};
   std::thread churn([&] {
      for (unsigned i = 0; !stop; ++i) {
         const std::string name = dir / ("churn-" + std::to_string(i % 500));
         // remove fails when the name is absent, so each pass either deletes or recreates one of
         // 500 rotating names; a failed fopen returns null and is skipped.
         std::FILE *made = std::remove(name.c_str()) != 0 ? std::fopen(name.c_str(), "w") : nullptr;
         if (made)
            std::fclose(made);
      }
   });

   for (int round = 0; round < 10; ++round) {
      const Result r = run_process(dirlist_in(dir.path()));

      std::map<std::string, int> seen;
      // Churn names may or may not appear, so only the stable names are counted.
      for (const std::string &line : lines(r.out))
         if (line.rfind("stable-", 0) == 0)
            ++seen[line];
      // Exactly 3000 distinct keys, each with a count of one, means no stable name was missed or
      // repeated.
      EXPECT_EQ(seen.size(), 3000u) << "round " << round;
      for (const auto &[name, count] : seen)
         EXPECT_EQ(count, 1) << name << " in round " << round;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.status, 0) << "round " << round;
   }
   // The thread is stopped only after all ten rounds, so every listing runs while the directory
   // changes.
   stop = true;
   churn.join();
}

TEST(MemoryChecker, FindsNoErrorAndNothingLost)
{
#if defined(__SANITIZE_ADDRESS__)
   GTEST_SKIP() << "the sanitizers and the memory checker do not run together";
#endif
   if (dirlist_is_static())
      GTEST_SKIP() << "the memory checker takes a static C library's start-up for errors";
   TempDir dir;
   dir.file("one");
   // The stray 0xff byte makes one name invalid UTF-8, so the checked run exercises the handling
   // of non-character bytes.
   dir.file("two \xff");
   dir.file("three");
   Invocation run = dirlist_in(dir.path());
   // Valgrind exits with 99 on any memory error or definite or possible leak, which changes the
   // status that the listing check sees.
   run.argv.insert(run.argv.begin(), {"/usr/bin/valgrind", "-q", "--error-exitcode=99", "--leak-check=full",
                                      "--errors-for-leak-kinds=definite,possible"});
   run.timeout_seconds = 60;

   const Result r = run_process(run);

   EXPECT_TRUE(lists_exactly(r, expected_listing(dir.path())));
}

}  // namespace
