/*
 * Names the PNG of each frame and warns about similar files already in the directory. FrameName is
 * shared by the path that is written and by the check, so both agree on which files belong to this
 * run.
 */
#include "frame_files.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace bvhost {
namespace {

bool LooksLikeFrameFile(const std::string& name) {
  const std::string prefix = "frame-", suffix = ".png";
  return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Four digits are a minimum: 7 gives frame-0007.png and 12345 gives frame-12345.png. The largest
// index makes 20 characters, well within the buffer.
std::string FrameName(int32_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", static_cast<int>(index));
  return name;
}

}  // namespace

std::string FramePath(const std::string& directory, int32_t index) { return directory + "/" + FrameName(index); }

void NoteOtherFrameFiles(const std::string& directory, const std::vector<int32_t>& frames) {
  std::set<std::string> written;
  for (int32_t index : frames) written.insert(FrameName(index));
  std::vector<std::string> others;
  // A directory that cannot be opened gives no warning and no error, since this is merely a
  // notice.
  if (DIR* dir = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (LooksLikeFrameFile(name) && written.count(name) == 0) others.push_back(name);
    }
    closedir(dir);
  }
  if (others.empty()) return;
  std::sort(others.begin(), others.end());
  // Names a single file outright, or the first and last in text order when there are several.
  std::string which = others.size() == 1 ? others[0] : others.front() + " to " + others.back();
  std::fprintf(stderr,
               "bvhost: warning: %s already holds %zu frame-*.png %s that this run does not write (%s); "
               "%s left as %s\n",
               directory.c_str(), others.size(), others.size() == 1 ? "file" : "files", which.c_str(),
               others.size() == 1 ? "it is" : "they are", others.size() == 1 ? "it is" : "they are");
}

}  // namespace bvhost
