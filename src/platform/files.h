// Files by ANSI name: reading whole files, and writing a replacement file
// that appears under its real name only when complete.
#pragma once

#include <cstdio>
#include <string>

namespace rawbridge::platform {

// Opens an existing file for binary reading; nullptr when it cannot.
std::FILE *OpenForReading(const std::string &path);
// Creates a file that does not exist yet, for binary writing; nullptr when
// it exists or cannot be created.
std::FILE *CreateNewFile(const std::string &path);
// Moves from over to, replacing an existing file.
bool ReplaceFile(const std::string &from, const std::string &to);
bool RemoveFile(const std::string &path);
bool IsDirectory(const std::string &path);
// A number that differs between processes, for unique temporary names.
unsigned long ProcessId();

} // namespace rawbridge::platform
