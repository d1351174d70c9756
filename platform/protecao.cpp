/*
 * Encrypts short texts with AES-256-GCM under a key kept in the user's configuration directory,
 * and gives the result as Base64 so it can be stored as text. ProtegerTexto lays out the mark, the
 * nonce, the ciphertext and the tag in that order; DesprotegerTexto takes them apart by the same
 * sizes and answers nullopt when the text does not fit or the tag does not match. Both get the key
 * from loadKey, which throws when it cannot make or store one.
 */
#include "platform/protecao.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/caminhos.h"
#include "platform/exception.h"

namespace zorv::platform {

namespace {
constexpr const char kMagic[] = "ZP1";
// kMagicLen leaves out the terminating zero. An empty text still makes 3 + 12 + 16 = 31 bytes, the
// least DesprotegerTexto takes.
constexpr std::size_t kMagicLen = 3, kNonce = 12, kTag = 16, kKey = 32;

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const noexcept { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

std::string keyFile() { return JuntaCaminho(DiretorioConfiguracaoUsuario(), "zorv/chave-protecao"); }

// Creates the key on first use and reads it from disk afterwards. The lock keeps two threads of
// the process from each making one, where the second would replace the first. A text opens only
// with the key it was made with.
std::string loadKey() {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    const std::string file = keyFile();
    {
        std::ifstream in(file, std::ios::binary);
        std::string k((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (k.size() == kKey) return k;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    std::string k(kKey, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(k.data()), static_cast<int>(kKey)) != 1)
        throw zorv::platform::Exception("Falha ao gerar a chave de proteção.");
    // The mode given here counts only when the file is created; the fchmod after the write gives
    // an existing one the same owner-only mode.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, k.data(), k.size()) != static_cast<ssize_t>(k.size())) {
        if (fd >= 0) ::close(fd);
        throw zorv::platform::Exception("Não foi possível gravar a chave de proteção em " + file);
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    return k;
}
}  // namespace

std::string Base64Encode(const std::string& bytes) {
    if (bytes.empty()) return {};
    // Four characters for each started group of three bytes, plus one for the zero that
    // EVP_EncodeBlock appends: 5 bytes need 8 + 1, and the resize cuts the text to 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(const std::string& text) {
    std::string t;
    for (char c : text)
        if (c != '\r' && c != '\n' && c != ' ') t += c;
    if (t.empty()) return std::string();
    if (t.size() % 4) return std::nullopt;
    for (char c : t)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')) return std::nullopt;
    std::string out(t.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes: "TQ==" returns n = 3, pad is 2 and one
    // byte remains.
    std::size_t pad = 0;
    if (t.size() >= 1 && t.back() == '=') ++pad;
    if (t.size() >= 2 && t[t.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

std::string ProtegerTexto(const std::string& plain) {
    const std::string key = loadKey();
    unsigned char nonce[kNonce];
    // GCM must not use a nonce twice under one key, so each call draws a new one; the same text
    // therefore gives different results.
    if (RAND_bytes(nonce, kNonce) != 1) throw zorv::platform::Exception("Falha ao proteger o valor.");
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    std::vector<unsigned char> out(plain.size() + 16);
    int len = 0, total = 0;
    // The order matters: cipher, then nonce length, then key and nonce, because the length must be
    // set when the nonce is read.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nonce) !=
            1 ||
        EVP_EncryptUpdate(ctx.get(), out.data(), &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1)
        throw zorv::platform::Exception("Falha ao proteger o valor.");
    total = len;
    unsigned char tag[kTag];
    // The tag exists only after the final step, so it is fetched second.
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + total, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag) != 1)
        throw zorv::platform::Exception("Falha ao proteger o valor.");
    total += len;
    std::string blob(kMagic, kMagicLen);
    blob.append(reinterpret_cast<char*>(nonce), kNonce);
    blob.append(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(total));
    blob.append(reinterpret_cast<char*>(tag), kTag);
    return Base64Encode(blob);
}

std::optional<std::string> DesprotegerTexto(const std::string& protegido) {
    auto blob = Base64Decode(protegido);
    // The length test keeps the subtraction for dataLen from wrapping below zero; a blob of 36
    // bytes leaves 5 of data.
    if (!blob || blob->size() < kMagicLen + kNonce + kTag || blob->compare(0, kMagicLen, kMagic) != 0)
        return std::nullopt;
    const std::string key = loadKey();
    const auto* p = reinterpret_cast<const unsigned char*>(blob->data());
    const unsigned char* nonce = p + kMagicLen;
    const unsigned char* data = nonce + kNonce;
    const std::size_t dataLen = blob->size() - kMagicLen - kNonce - kTag;
    unsigned char tag[kTag];
    std::copy(data + dataLen, data + dataLen + kTag, tag);
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    std::vector<unsigned char> out(dataLen + 16);
    int len = 0, total = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nonce) !=
            1 ||
        EVP_DecryptUpdate(ctx.get(), out.data(), &len, data, static_cast<int>(dataLen)) != 1)
        return std::nullopt;
    total = len;
    // EVP_DecryptFinal_ex checks the tag, so the tag must be set before it. With a wrong key or an
    // altered blob it fails, and the bytes already decrypted into out are not returned.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out.data() + total, &len) != 1)
        return std::nullopt;
    total += len;
    return std::string(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(total));
}

}  // namespace zorv::platform
