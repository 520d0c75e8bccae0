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
   check(chmod((*this / name).c_str(), mode) == 0, "chmod");
}

const std::string &made_locales()
{
   static const TempDir dir;
   static const std::string path = [] {
      std::string make = "true";
      for (const char *locale : {"de_DE.ISO-8859-1", "ru_RU.KOI8-R", "zh_HK.BIG5-HKSCS"}) {
         const std::string name = locale;
         make += " && localedef -c -i " + name.substr(0, name.find('.')) + " -f " +
                 name.substr(name.find('.') + 1) + " " + (dir / name);
      }
      return std::system(("{ " + make + "; } >/dev/null 2>&1").c_str()) == 0 ? dir.path() : "";
   }();
   return path;
}
