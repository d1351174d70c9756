#pragma once
#include <string>

namespace zorv::platform {

// Salted one-way hash (PBKDF2-HMAC-SHA256) of a password, as
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". The caller normalises the text first.
std::string HashSenha(const std::string& senha);
// True when the stored value is in the hash form above (anything else is a plain-text password).
bool EhHashSenha(const std::string& armazenado);
// Verifies a password against a stored value of the hash form (false for any other form).
bool ConfereHashSenha(const std::string& senha, const std::string& armazenado);

}  // namespace zorv::platform
