#pragma once

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A small tmpfs of its own, so a test can fill a disk up or make one read-only without touching
// the machine's. Mounting needs root (as in CI); `error` says why there is none otherwise, for
// the test to skip with.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& size) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sideslip-disk-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error_ = std::string("cannot make a mount point: ") + std::strerror(errno);
            return;
        }
        folder_ = pattern;
        const std::string options = "size=" + size + ",mode=0755";
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            error_ = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) +
                     "; mounting needs root)";
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Writes a file until the disk has no room left; Free() gives the room back.
    void Fill() {
        const auto filler = folder_ / "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0) return;
        const std::vector<char> block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // The last partial page too.
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
    void Free() {
        std::error_code ec;
        std::filesystem::remove(folder_ / "filler", ec);
    }
    // Remounts the disk read-only (and back), as a read-only medium would be.
    bool SetReadOnly(bool readOnly) {
        return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                       nullptr) == 0;
    }

private:
    std::filesystem::path folder_;
    std::string error_;
    bool mounted_ = false;
};

}  // namespace testsupport
