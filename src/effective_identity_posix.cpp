// The user's effective identity, answered once.
//
// To judge what is read-only, the library's search asks the effective user
// and group ids (geteuid, getegid) for each entry it examines, a system call
// each time, and the search's watch answers for the entries it leaves out
// as owned by them. The program never changes its identity, so this unit
// defines the C library's geteuid and getegid, which the search's calls bind
// to ahead of the C library's own, and answers from the first call. No C++
// runtime guard: the program loads no C++ runtime.
#include <unistd.h>

namespace {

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

extern "C" uid_t geteuid() noexcept
{
   return effective_id(effective_uid, getresuid);
}

extern "C" gid_t getegid() noexcept
{
   return effective_id(effective_gid, getresgid);
}
