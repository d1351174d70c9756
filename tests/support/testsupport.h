#pragma once
#include <filesystem>
#include <string>

namespace zorv::test {

// The repository root and the shared folder (schemas, samples, endpoints).
std::filesystem::path SourceDir();
std::filesystem::path SharedDir();
std::filesystem::path SchemaDir();

// A fresh folder removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Reads and writes whole files.
std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& content);

// Runs a shell command, returning its exit status and, when asked, its standard output.
int RunCommand(const std::string& command, std::string* output = nullptr);

}  // namespace zorv::test
