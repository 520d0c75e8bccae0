#include <allegro.h>
#include <winalleg.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console_form.h"
#include "line_pace.h"
#include "lossless_utf8.h"
#include "platform.h"
#include "utf16.h"
#include "windows_path.h"

namespace {

// Where standard output's lines go: to a console as characters, or as bytes.
enum class Sink { console, maybe_console, bytes };

// A console handle with read access answers its mode. One opened for
// writing alone (`> CON` in a batch file) does not, but it is a character
// device, as NUL and serial ports are: for those the first line tells.
Sink find_sink(HANDLE out)
{
   DWORD mode;
   if (GetConsoleMode(out, &mode))
      return Sink::console;
   return GetFileType(out) == FILE_TYPE_CHAR ? Sink::maybe_console : Sink::bytes;
}

HANDLE out = INVALID_HANDLE_VALUE;
Sink sink = Sink::bytes;

// The current folder, as UTF-8, by which a console names a file whose bare
// name Windows would read as another (windows_path.h). Empty where it is
// not known exactly: a full path then names nothing.
char folder[longest_folder + 1];

void read_folder()
{
   wchar_t wide[MAX_PATH];
   const DWORD length = GetCurrentDirectoryW(MAX_PATH, wide);
   if (length == 0 || length >= MAX_PATH ||
       WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, folder, sizeof folder, nullptr,
                           nullptr) == 0)
      folder[0] = '\0';
}

// The performance counter in nanoseconds, split so that no product overflows.
Nanoseconds now()
{
   LARGE_INTEGER count, frequency;
   QueryPerformanceCounter(&count);
   QueryPerformanceFrequency(&frequency);
   const Nanoseconds f = frequency.QuadPart;
   return count.QuadPart / f * 1000000000 + count.QuadPart % f * 1000000000 / f;
}

// The console's lines as UTF-16, which it shows whatever its code page
// (bytes written to it would be read in that code page), gathered into
// blocks of one WriteConsoleW each, paced as a terminal's are.
wchar_t block[4096];
std::size_t block_length = 0;
LinePace pace;

bool write_to_console(const wchar_t *text, std::size_t length)
{
   DWORD written = 0;
   return WriteConsoleW(out, text, static_cast<DWORD>(length), &written, nullptr) && written == length;
}

bool write_block()
{
   const bool written = block_length == 0 || write_to_console(block, block_length);
   block_length = 0;
   return written;
}

// What Windows reads the bare `name` as, in UTF-8, into `full`, which holds
// longest_console_path + 1 bytes; empty where that does not fit, as then
// it is no path in the folder.
const char *full_path_of(const char *name, char *full)
{
   wchar_t wide_name[longest_name + 1];
   wchar_t wide_full[MAX_PATH + longest_name];
   full[0] = '\0';
   if (MultiByteToWideChar(CP_UTF8, 0, name, -1, wide_name, longest_name + 1) == 0)
      return full;
   const DWORD length = GetFullPathNameW(wide_name, MAX_PATH + longest_name, wide_full, nullptr);
   if (length == 0 || length >= MAX_PATH + longest_name ||
       WideCharToMultiByte(CP_UTF8, 0, wide_full, -1, full, longest_console_path + 1, nullptr, nullptr) == 0)
      full[0] = '\0';
   return full;
}

// Adds the line of `name` to the block: the form of the path that names its
// file, and CR LF. A block it does not fit goes out first, and a line
// longer than a block goes out alone. False where a write failed.
bool add_line(const char *name)
{
   char full[longest_console_path + 1];
   char path[longest_console_path + 1];
   char shown[console_form_size];
   wchar_t line[console_form_size + 2];  // UTF-16 takes no more units than UTF-8 bytes
   windows_path(name, folder, full_path_of(name, full), path);
   const int length =
       MultiByteToWideChar(CP_UTF8, 0, console_form(path, shown), -1, line, console_form_size) - 1;
   if (length < 0)
      return false;
   line[length] = L'\r';
   line[length + 1] = L'\n';
   const std::size_t units = static_cast<std::size_t>(length) + 2;
   if (block_length + units > sizeof block / sizeof *block && !write_block())
      return false;
   if (units > sizeof block / sizeof *block)
      return write_to_console(line, units);
   std::memcpy(block + block_length, line, units * sizeof *line);
   block_length += units;
   return true;
}

// A 32-bit program on 64-bit Windows asking for C:\Windows\System32 is
// shown C:\Windows\SysWOW64 instead, unless it turns this redirection off
// for its thread. Looked up at run time, so that the program starts where
// kernel32 lacks the function; where it fails, there is nothing to turn off
// (32-bit Windows). Nothing after it needs the redirection: the program
// loads no library once it has started, and only searches and writes.
void turn_off_file_system_redirection()
{
   using Disable = BOOL(WINAPI *)(PVOID *);
   const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "Wow64DisableWow64FsRedirection");
   PVOID previous;
   if (found)
      reinterpret_cast<Disable>(reinterpret_cast<void (*)()>(found))(&previous);
}

}  // namespace

void prepare_search()
{
   turn_off_file_system_redirection();
   // Whatever start-up chose, so that no name passes through the ANSI code page.
   register_utf16();
   set_filename_encoding(U_UNICODE);
}

void prepare_output()
{
   out = GetStdHandle(STD_OUTPUT_HANDLE);
   sink = find_sink(out);
   if (sink == Sink::bytes)
      return;
   read_folder();
   pace = start_pace(now());
}

bool is_exact_name(const char *name)
{
   // Valid UTF-16 always comes out as valid UTF-8; a lone surrogate does not.
   return is_valid_utf8(name);
}

bool print_name(const char *name)
{
   if (sink == Sink::console) {
      if (!add_line(name))
         return false;
      if (!lines_due(pace, now()))
         return true;
      const bool written = write_block();
      lines_written(pace, now());
      return written;
   }
   if (sink == Sink::maybe_console) {
      if (add_line(name) && write_block()) {
         sink = Sink::console;
         lines_written(pace, now());
         return true;
      }
      // NUL, or another device that is no console, for which the runtime
      // leaves the stream unbuffered: a write call for each byte. Buffered
      // as a file is, in 4 KiB, before the stream's first output, in a
      // buffer of the program's own: the runtime allocates none for
      // standard output on a character device.
      block_length = 0;
      sink = Sink::bytes;
      static char buffer[4096];
      setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
   }
   // Not printf, fputs or fputc, which Wine's runtime flushes at every line
   // end in text mode, whatever the buffer. Text mode: the line ends in CR LF.
   fwrite(name, 1, strlen(name), stdout);
   fwrite("\n", 1, 1, stdout);
   return !ferror(stdout);
}

bool all_names_written()
{
   const bool console_written = sink != Sink::console || write_block();
   return console_written && fflush(stdout) == 0 && !ferror(stdout);
}
