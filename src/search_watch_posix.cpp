// What the library's search on Linux tells the C library and not its caller.
//
// The search examines each entry with stat, by the path "./" and the
// entry's whole name, which it builds in a buffer of search_path_room
// bytes, and only then copies the name, as far as it fits, into its record.
// It offers no hook, so this unit defines the C library's stat and stat64,
// which the search's calls bind to ahead of the C library's own, asks the
// kernel exactly as they would, and notes two things from the path:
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
// the headers rename stat to stat64.
//
// To judge what is read-only, the search also asks the user's effective
// identity for each entry it examines, a system call each time. The program
// never changes it, so this unit defines geteuid and getegid too, which
// answer from the first call.
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "search_watch.h"

namespace {

// "./" and a name that the record may have cut.
constexpr std::size_t shortest_cut_path_length = 2 + shortest_cut_length;

bool unexamined = false;
// The path examined last, where it is long, whole; else empty.
char long_path_examined[search_path_room];

int note(const char *path, int result)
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

// The effective one of the identities that read_ids (getresuid or
// getresgid) gives, kept from the first call. No identity is -1, so that
// value marks one not yet read; the program has one thread.
template <typename Id>
Id effective_id(Id &kept, int (*read_ids)(Id *, Id *, Id *))
{
   if (kept == static_cast<Id>(-1)) {
      Id real, saved;
      read_ids(&real, &kept, &saved);
   }
   return kept;
}

uid_t effective_uid = static_cast<uid_t>(-1);
gid_t effective_gid = static_cast<gid_t>(-1);

}  // namespace

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): the C library's names are reserved
extern "C" int stat(const char *path, struct stat *st)
{
   return note(path, fstatat(AT_FDCWD, path, st, 0));
}

#ifdef __GLIBC__
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int stat64(const char *path, struct stat64 *st)
{
   return note(path, fstatat64(AT_FDCWD, path, st, 0));
}
#endif

extern "C" uid_t geteuid() noexcept
{
   return effective_id(effective_uid, getresuid);
}

extern "C" gid_t getegid() noexcept
{
   return effective_id(effective_gid, getresgid);
}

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
