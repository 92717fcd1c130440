#pragma once
// A copy of the source tree's content in a throw-away folder, for tests that change or add
// content files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/prefs/TempDir.h"

class ContentCopy {
public:
    ContentCopy() {
        const char* source = std::getenv("LANCER_SOURCE_DIR");
        std::filesystem::copy(std::filesystem::path(source ? source : ".") / "content", Root(),
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::path Root() const { return dir.Path() / "content"; }
    // A folder beside the content for anything else the test writes.
    std::filesystem::path Scratch() const { return dir.Path(); }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((Root() / relative).parent_path());
        std::ofstream(Root() / relative, std::ios::binary) << text;
    }

private:
    TempDir dir;
};
