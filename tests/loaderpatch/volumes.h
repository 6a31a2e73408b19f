// The simulated file system: volumes "System" and "Work" in a temporary
// host directory, and the assigns "SYS:" (the boot volume, "System:"), "C:"
// and "T:" for its drawers. Names are resolved to full paths with their
// volume name, never an assign, as NameFromLock gives them; relative ones
// against a current dir.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Volumes {
public:
    Volumes();
    ~Volumes();
    Volumes(const Volumes &) = delete;
    Volumes &operator=(const Volumes &) = delete;

    // Full path ("Work:Apps/OWBview") of name; false for an unknown volume.
    bool Resolve(const char *name, const std::string &current_dir, std::string &full_path) const;
    // Host path of a full path.
    std::string HostPath(const std::string &full_path) const;

    // Test set-up, by full or assigned path; parent directories are made.
    void WriteFile(const std::string &path, const std::vector<uint8_t> &bytes);
    void MakeDirectory(const std::string &path);
    void Remove(const std::string &path);

private:
    std::string root_;
};
