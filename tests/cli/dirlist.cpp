/*
 * Runs a private copy of dirlist and works out the listing it must print. readdir_names keeps
 * readdir's order and drops entries by the same test the library applies, so expected_listing and
 * lists_exactly can compare output byte for byte. FailingFs starts the FUSE helper as a child
 * process, waits for its mount to appear, and stops and unmounts it when destroyed.
 */
#include "dirlist.h"

#include <dirent.h>
#include <elf.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The built binary, or the one that DIRLIST names (the portable release's),
// may sit where `nobody` cannot reach it, so the tests run a copy kept in a
// directory everyone may enter.
const std::string &binary()
{
   // Each static is set once, on the first call, in this order: the directory, the path in it,
   // then the copy. Every later call returns that copy without copying again.
   static const TempDir home;
   static const std::string copy = home / "dirlist";
   static const char *const other = std::getenv("DIRLIST");
   static const bool copied = std::filesystem::copy_file(other ? other : DIRLIST_PATH, copy);
   (void)copied;
   return copy;
}

// The library's own test for read-only, which looks at the permission bits
// alone: no supplementary groups, ACLs or read-only mounts.
bool writable_by_library(const struct stat &st)
{
   // Root writes anything, whatever the bits. Otherwise only one class applies, owner before
   // group, so an owner without S_IWUSR is read-only even where others may write.
   if (geteuid() == 0)
      return true;
   if (st.st_uid == geteuid())
      return (st.st_mode & S_IWUSR) != 0;
   if (st.st_gid == getegid())
      return (st.st_mode & S_IWGRP) != 0;
   return (st.st_mode & S_IWOTH) != 0;
}

}  // namespace

Invocation dirlist_in(const std::string &dir)
{
   Invocation run;
   run.argv = {binary()};
   run.dir = dir;
   return run;
}

bool dirlist_is_static()
{
   // A dynamic executable names the program that loads it: its interpreter.
   std::ifstream f(binary(), std::ios::binary);
   // Each program header lies at e_phoff plus i times e_phentsize: the third at e_phoff + 2 * 56,
   // where 64-bit entries are 56 bytes.
   Elf64_Ehdr header{};
   f.read(reinterpret_cast<char *>(&header), sizeof header);
   for (unsigned i = 0; f && i < header.e_phnum; ++i) {
      Elf64_Phdr segment{};
      f.seekg(static_cast<std::streamoff>(header.e_phoff + std::size_t{header.e_phentsize} * i));
      f.read(reinterpret_cast<char *>(&segment), sizeof segment);
      if (f && segment.p_type == PT_INTERP)
         return false;
   }
   // Reached only without a PT_INTERP segment. A failed read means not every header was seen, so
   // the test stops rather than call the binary static.
   check(f.good(), "read the program headers of dirlist");
   return true;
}

std::vector<std::string> readdir_names(const std::string &dir)
{
   DIR *d = opendir(dir.c_str());
   check(d != nullptr, "opendir");
   const int fd = dirfd(d);
   check(fd >= 0, "dirfd");
   std::vector<std::string> names;
   while (const dirent *e = readdir(d)) {
      struct stat st;
      // fstatat with flags 0 follows links. A dangling or looping link fails and is left out, and
      // a link to a directory counts as that directory.
      if (e->d_name[0] == '.' || fstatat(fd, e->d_name, &st, 0) != 0 || S_ISDIR(st.st_mode) ||
          !writable_by_library(st))
         continue;
      names.emplace_back(e->d_name);
   }
   closedir(d);
   return names;
}

std::string expected_listing(const std::string &dir)
{
   std::string listing;
   for (const auto &name : readdir_names(dir))
      listing += name + '\n';
   return listing;
}

std::vector<std::string> lines(const std::string &out)
{
   std::vector<std::string> found;
   std::istringstream in(out);
   for (std::string line; std::getline(in, line);)
      found.push_back(line);
   return found;
}

testing::AssertionResult lists_exactly(const Result &r, const std::string &listing)
{
   if (r.out == listing && r.err.empty() && r.status == 0)
      return testing::AssertionSuccess();
   return testing::AssertionFailure()
          << "listed:\n"
          << r.out << "where the listing is:\n"
          << listing << "standard error: " << r.err << "\nexit status: " << r.status;
}

FailingFs::FailingFs(const std::vector<std::string> &entries)
{
   mkdir(mount_point_.c_str(), 0755);
   std::vector<std::string> argv = {FAILING_FS, mount_point_};
   argv.insert(argv.end(), entries.begin(), entries.end());
   pid_ = start_process(argv);
   struct stat parent, st;
   stat(dir_.path().c_str(), &parent);
   // Polls 500 times at 10 ms, about five seconds. The mount is in place once the mount point's
   // device differs from its parent's; mounted_ stays false if it never does.
   for (int i = 0; i < 500 && !mounted_; ++i) {
      mounted_ = stat(mount_point_.c_str(), &st) == 0 && st.st_dev != parent.st_dev;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   }
}

FailingFs::~FailingFs()
{
   stop_process(pid_);  // it unmounts and ends
   // MNT_DETACH unmounts lazily, even while busy, so the mount is gone before dir_ is removed.
   umount2(mount_point_.c_str(), MNT_DETACH);
}
