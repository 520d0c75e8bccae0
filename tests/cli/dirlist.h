// What the black-box tests share: dirlist as its users run it (the built
// one, or the one that the environment variable DIRLIST names), what it
// must list, and a file system whose entries fail or stall.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "process.h"

// dirlist, to be run in `dir` (see process.h for the rest).
Invocation dirlist_in(const std::string &dir);

// Whether the dirlist under test is a static executable, as the portable
// release's is: one that takes no preloaded library, loads no locale but
// UTF-8, and that the memory checker cannot follow.
bool dirlist_is_static();

// The entries dirlist must list in `dir`, in the order readdir yields them:
// those that are not hidden (dot names), that exist when followed, that are
// not directories, and that the library does not count as read-only for the
// caller: the write bit of the owner, the group or the others, whichever the
// caller's effective user and group fall in; root writes everything.
std::vector<std::string> readdir_names(const std::string &dir);
// The same names as dirlist prints them to a pipe, each followed by a newline.
std::string expected_listing(const std::string &dir);
// The lines of `out`, without their newlines.
std::vector<std::string> lines(const std::string &out);

// Whether the run `r` printed exactly `listing`, wrote nothing to standard
// error and exited 0: a listing that reached its end.
testing::AssertionResult lists_exactly(const Result &r, const std::string &listing);

// The test FUSE file system (failing_fs.c) holding `entries`, mounted on a
// fresh directory for the life of the object, open to every user. An entry
// is NAME, or NAME=KIND, where KIND says how it fails, stalls or what it is,
// and what reading the directory tells of it (see failing_fs.c).
class FailingFs {
 public:
   explicit FailingFs(const std::vector<std::string> &entries);
   ~FailingFs();
   FailingFs(const FailingFs &) = delete;
   FailingFs &operator=(const FailingFs &) = delete;

   bool mounted() const { return mounted_; }
   const std::string &path() const { return mount_point_; }

 private:
   TempDir dir_;
   std::string mount_point_ = dir_ / "mnt";
   pid_t pid_ = -1;
   bool mounted_ = false;
};
