/*
 * Creates and removes the scratch directories that tests fill with files, and builds the extra
 * locales at most once per process through a static local. O_EXCL makes a duplicate name throw.
 */
#include "fixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TempDir::TempDir()
{
   char pattern[] = "/tmp/dirlist-test.XXXXXX";
   check(mkdtemp(pattern) != nullptr, "mkdtemp");
   path_ = pattern;
   // mkdtemp creates the directory with mode 0700, so it is widened to 0755 to let other users
   // enter it.
   check(chmod(path_.c_str(), 0755) == 0, "chmod");
}

TempDir::~TempDir()
{
   std::error_code ignored;
   std::filesystem::remove_all(path_, ignored);
}

void TempDir::file(const std::string &name, unsigned mode) const
{
   const int fd = open((*this / name).c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
   check(fd >= 0, "create file");
   close(fd);
   // The mode passed to open is masked by the umask, so chmod sets exactly the mode asked for.
   check(chmod((*this / name).c_str(), mode) == 0, "chmod");
}

const std::string &made_locales()
{
   static const std::string path = [] {
      const std::string dir = TEST_LOCALES, lib = TESTS_LIB;
      const std::string make = "bash -c 'source \"$0\" && make_locales \"$1\"' " + lib + " " + dir;
      // Any nonzero exit status from the script yields an empty path.
      return std::system(make.c_str()) == 0 ? dir : "";
   }();
   return path;
}
