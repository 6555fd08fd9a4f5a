// The folder that holds the program's executable.
#pragma once

#include <string>
#include <utility>

namespace gt {

class AppFolder {
public:
    virtual ~AppFolder() = default;
    // Without a trailing separator.
    virtual std::string path() = 0;
    // The folder for the program's own files: the program's folder where it
    // can be written, otherwise the user's own data folder (which need not
    // exist yet). Without a trailing separator.
    virtual std::string dataPath() { return path(); }
};

// The folders decided once, at the program's start: the same for the whole
// run.
class DecidedAppFolder : public AppFolder {
public:
    std::string path() override { return folder_; }
    std::string dataPath() override { return data_; }

protected:
    // `user` is the user's own data folder; empty when the system names none,
    // and then the program's folder is tried whatever becomes of it.
    void decide(std::string folder, bool writable, std::string user) {
        folder_ = std::move(folder);
        data_ = writable || user.empty() ? folder_ : std::move(user);
    }

private:
    std::string folder_;
    std::string data_;
};

}  // namespace gt
