// What the tests of every layer set up: a scratch directory, and locales
// made by localedef.
#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

// Throws, naming `what` and errno, unless `ok`: a set-up that failed.
inline void check(bool ok, const char *what)
{
   if (!ok)
      throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// A fresh directory under /tmp that everyone may enter; removed with its
// contents when the object goes away.
class TempDir {
 public:
   TempDir();
   ~TempDir();
   TempDir(const TempDir &) = delete;
   TempDir &operator=(const TempDir &) = delete;

   const std::string &path() const { return path_; }
   std::string operator/(const std::string &name) const { return path_ + "/" + name; }
   // Creates an empty regular file with the given mode.
   void file(const std::string &name, unsigned mode = 0644) const;

 private:
   std::string path_;
};

// Makes, once for the build, the locales that the tests use beside UTF-8
// and the C locale (make_locales in tests/lib.sh), in a directory for
// LOCPATH, whose path it returns; empty where localedef cannot make them.
const std::string &made_locales();
