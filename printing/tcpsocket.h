#pragma once
// Raw TCP client with a connection time-out and bounded sends.
#include <cstddef>
#include <string>

#include "printing/fdio.h"

namespace zorv::printing {

// One TCP connection; move-only, closed on destruction.
class TcpSocket {
public:
    // Connects to host and port within timeoutMs; throws a Portuguese error naming them.
    void connect(const std::string& host, const std::string& porta, int timeoutMs);
    // Closes the connection; never throws.
    void close() noexcept { fd_.reset(); }
    bool isOpen() const { return fd_.valid(); }
    // Sends every byte, each wait bounded by timeoutMs; throws on time-out or error.
    void sendAll(const char* dados, std::size_t n, int timeoutMs);
    // The descriptor for the shared read routines.
    int fd() const { return fd_.get(); }
    // "host:port" of the last connection, for messages.
    const std::string& destino() const { return destino_; }

private:
    detail::FdHandle fd_;
    std::string destino_;
};

}  // namespace zorv::printing
