#pragma once
// File-descriptor ownership and bounded reads and writes shared by the serial, TCP and TLS transports.
#include <cstddef>
#include <string>

namespace zorv::platform::detail {

// Owns a POSIX descriptor; move-only; closes on destruction.
class FdHandle {
public:
    FdHandle() = default;
    explicit FdHandle(int fd) : fd_(fd) {}
    ~FdHandle() { reset(); }
    FdHandle(FdHandle&& o) noexcept : fd_(o.release()) {}
    FdHandle& operator=(FdHandle&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }
    FdHandle(const FdHandle&) = delete;
    FdHandle& operator=(const FdHandle&) = delete;
    // The raw descriptor, -1 when empty.
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives up ownership.
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }
    // Closes the held descriptor (errors ignored) and takes another.
    void reset(int fd = -1) noexcept;

private:
    int fd_ = -1;
};

// Waits for the events on fd up to timeoutMs; false on time-out; throws on a poll error.
bool esperarDescritor(int fd, short eventos, int timeoutMs);
// Writes up to n bytes within timeoutMs; returns the count written (0 on time-out); throws on error.
std::size_t escreverAte(int fd, const char* dados, std::size_t n, int timeoutMs, bool socket);
// Reads exactly n bytes within timeoutMs; throws "Tempo esgotado ..." naming the port.
std::string lerExato(int fd, std::size_t n, int timeoutMs, const std::string& porta);
// Reads up to and including the terminator within timeoutMs; throws on time-out.
std::string lerAteTerminador(int fd, const std::string& terminador, int timeoutMs, const std::string& porta);
// Reads what arrives within timeoutMs (ending after a short silence once data came); throws when nothing came.
std::string lerDisponivel(int fd, int timeoutMs, const std::string& porta);
// Reads and drops whatever is waiting, without blocking.
void descartarEntrada(int fd);
// Portuguese text for an errno value.
std::string descreverErro(int erro);

}  // namespace zorv::platform::detail
