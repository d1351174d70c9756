/*
 * Drives a serial line through termios and ioctl calls on one descriptor, which all the methods
 * share along with the path kept for error texts. Opening comes first and line settings second,
 * because configure returns without effect on a closed port, while write throws. The speed table
 * turns a numeric baud rate into the termios constant that configure needs. Closing can first wait
 * for queued output to leave, and opening again closes the earlier line without that wait.
 */
#include "printing/serialport.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/exception.h"

namespace zorv::printing {

namespace {

// Only exact rates match; 9601, for example, yields 0, which configure turns into an exception
// before it touches the line.
speed_t velocidade(int baud) {
    switch (baud) {
        case 50:
            return B50;
        case 75:
            return B75;
        case 110:
            return B110;
        case 134:
            return B134;
        case 150:
            return B150;
        case 200:
            return B200;
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 1800:
            return B1800;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 500000:
            return B500000;
        case 576000:
            return B576000;
        case 921600:
            return B921600;
        case 1000000:
            return B1000000;
        case 1152000:
            return B1152000;
        case 1500000:
            return B1500000;
        case 2000000:
            return B2000000;
        case 2500000:
            return B2500000;
        case 3000000:
            return B3000000;
        case 3500000:
            return B3500000;
        case 4000000:
            return B4000000;
        default:
            return 0;
    }
}

}  // namespace

void SerialPort::open(const std::string& caminho) {
    close();
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY stops the device
    // from becoming the process's controlling terminal.
    int f = ::open(caminho.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (f < 0)
        throw platform::Exception("Não foi possível abrir a porta serial: " + caminho + " (" +
                                  platform::detail::descreverErro(errno) + ")");
    // Descriptor and path are stored only after success, so a failed open leaves the port closed
    // with an empty path.
    fd_.reset(f);
    caminho_ = caminho;
}

// The wait limits time without progress, not total time. With esperaMs 500, 4000 queued bytes at
// 9600 baud take about four seconds and still go out, since each drop in the count restarts the
// clock. With 0 the descriptor is closed at once.
void SerialPort::close(int esperaMs) noexcept {
    if (fd_.valid() && esperaMs > 0) {
        using Clock = std::chrono::steady_clock;
        int anterior = -1;
        auto ultimoAvanco = Clock::now();
        for (;;) {
            int pendente = 0;
            // An empty queue ends the wait, and so does a descriptor that cannot report its queue.
            if (::ioctl(fd_.get(), TIOCOUTQ, &pendente) != 0 || pendente <= 0) break;
            // The first sample counts as progress because anterior starts at -1; later only a
            // smaller count does.
            if (anterior < 0 || pendente < anterior) ultimoAvanco = Clock::now();
            anterior = pendente;
            if (Clock::now() - ultimoAvanco > std::chrono::milliseconds(esperaMs)) {
                ::tcflush(fd_.get(), TCOFLUSH);  // a stalled line must not hold the close
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    fd_.reset();
    caminho_.clear();
}

void SerialPort::configure(int baud, int dataBits, char parity, int stopCode, bool softFlow, bool hardFlow) {
    if (!isOpen()) return;
    speed_t v = velocidade(baud);
    if (v == 0) throw platform::Exception("Velocidade não suportada pela porta serial: " + std::to_string(baud));
    termios t{};
    if (::tcgetattr(fd_.get(), &t) != 0)
        throw platform::Exception("A porta não é uma porta serial: " + caminho_ + " (" +
                                  platform::detail::descreverErro(errno) + ")");
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, v);
    ::cfsetospeed(&t, v);
    // Clear the size, parity, stop and flow bits left from earlier settings, since the code below
    // only adds bits.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    // CLOCAL ignores the carrier line, so a device that does not raise it still works; CREAD
    // enables the receiver.
    t.c_cflag |= CLOCAL | CREAD;
    switch (dataBits) {
        case 5:
            t.c_cflag |= CS5;
            break;
        case 6:
            t.c_cflag |= CS6;
            break;
        case 7:
            t.c_cflag |= CS7;
            break;
        default:
            t.c_cflag |= CS8;
            break;
    }
    // CMSPAR makes the parity bit constant: with PARODD it is mark, without it space. Any letter
    // not listed leaves parity off.
    switch (parity) {
        case 'O':
            t.c_cflag |= PARENB | PARODD;
            break;
        case 'E':
            t.c_cflag |= PARENB;
            break;
        case 'M':
            t.c_cflag |= PARENB | PARODD | CMSPAR;
            break;
        case 'S':
            t.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            break;
    }
    // termios has no 1.5 stop bits: it takes two, as the UARTs do for 5-bit words.
    if (stopCode != 0) t.c_cflag |= CSTOPB;
    if (hardFlow) t.c_cflag |= CRTSCTS;
    // This must follow cfmakeraw, which clears IXON.
    if (softFlow) t.c_iflag |= IXON | IXOFF;
    // With both values 0 a read returns at once with whatever has arrived, so waiting has to
    // happen outside read.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd_.get(), TCSANOW, &t) != 0)
        throw platform::Exception("Não foi possível configurar a porta serial: " + caminho_ + " (" +
                                  platform::detail::descreverErro(errno) + ")");
}

void SerialPort::setRTS(bool on) noexcept {
    if (!isOpen()) return;
    // The mask names one line, so the other modem lines keep their state.
    int bit = TIOCM_RTS;
    ::ioctl(fd_.get(), on ? TIOCMBIS : TIOCMBIC, &bit);
}

void SerialPort::setDTR(bool on) noexcept {
    if (!isOpen()) return;
    int bit = TIOCM_DTR;
    ::ioctl(fd_.get(), on ? TIOCMBIS : TIOCMBIC, &bit);
}

void SerialPort::purge() noexcept {
    if (isOpen()) ::tcflush(fd_.get(), TCIOFLUSH);
}

std::size_t SerialPort::write(const char* dados, std::size_t n, int timeoutMs) {
    if (!isOpen()) throw platform::Exception("Porta serial fechada");
    return platform::detail::escreverAte(fd_.get(), dados, n, timeoutMs, false);
}

}  // namespace zorv::printing
