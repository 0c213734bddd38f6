/*
 * Hands out the POSIX directory stream as an untyped handle; an entry name lasts until the next
 * read or the close.
 */
#include "platform/dirlist.h"

#include <dirent.h>

void *plat_opendir(const char *dir) { return opendir(dir); }

const char *plat_readdir(void *listing) {
  struct dirent *e = readdir((DIR *)listing);
  return e ? e->d_name : nullptr;
}

void plat_closedir(void *listing) { closedir((DIR *)listing); }
