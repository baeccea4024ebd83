// The folder of a test program's own for temporary files (tests/test_main.cpp):
// TMPDIR names it for the program and every program it starts, so that
// whatever a test leaves (a name that is not UTF-8, which Qt's removal of
// its temporary folders cannot name; the folders of a child process that
// ended without its clean-up) is taken away with it when the program ends.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vp::test {

class OwnTemporaryFolder {
public:
    // Makes "<program's name>-XXXXXX" in the folder TMPDIR names (else
    // /tmp), private to the user, and names it in TMPDIR.
    explicit OwnTemporaryFolder(const char* program) {
        const char* outer = std::getenv("TMPDIR");
        std::string name = std::string(outer && *outer ? outer : "/tmp") + "/" +
                           std::filesystem::path(program ? program : "test").filename().string() + "-XXXXXX";
        if (!::mkdtemp(name.data())) return;
        path_ = name;
        ::setenv("TMPDIR", path_.c_str(), 1);
    }
    // Removes the folder and everything in it, by the bytes of the names;
    // a folder a test left closed to its owner is opened first.
    ~OwnTemporaryFolder() {
        if (path_.empty()) return;
        std::error_code failed;
        if (std::filesystem::remove_all(path_, failed) != static_cast<std::uintmax_t>(-1) && !failed) return;
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (fs::recursive_directory_iterator it(path_, ignored), end; !ignored && it != end; it.increment(ignored))
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace vp::test
