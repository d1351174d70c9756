#pragma once
#include <filesystem>
#include <functional>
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

// Sets an environment variable for the object's life, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_, old_;
    bool had_ = false;
};

// A private user configuration folder and program folder (XDG_CONFIG_HOME, ZORV_PROGRAM_DIR,
// ZORV_WINDOWS_DIR) for the object's life, so tests never touch a real installation.
class IsolatedUser {
public:
    IsolatedUser();
    const TempDir& config() const { return config_; }
    const TempDir& program() const { return program_; }

private:
    TempDir config_, program_;
    ScopedEnv xdg_, prog_, win_;
};

// Reads and writes whole files.
std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& content);

// Runs a shell command, returning its exit status and, when asked, its standard output.
int RunCommand(const std::string& command, std::string* output = nullptr);
// The message of the std::exception the call raises; "(nada)" when it raises none.
std::string MensagemDaExcecao(const std::function<void()>& f);

}  // namespace zorv::test
