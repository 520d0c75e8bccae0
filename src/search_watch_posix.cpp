// What the library's search on Linux tells the C library and not its caller.
//
// The search reads each entry with readdir, then examines it with stat, by
// the path "./" and the entry's whole name, which it builds in a buffer of
// search_path_room bytes, and only then copies the name, as far as it fits,
// into its record. It offers no hook, so this unit watches its calls into
// the C library: it defines readdir, readdir64, stat and stat64, which the
// search's calls bind to ahead of the C library's own. (The portable static
// build links the C library's own readdir into the program, so there the
// link wraps it instead: -Wl,--wrap, and WATCH_BY_WRAP.)
//
// From readdir it notes the entry that the listing's rule leaves out
// whatever its attributes: a dot-name, or one that the directory itself
// calls a directory (d_type). When the search then asks stat about exactly
// that entry, it is answered "a directory" with no system call, and the
// search leaves it out by its rule: on a cold disk or a network mount each
// stat is a round trip, and most of a directory may be subdirectories.
// This holds only while the search's attribute mask leaves directories out
// (main.cpp asserts it). Every other entry, a link or one of unknown type
// among them, is examined as the C library would.
//
// From stat it notes two things:
// - An entry that could not be examined: stat failed for any reason but a
//   link that leads nowhere, or the path filled the buffer and so may name
//   another entry or none. The search moves on to the next entry and clears
//   the error it reports through, so such an entry would be left out as
//   silently as a link that leads nowhere.
// - The whole name of the entry examined last, which is the entry that the
//   search hands over next, where the record may not hold all of it
//   (shortest_cut_length bytes or more). A name that fits is not copied, so
//   the cost per entry stays that of finding the path's length.
//
// It defines stat and stat64, each with the record the C library gives it,
// so it must see them as declared without large-file support, under which
// the headers rename stat to stat64; so too readdir and readdir64.
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "search_watch.h"

#ifndef WATCH_BY_WRAP
#include <dlfcn.h>
#endif

namespace {

// "./" and a name that the record may have cut.
constexpr std::size_t shortest_cut_path_length = 2 + shortest_cut_length;

bool unexamined = false;
// The path examined last, where it is long, whole; else empty.
char long_path_examined[search_path_room];

// The name of the entry read last, where the listing's rule leaves it out
// whatever its attributes, and its path fits the search's buffer; else
// empty. A copy, so that it never points into a closed directory's buffer.
char left_out_read[longest_name + 1];

template <typename Entry>
Entry *note_read(Entry *entry)
{
   left_out_read[0] = '\0';
   if (entry && (entry->d_name[0] == '.' || entry->d_type == DT_DIR)) {
      const std::size_t length = strnlen(entry->d_name, longest_name + 1);
      if (length <= longest_name)
         std::memcpy(left_out_read, entry->d_name, length + 1);
   }
   return entry;
}

// Whether `path` is "./" and the name of the entry read last, which the
// listing leaves out whatever stat would say. Asked once: the note goes.
bool is_left_out_entry(const char *path)
{
   const bool left_out = left_out_read[0] != '\0' && path[0] == '.' && path[1] == '/' &&
                         std::strcmp(path + 2, left_out_read) == 0;
   left_out_read[0] = '\0';
   return left_out;
}

// A directory owned by the effective user: what the search leaves out
// whatever else it would learn.
template <typename Record>
int answer_directory(Record *st)
{
   std::memset(st, 0, sizeof *st);
   st->st_mode = S_IFDIR | 0755;
   st->st_nlink = 2;
   st->st_uid = geteuid();
   st->st_gid = getegid();
   return 0;
}

// Notes what the stat of `path`, which gave `result`, tells: whether it
// examined its entry, and the path where it is long. Returns `result`.
int note_examined(const char *path, int result)
{
   const std::size_t length = strnlen(path, shortest_cut_path_length);
   long_path_examined[0] = '\0';
   bool fills_buffer = false;
   if (length == shortest_cut_path_length) {
      const std::size_t whole = strnlen(path, search_path_room);
      fills_buffer = whole >= search_path_room - 1;
      if (!fills_buffer)
         std::memcpy(long_path_examined, path, whole + 1);
   }
   // A path that fills the buffer names the entry cut short: another entry
   // or none, whatever stat made of it. A dangling link (ENOENT, ENOTDIR)
   // or a looping one (ELOOP) was examined: it leads nowhere, and the
   // search leaves it out by its rule. So was an entry removed since the
   // directory was read (ENOENT).
   if (fills_buffer || (result != 0 && errno != ENOENT && errno != ENOTDIR && errno != ELOOP))
      unexamined = true;
   return result;
}

}  // namespace

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): the C library's names are reserved
extern "C" int stat(const char *path, struct stat *st)
{
   if (is_left_out_entry(path))
      return answer_directory(st);
   return note_examined(path, fstatat(AT_FDCWD, path, st, 0));
}

#ifdef __GLIBC__
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int stat64(const char *path, struct stat64 *st)
{
   if (is_left_out_entry(path))
      return answer_directory(st);
   return note_examined(path, fstatat64(AT_FDCWD, path, st, 0));
}
#endif

#ifdef WATCH_BY_WRAP
extern "C" {
dirent *__real_readdir(DIR *dir);
dirent64 *__real_readdir64(DIR *dir);

dirent *__wrap_readdir(DIR *dir)
{
   return note_read(__real_readdir(dir));
}

dirent64 *__wrap_readdir64(DIR *dir)
{
   return note_read(__real_readdir64(dir));
}
}
#else
namespace {

// The C library's own `name`, looked up once, leaving errno as it was: the
// search reads errno after readdir.
template <typename Function>
Function *c_library(Function *&found, const char *name)
{
   if (!found) {
      const int saved = errno;
      found = reinterpret_cast<Function *>(dlsym(RTLD_NEXT, name));
      errno = saved;
   }
   return found;
}

dirent *(*c_readdir)(DIR *) = nullptr;
dirent64 *(*c_readdir64)(DIR *) = nullptr;

}  // namespace

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" dirent *readdir(DIR *dir)
{
   return note_read(c_library(c_readdir, "readdir")(dir));
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" dirent64 *readdir64(DIR *dir)
{
   return note_read(c_library(c_readdir64, "readdir64")(dir));
}
#endif

bool every_entry_examined()
{
   return !unexamined;
}

const char *whole_name(const char *cut)
{
   const char *name = long_path_examined + 2;
   const bool examined = std::strncmp(long_path_examined, "./", 2) == 0;
   return examined && std::strncmp(name, cut, std::strlen(cut)) == 0 ? name : nullptr;
}
