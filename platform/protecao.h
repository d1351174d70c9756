#pragma once
#include <optional>
#include <string>

namespace zorv::platform {

// Per-user data protection: AES-256-GCM with a random key kept in a 0600 file of the user's
// configuration folder (made on first use). Protected values are Base64 text.
// Throws zorv::Exception when the key file cannot be read or made.
std::string ProtegerTexto(const std::string& plain);
// The plain text, or std::nullopt when the value is not one this user protected (or was altered).
std::optional<std::string> DesprotegerTexto(const std::string& protegido);

// Base64 (standard alphabet, with padding).
std::string Base64Encode(const std::string& bytes);
// std::nullopt for text that is not Base64.
std::optional<std::string> Base64Decode(const std::string& text);

}  // namespace zorv::platform
