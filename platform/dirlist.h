// Directory listing over the POSIX reader.
#pragma once

void *plat_opendir(const char *dir);      // none when the directory cannot be listed
const char *plat_readdir(void *listing);  // next entry name ("." and ".." included), none at the end
void plat_closedir(void *listing);
