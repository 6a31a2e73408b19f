/*
 * Maps simulated names to files below a temporary host directory that lives as long as the object.
 * Names pass through Resolve, which replaces assigns and checks the volume, and then HostPath,
 * which places the result under root_. The set-up functions take the same route, so they reach the
 * files that a resolved name leads to.
 */
#include "volumes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;

static const char *const VOLUME_NAMES[] = {"System", "Work"};
static const std::map<std::string, std::string> ASSIGNS = {{"C", "System:C"}, {"SYS", "System:"}, {"T", "System:T"}};

Volumes::Volumes()
{
    // mkdtemp overwrites the six X characters in place, so the pattern must be a modifiable
    // string.
    std::string pattern = (fs::temp_directory_path() / "seglatch-volumes-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the volumes directory");
    root_ = pattern;
    for (const char *volume : VOLUME_NAMES)
        fs::create_directory(fs::path(root_) / volume);
    // This resolves host paths through root_, so root_ must be set by now.
    for (const auto &assign : ASSIGNS)
        MakeDirectory(assign.second);
}

Volumes::~Volumes()
{
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor.
    fs::remove_all(root_, ignored);
}

static bool IsVolume(const std::string &name)
{
    for (const char *volume : VOLUME_NAMES) {
        if (name == volume)
            return true;
    }
    return false;
}

// "Vol:a//b/" becomes "Vol:a/b": empty components are dropped.
static std::string Normalise(const std::string &volume, const std::string &rest)
{
    std::string path = volume + ":";
    size_t start = 0;
    bool first = true;
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos)
            end = rest.size();
        if (end > start) {
            path += (first ? "" : "/") + rest.substr(start, end - start);
            first = false;
        }
        start = end + 1;
    }
    return path;
}

bool Volumes::Resolve(const char *name, const std::string &current_dir, std::string &full_path) const
{
    std::string path = name;
    // A name without a colon is relative: "x" becomes "Work:Apps/x" in "Work:Apps" but "Work:x" in
    // "Work:". The current directory must not be empty.
    if (path.find(':') == std::string::npos)
        path = current_dir + (current_dir.back() == ':' ? "" : "/") + path;
    size_t colon = path.find(':');
    std::string device = path.substr(0, colon);
    std::string rest = path.substr(colon + 1);
    auto assign = ASSIGNS.find(device);
    if (assign != ASSIGNS.end()) {
        size_t target_colon = assign->second.find(':');
        device = assign->second.substr(0, target_colon);
        // "C:Vortan" gives device "System" and rest "C/Vortan". "SYS:a" gives "/a", whose empty
        // first component Normalise drops.
        rest = assign->second.substr(target_colon + 1) + "/" + rest;
    }
    // On failure full_path keeps its old value.
    if (!IsVolume(device))
        return false;
    full_path = Normalise(device, rest);
    return true;
}

std::string Volumes::HostPath(const std::string &full_path) const
{
    size_t colon = full_path.find(':');
    return root_ + "/" + full_path.substr(0, colon) + "/" + full_path.substr(colon + 1);
}

static std::string HostPathOf(const Volumes &volumes, const std::string &path)
{
    std::string full;
    if (!volumes.Resolve(path.c_str(), "Work:", full))
        throw std::runtime_error("no volume for " + path);
    return volumes.HostPath(full);
}

void Volumes::WriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    fs::path host = HostPathOf(*this, path);
    fs::create_directories(host.parent_path());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

void Volumes::MakeDirectory(const std::string &path)
{
    fs::create_directories(HostPathOf(*this, path));
}

void Volumes::Remove(const std::string &path)
{
    fs::remove_all(HostPathOf(*this, path));
}
