// Files that may hold a picture of the process (crash dumps): made fresh,
// private to the user and never through a link planted at their path.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// Replaces %NAME% with the environment variable NAME ("%TEMP%" falls back to
// TMPDIR, then /tmp). False when a name is unknown or unterminated.
bool ExpandEnvironment(const char* text, std::string* expanded);

// Removes an old file (or a link) at the path, then creates a new one with
// O_CREAT|O_EXCL|O_NOFOLLOW and mode 0600. The descriptor, or -1 with errno
// in *error.
int CreatePrivateFile(const char* path, int* error);
// Writes everything, retrying interrupted writes; errno in *error on failure.
bool WriteWhole(int descriptor, const void* bytes, size_t count, int* error);
void CloseFile(int descriptor);

}  // namespace plat
