/* A FUSE file system for the tests: one directory holding empty files, in
 * the order named, open to every user, and each user's own. An entry named
 * NAME=KIND is listed as NAME and is, by KIND:
 * - EIO, ESTALE or EACCES: a file whose attributes fail with that error, as
 *   on a damaged disk or a stale network mount;
 * - directory: an empty directory;
 * - link: a symbolic link to the directory that holds it;
 * - read-only: a file its owner may not write;
 * - stall: a file whose attributes come after two seconds, as on a slow
 *   network mount.
 * Reading the directory tells no entry's type, as on many FUSE file systems,
 * unless KIND ends in :reg, :dir or :lnk, the type it then tells, whatever
 * the attributes say (NAME=:dir, or NAME=EIO:dir).
 * Usage: failing_fs MOUNTPOINT NAME[=KIND[:TYPE]]...   (stays in the foreground) */
#define FUSE_USE_VERSION 31
#include <errno.h>
#include <fuse.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char **names;
static int count;

static int error_named(const char *name)
{
   static const struct {
      const char *name;
      int value;
   } errors[] = {{"EIO", EIO}, {"ESTALE", ESTALE}, {"EACCES", EACCES}};
   for (size_t i = 0; i < sizeof errors / sizeof errors[0]; ++i)
      if (strcmp(name, errors[i].name) == 0)
         return errors[i].value;
   return EINVAL;
}

static int fs_getattr(const char *path, struct stat *st, struct fuse_file_info *fi)
{
   (void)fi;
   memset(st, 0, sizeof *st);
   if (strcmp(path, "/") == 0) {
      st->st_mode = S_IFDIR | 0755;
      st->st_nlink = 2;
      return 0;
   }
   for (int i = 0; i < count; ++i) {
      const size_t length = strcspn(names[i], "=");
      if (strncmp(path + 1, names[i], length) != 0 || path[1 + length] != '\0')
         continue;
      const char *kind = names[i][length] == '=' ? names[i] + length + 1 : "";
      st->st_uid = fuse_get_context()->uid;
      st->st_gid = fuse_get_context()->gid;
      st->st_nlink = 1;
      st->st_mode = S_IFREG | 0644;
      if (strncmp(kind, "directory", 9) == 0) {
         st->st_mode = S_IFDIR | 0755;
         st->st_nlink = 2;
      } else if (strncmp(kind, "link", 4) == 0) {
         st->st_mode = S_IFLNK | 0777;
      } else if (strncmp(kind, "read-only", 9) == 0) {
         st->st_mode = S_IFREG | 0444;
      } else if (strncmp(kind, "stall", 5) == 0) {
         sleep(2);
      } else if (*kind && *kind != ':') {
         char error[8];
         snprintf(error, sizeof error, "%.*s", (int)strcspn(kind, ":"), kind);
         return -error_named(error);
      }
      return 0;
   }
   return -ENOENT;
}

static int fs_readlink(const char *path, char *target, size_t size)
{
   (void)path;
   strncpy(target, ".", size);
   return 0;
}

/* The type that reading the directory tells of `entry`: 0 (unknown), or a
 * file mode's type bits. */
static mode_t type_told(const char *entry)
{
   const char *kind = strchr(entry, '=');
   const char *type = kind ? strchr(kind, ':') : NULL;
   if (!type)
      return 0;
   return strcmp(type, ":dir") == 0 ? S_IFDIR : strcmp(type, ":lnk") == 0 ? S_IFLNK : S_IFREG;
}

static int fs_readdir(const char *path, void *buf, fuse_fill_dir_t fill, off_t offset,
                      struct fuse_file_info *fi, enum fuse_readdir_flags flags)
{
   (void)path, (void)offset, (void)fi, (void)flags;
   fill(buf, ".", NULL, 0, 0);
   fill(buf, "..", NULL, 0, 0);
   for (int i = 0; i < count; ++i) {
      char name[1025]; /* FUSE takes names of up to 1024 bytes */
      const size_t length = strcspn(names[i], "=");
      if (length >= sizeof name)
         return -ENAMETOOLONG;
      memcpy(name, names[i], length);
      name[length] = '\0';
      const struct stat told = {.st_mode = type_told(names[i])};
      fill(buf, name, &told, 0, 0);
   }
   return 0;
}

int main(int argc, char *argv[])
{
   static const struct fuse_operations operations = {
       .getattr = fs_getattr, .readlink = fs_readlink, .readdir = fs_readdir};
   if (argc < 2)
      return 2;
   names = argv + 2;
   count = argc - 2;
   char *args[] = {argv[0], "-f", "-s", "-o", "allow_other", argv[1], NULL};
   return fuse_main(6, args, &operations, NULL);
}
