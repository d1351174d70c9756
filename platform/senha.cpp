/*
 * Turns passwords into stored strings that carry their own parameters, and checks a password by
 * repeating the derivation with the parameters read back. Iteration count, salt and hash length
 * come from the stored value, so changing kIterations affects new hashes and leaves old ones
 * verifiable. Malformed stored text gives false, while an OpenSSL failure throws.
 */
#include "platform/senha.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/texto.h"

namespace zorv::platform {

namespace {
constexpr int kIterations = 120000;
constexpr const char* kPrefix = "pbkdf2-sha256$";

std::string_view bytesDe(const std::vector<unsigned char>& v) {
    return {reinterpret_cast<const char*>(v.data()), v.size()};
}

bool unhex(const std::string& s, std::vector<unsigned char>& out) {
    const auto bytes = deHex(s, RegraHex::Estrita);
    if (!bytes) return false;
    out.assign(bytes->begin(), bytes->end());
    return true;
}

std::vector<unsigned char> derive(const std::string& senha, const std::vector<unsigned char>& salt, int iter,
                                  std::size_t len) {
    std::vector<unsigned char> out(len);
    if (PKCS5_PBKDF2_HMAC(senha.data(), static_cast<int>(senha.size()), salt.data(), static_cast<int>(salt.size()),
                          iter, EVP_sha256(), static_cast<int>(len), out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

struct Parsed {
    int iter = 0;
    std::vector<unsigned char> salt, hash;
};

bool parse(const std::string& s, Parsed& p) {
    const std::string prefix = kPrefix;
    if (s.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t a = prefix.size();
    std::size_t b = s.find('$', a);
    if (b == std::string::npos) return false;
    std::size_t c = s.find('$', b + 1);
    if (c == std::string::npos) return false;
    // stoi throws both on text that does not start with a number and on one too large for int.
    try {
        p.iter = std::stoi(s.substr(a, b - a));
    } catch (...) {
        return false;
    }
    // The minimum hash length matters: ConfereHashSenha compares as many bytes as were stored, so
    // an empty hash would match every password.
    return p.iter > 0 && unhex(s.substr(b + 1, c - b - 1), p.salt) && unhex(s.substr(c + 1), p.hash) &&
           !p.salt.empty() && p.hash.size() >= 16;
}
}  // namespace

std::string HashSenha(const std::string& senha) {
    std::vector<unsigned char> salt(16);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) throw std::runtime_error("RAND_bytes failed");
    // The 16 salt bytes and 32 hash bytes become 32 and 64 hexadecimal digits.
    auto h = derive(senha, salt, kIterations, 32);
    return std::string(kPrefix) + std::to_string(kIterations) + "$" + hex(bytesDe(salt), false) + "$" +
           hex(bytesDe(h), false);
}

bool EhHashSenha(const std::string& armazenado) {
    Parsed p;
    return parse(armazenado, p);
}

bool ConfereHashSenha(const std::string& senha, const std::string& armazenado) {
    Parsed p;
    if (!parse(armazenado, p)) return false;
    auto h = derive(senha, p.salt, p.iter, p.hash.size());
    // Unlike memcmp, this takes the same time wherever the first difference lies. Both sides have
    // equal length because derive was asked for p.hash.size() bytes.
    return CRYPTO_memcmp(h.data(), p.hash.data(), h.size()) == 0;
}

}  // namespace zorv::platform
