#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform.h"
#include "terminal_charset.h"
#include "terminal_safe.h"

namespace {

// The locale that names the terminal's character set: the first of these
// that is set and not empty, as POSIX orders them.
const char *character_set_locale()
{
   for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char *value = std::getenv(variable);
      if (value && *value)
         return value;
   }
   return "";
}

// Scripts get the exact bytes; a person at a terminal gets each name in a
// form that shows as no other. Decided once, before main, as neither
// standard output nor the environment changes; only a terminal costs a
// locale.
const bool to_terminal = isatty(STDOUT_FILENO) == 1;
const Charset charset = to_terminal ? terminal_charset(character_set_locale()) : Charset::utf8;

// On a terminal the C library would write each line alone, a system call
// a name. Its lines go in blocks instead, set up before the first output;
// flush_when_due keeps them from waiting long. The buffer is the
// program's, as the C library would give a terminal only 1 KiB: 4 KiB, a
// pipe's block, as larger ones listed slower on a pseudo-terminal, whose
// writer then waits for its reader more.
char terminal_block[4096];
const bool terminal_in_blocks =
    to_terminal && std::setvbuf(stdout, terminal_block, _IOFBF, sizeof terminal_block) == 0;

// Nanoseconds on the monotonic clock: the C library's, as the program
// loads no C++ runtime.
std::int64_t now()
{
   timespec t{};
   clock_gettime(CLOCK_MONOTONIC, &t);
   return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// The longest a line waits on a terminal for the lines after it, where the
// search does not stall: short enough that a person sees no delay (a
// response within about 100 ms looks immediate), long enough that a fast
// listing fills its blocks. The listing starts no thread or timer that
// could write during a search call, so where a call itself takes longer,
// its line waits for it.
constexpr std::int64_t longest_wait = std::int64_t{50} * 1000000;  // ns

std::int64_t last_flush = now();
std::int64_t search_began = now();  // of the call that found the name being written
bool line_by_line = false;

// Called once a line is buffered, just before the next search call: writes
// the block out where the last flush is older than longest_wait, and every
// line at once from the first search call that took longer (a slow or
// network directory). False where the write failed.
bool flush_when_due()
{
   const std::int64_t called = now();
   line_by_line = line_by_line || called - search_began > longest_wait;
   search_began = called;
   if (!line_by_line && called - last_flush <= longest_wait)
      return true;
   const bool flushed = std::fflush(stdout) == 0;
   // Writing to a terminal may block while it draws; that is no search time.
   last_flush = search_began = now();
   return flushed;
}

}  // namespace

// A name is bytes, and the lossless UTF-8 format keeps every one of them.
void prepare_search() {}

bool is_exact_name(const char *)
{
   return true;
}

bool print_name(const char *name)
{
   char shown[shown_size];
   const char *line = to_terminal ? terminal_safe(name, charset, shown) : name;
   // fputs, not printf, whose formatting cost a sixth of the listing's
   // instructions.
   std::fputs(line, stdout);
   std::putc('\n', stdout);
   return !std::ferror(stdout) && (!terminal_in_blocks || flush_when_due());
}
