#pragma once
#include <optional>
#include <string>

namespace zorv::platform {

// Current-user registry stand-in: one key is an INI file under the user's configuration folder whose
// path mirrors the key ("VORDAL\ZORV\CONEXAO" -> <config>/VORDAL/ZORV/CONEXAO.ini, section [values]).
class TRegistry {
public:
    // Opens a key; with `criar` false a missing key stays closed (KeyExists false).
    explicit TRegistry(const std::string& key, bool criar = true);
    bool KeyExists() const;
    bool ValueExists(const std::string& name) const;
    std::optional<std::string> ReadString(const std::string& name) const;
    // Throws zorv::Exception when the value cannot be written.
    void WriteString(const std::string& name, const std::string& value);
    void DeleteValue(const std::string& name);
    // The file behind the key.
    const std::string& Arquivo() const { return file_; }

private:
    std::string file_;
};

}  // namespace zorv::platform
