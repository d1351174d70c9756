#pragma once
// Test peers for the receipt printer: a TCP listener on 127.0.0.1 and byte helpers.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace zorv::printing::test {

// Bytes from hexadecimal pairs separated by blanks ("1B 40").
std::string hex(const std::string& pares);
// Hexadecimal pairs of the bytes, for readable failures.
std::string paraHex(const std::string& bytes);

// Accepts connections one after another, keeps every byte received and may answer each chunk.
class OuvinteTCP {
public:
    using Responder = std::function<std::string(const std::string& pedaco)>;
    explicit OuvinteTCP(Responder responder = {});
    ~OuvinteTCP();
    OuvinteTCP(const OuvinteTCP&) = delete;
    OuvinteTCP& operator=(const OuvinteTCP&) = delete;
    int porta() const { return porta_; }
    // "TCP:127.0.0.1:<port>".
    std::string nomePorta() const;
    // Bytes received once n connections have closed (waits up to 5 s).
    std::string recebido(int conexoesFechadas = 1);
    int conexoesAceitas() const { return aceitas_; }

private:
    void executar();
    int ouvinte_ = -1;
    int porta_ = 0;
    Responder responder_;
    std::atomic<bool> parar_{false};
    std::atomic<int> aceitas_{0};
    int fechadas_ = 0;
    std::string dados_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::thread thread_;
};

// A port number on 127.0.0.1 where nothing listens.
int portaSemOuvinte();

}  // namespace zorv::printing::test
