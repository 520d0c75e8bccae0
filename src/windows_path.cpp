#include "windows_path.h"

#include <cstring>

namespace {

// Copies `s`, but its NUL, to `o` and returns the end of what it wrote.
char *append(char *o, const char *s)
{
   while (*s)
      *o++ = *s++;
   return o;
}

// Whether `path` starts with `prefix`.
bool starts_with(const char *path, const char *prefix)
{
   return std::strncmp(path, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

const char *windows_path(const char *name, const char *folder, const char *full_path, char *out)
{
   // The folder's own entry, as Windows joins a folder and a name: a root
   // such as C:\ already ends in the backslash.
   const std::size_t folder_length = std::strlen(folder);
   const bool ends_in_backslash = folder_length > 0 && folder[folder_length - 1] == '\\';
   const std::size_t name_at = folder_length + (ends_in_backslash ? 0 : 1);
   const bool read_as_itself = std::strncmp(full_path, folder, folder_length) == 0 &&
                               (ends_in_backslash || full_path[folder_length] == '\\') &&
                               std::strcmp(full_path + name_at, name) == 0;
   char *o = out;
   if (read_as_itself) {
      o = append(o, std::strcmp(name, "~") == 0 ? ".\\" : "");
   } else if (starts_with(folder, "\\\\?\\") || starts_with(folder, "\\\\.\\")) {
      // Already a device path: under \\?\ it is taken as it stands.
      o = append(append(o, "\\\\?\\"), folder + 4);
   } else if (starts_with(folder, "\\\\")) {
      o = append(append(o, "\\\\?\\UNC\\"), folder + 2);  // a share: \\server\share\...
   } else {
      o = append(append(o, "\\\\?\\"), folder);
   }
   if (!read_as_itself && !ends_in_backslash)
      *o++ = '\\';
   o = append(o, name);
   *o = '\0';
   return out;
}
