#pragma once
// Serial port over POSIX termios: open by name, line settings, modem lines, bounded writes and reads.
#include <cstddef>
#include <string>

#include "platform/fdio.h"

namespace zorv::printing {

// One serial line; move-only, closed on destruction.
class SerialPort {
public:
    // Opens the device path for reading and writing; throws a Portuguese error when it cannot.
    void open(const std::string& caminho);
    // Closes the line after the pending output went out, dropping it once nothing moves for esperaMs; never throws.
    void close(int esperaMs = 0) noexcept;
    bool isOpen() const { return fd_.valid(); }
    // Applies speed, data bits, parity letter (N O E M S), stop code (0 1, 1 1.5, 2 2) and flow control.
    void configure(int baud, int dataBits, char parity, int stopCode, bool softFlow, bool hardFlow);
    // Raises RTS or DTR; ports without modem lines are tolerated.
    void setRTS(bool on) noexcept;
    void setDTR(bool on) noexcept;
    // Discards pending input and output.
    void purge() noexcept;
    // Writes up to n bytes within timeoutMs; returns the count written.
    std::size_t write(const char* dados, std::size_t n, int timeoutMs);
    // The descriptor for the shared read routines.
    int fd() const { return fd_.get(); }

private:
    platform::detail::FdHandle fd_;
    std::string caminho_;
};

}  // namespace zorv::printing
