#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "line_pace.h"
#include "platform.h"
#include "shell_form.h"
#include "terminal_charset.h"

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

// The monotonic clock: the C library's, as the program loads no C++ runtime.
Nanoseconds now()
{
   timespec t{};
   clock_gettime(CLOCK_MONOTONIC, &t);
   return Nanoseconds{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Scripts get the exact bytes; a person at a terminal gets each name in a
// form that shows as no other, in the terminal's character set.
bool to_terminal = false;
Charset charset = Charset::utf8;

// On a terminal the C library would write each line alone, a system call
// a name. Its lines go in blocks instead, paced so that none waits long.
// The buffer is the program's, as the C library would give a terminal only
// 1 KiB: 4 KiB, a pipe's block, as larger ones listed slower on a
// pseudo-terminal, whose writer then waits for its reader more.
char terminal_block[4096];
bool terminal_in_blocks = false;
LinePace pace;

}  // namespace

// A name is bytes, and the lossless UTF-8 format keeps every one of them.
void prepare_search() {}

void prepare_output()
{
   to_terminal = isatty(STDOUT_FILENO) == 1;
   if (!to_terminal)
      return;
   charset = terminal_charset(character_set_locale());
   terminal_in_blocks = std::setvbuf(stdout, terminal_block, _IOFBF, sizeof terminal_block) == 0;
   pace = start_pace(now());
}

bool is_exact_name(const char *)
{
   return true;
}

bool print_name(const char *name)
{
   char shown[shell_form_size];
   const char *line = to_terminal ? shell_form(name, charset, shown) : name;
   // fputs, not printf, whose formatting cost a sixth of the listing's
   // instructions.
   std::fputs(line, stdout);
   std::putc('\n', stdout);
   if (std::ferror(stdout))
      return false;
   if (!terminal_in_blocks || !lines_due(pace, now()))
      return true;
   const bool flushed = std::fflush(stdout) == 0;
   lines_written(pace, now());
   return flushed;
}

bool all_names_written()
{
   return std::fflush(stdout) == 0 && !std::ferror(stdout);
}
