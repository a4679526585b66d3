#pragma once
// A fresh temporary directory for one run of the program, removed with
// everything in it afterwards. The program runs in path(); beside() names
// places outside it (for a redirected output, or a listing taken elsewhere).
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace meridox::test {

class RunDirectory {
public:
    explicit RunDirectory(std::string_view tag = "run");
    ~RunDirectory();
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    const std::string& path() const { return run_; }
    std::string beside(std::string_view name) const;

    // Every entry of the run directory, hidden ones included, in byte order.
    std::vector<std::string> names() const;
    std::string read(std::string_view name) const;
    // A file beside the run directory (a redirected output); "" when none.
    std::string readBeside(std::string_view name) const;
    bool isDirectory(std::string_view name) const;
    mode_t mode(std::string_view name) const;

    void write(std::string_view name, std::string_view bytes, mode_t mode = 0644) const;
    void makeDirectory(std::string_view name) const;

private:
    std::string at(std::string_view name) const { return run_ + "/" + std::string(name); }

    std::string base_;
    std::string run_;
};

}  // namespace meridox::test
