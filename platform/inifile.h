#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zorv::platform {

// A Windows-format INI text: "[section]" lines and "key=value" lines; sections and keys are compared
// without regard to case; a write changes only its own line and keeps every other line, comment and
// order. Values are taken as they stand after the first "=" (no quotes, no escapes). Lookups go
// through an index of sections and keys built on the first one and dropped by every write.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::string text);

    std::optional<std::string> Ler(const std::string& section, const std::string& key) const;
    void Gravar(const std::string& section, const std::string& key, const std::string& value);
    // Removes one key; nothing when missing.
    void ApagarChave(const std::string& section, const std::string& key);
    void ApagarSecao(const std::string& section);
    bool ExisteSecao(const std::string& section) const;
    std::vector<std::string> Secoes() const;
    std::vector<std::string> Chaves(const std::string& section) const;
    // The text with CR LF line ends.
    std::string Texto() const;

private:
    struct Secao {
        std::size_t cabecalho = 0;
        std::size_t fim = 0;                                  // the next header line, or the line count
        std::unordered_map<std::string, std::size_t> chaves;  // lower-case key -> its first line
    };
    using Indice = std::unordered_map<std::string, Secao>;  // lower-case section -> its first header

    std::vector<std::string> lines_;
    mutable std::optional<Indice> indice_;
    const Indice& indice() const;
    const Secao* secao(const std::string& section) const;
    // Index of the section's header line, or npos.
    std::size_t findSection(const std::string& section) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::size_t findKey(const std::string& section, const std::string& key) const;
};

// An INI file on disk: each call opens the file, does one read or write and closes it (nothing cached).
// Reads of a missing or unreadable file give the default; a write creates the file and the section.
class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // A missing or non-numeric value gives the default.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // The value read as an integer is true when not 0; missing or non-numeric gives the default.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // Bytes kept as upper-case hexadecimal digits, two a byte.
    std::string ReadBinary(const std::string& section, const std::string& key) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    bool SectionExists(const std::string& section) const;

    // Writes throw zorv::Exception when the file cannot be written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);  // "1" / "0"
    void WriteBinary(const std::string& section, const std::string& key, const std::string& bytes);
    void DeleteKey(const std::string& section, const std::string& key);
    void EraseSection(const std::string& section);

private:
    std::string fileName_;
    IniText load() const;
    void save(const IniText& ini) const;
};

}  // namespace zorv::platform
