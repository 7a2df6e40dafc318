// A fresh directory under the system's temporary directory, removed with
// everything in it when the test ends; entered, it is also the current
// directory while it lives. A helper writes the files the tests need.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vok::testing {

class ScratchDir {
public:
    enum Use { apart, entered };

    explicit ScratchDir(Use use = apart) {
        std::string templ = (std::filesystem::temp_directory_path() / "vok-test-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = templ;
        if (use == entered) {
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

    std::string file(std::string_view name, std::string_view bytes = "x") const {
        const std::string p = *this / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_; // the current directory before, when entered
};

} // namespace vok::testing
