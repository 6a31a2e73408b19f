// Where an output file named on the command line really goes: symbolic links
// followed to their target, and whether that target is written in place
// (a device, a pipe, /dev/stdout) or replaced atomically.
#pragma once

#include <string>

namespace bvhost {

struct OutputTarget {
  std::string path;     // the target after every link, or the path itself
  bool direct = false;  // written in place: not a regular file, or /dev/stdout, /dev/fd/N, /proc/...
  bool exists = false;
  bool directory = false;
  bool loop = false;  // links that lead round in a circle, or more than 40 deep
};

// Follows up to 40 links, dangling ones included; a link that cannot be read
// leaves the path as it is.
OutputTarget ResolveOutput(const std::string& path);

// The folder a path names its file in: "." for a bare name, "/" at the root.
std::string DirectoryOf(const std::string& path);

// Whether the two paths name the same existing file (device and inode).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace bvhost
