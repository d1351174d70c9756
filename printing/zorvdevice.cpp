/*
 * Chooses a transport from the port name and sends, reads and discards bytes through it. Tipo()
 * works the kind out from porta_ at each call, and SetPorta refuses another name while the device
 * is active, so the kind cannot change under an open connection. Ativar opens the transport and
 * raises ativo_ last; EnviaString then hands the text to a hook or to a sender that cuts it into
 * blocks with tamanhoBloco and waits in pausa between them. The line setters store their value and
 * call ConfigurarSerial, which does nothing until the serial line is open, so they work before and
 * after activation.
 */
#include "printing/zorvdevice.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/exception.h"
#include "platform/texto.h"

namespace zorv::printing {

namespace {

// compare stops at the end of s, so a name shorter than the prefix simply fails to match: "CO"
// against "COM" gives false.
bool comecaCom(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

void dormir(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The letter goes both to serial_.configure and into the DeviceToString text, so changing one here
// changes both. pNone takes the default branch.
char letraParidade(TZorvSerialParity p) {
    switch (p) {
        case TZorvSerialParity::pOdd:
            return 'O';
        case TZorvSerialParity::pEven:
            return 'E';
        case TZorvSerialParity::pMark:
            return 'M';
        case TZorvSerialParity::pSpace:
            return 'S';
        default:
            return 'N';
    }
}

const std::string kPrefixoDispositivo = "\\\\.\\";

}  // namespace

void TZorvDevice::SetBaud(int v) {
    if (v < 50 || v > 4000000)
        throw platform::Exception(
            "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600");
    // An unchanged value returns before ConfigurarSerial, so an open line is not set up again for
    // nothing.
    if (v == baud_) return;
    baud_ = v;
    ConfigurarSerial();
}

void TZorvDevice::SetData(int v) {
    if (v < 5 || v > 8)
        throw platform::Exception(
            "Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8");
    if (v == data_) return;
    data_ = v;
    ConfigurarSerial();
}

void TZorvDevice::SetParity(TZorvSerialParity v) {
    if (v == parity_) return;
    parity_ = v;
    ConfigurarSerial();
}

void TZorvDevice::SetStop(TZorvSerialStop v) {
    if (v == stop_) return;
    stop_ = v;
    ConfigurarSerial();
}

// Both flow flags are derived from the mode, so at most one of them is true, and hsDTR_DSR leaves
// both false. There is no equality test here: each call reapplies the settings to an open line.
void TZorvDevice::SetHandShake(TZorvHandShake v) {
    hardFlow_ = v == TZorvHandShake::hsRTS_CTS;
    softFlow_ = v == TZorvHandShake::hsXON_XOFF;
    handShake_ = v;
    ConfigurarSerial();
}

// Clearing the flag drops the handshake only if it is XON/XOFF; with RTS/CTS in force,
// SetSoftFlow(false) changes nothing.
void TZorvDevice::SetSoftFlow(bool v) {
    if (v)
        SetHandShake(TZorvHandShake::hsXON_XOFF);
    else if (handShake_ == TZorvHandShake::hsXON_XOFF)
        SetHandShake(TZorvHandShake::hsNenhum);
}

void TZorvDevice::SetHardFlow(bool v) {
    if (v)
        SetHandShake(TZorvHandShake::hsRTS_CTS);
    else if (handShake_ == TZorvHandShake::hsRTS_CTS)
        SetHandShake(TZorvHandShake::hsNenhum);
}

void TZorvDevice::SetPorta(const std::string& nome) {
    std::string novo = nome;
    std::string m = platform::upper(nome);
    // Tipo() and CaminhoSerial compare "COM" case-sensitively, so "com3" has to be stored as
    // "COM3". Other names keep their case, since they may be file paths.
    if (comecaCom(m, "LPT") || comecaCom(m, "COM")) novo = m;
    // Tested before ativo_, so setting the current name again is accepted on an active device.
    if (novo == porta_) return;
    if (ativo_) throw platform::Exception("Não é possível mudar a Porta com o Dispositivo Ativo");
    porta_ = novo;
}

// The tests run in order and the first match wins: "USB.TXT" is a hook port, not a text file. A
// name that matches nothing, such as "LPT1", is treated as a plain file to write to.
TipoPorta TZorvDevice::Tipo() const {
    if (porta_.empty()) return TipoPorta::Nenhuma;
    std::string m = platform::upper(porta_);
    if (comecaCom(m, "TCP:")) return TipoPorta::Tcp;
    if (comecaCom(porta_, "COM") || comecaCom(porta_, kPrefixoDispositivo) || comecaCom(porta_, "/dev/tty"))
        return TipoPorta::Serial;
    if (std::string("USB|DLL").find(m.substr(0, 3)) != std::string::npos) return TipoPorta::Hook;
    if (m.size() >= 4 && m.compare(m.size() - 4, 4, ".TXT") == 0) return TipoPorta::Texto;
    return TipoPorta::Arquivo;
}

std::string TZorvDevice::CaminhoSerial(const std::string& porta) {
    if (comecaCom(porta, kPrefixoDispositivo)) {
        // "\\.\COM10" is the Windows spelling of COM10.
        std::string nome = porta.substr(kPrefixoDispositivo.size());
        // The name is upper-cased before the recursive call so that "com10" after the prefix also
        // reaches the COM branch. The recursion ends there, because the prefix is already gone.
        return comecaCom(platform::upper(nome), "COM") ? CaminhoSerial(platform::upper(nome)) : "/dev/" + nome;
    }
    if (comecaCom(porta, "COM")) {
        std::string resto = porta.substr(3);
        // Windows counts from 1 and ttyS from 0, so "COM3" becomes /dev/ttyS2, and max keeps
        // "COM0" at ttyS0. The six-digit limit keeps std::stoi within int; longer or non-numeric
        // suffixes are used as a device name under /dev.
        if (!resto.empty() && resto.size() <= 6 &&
            std::all_of(resto.begin(), resto.end(), [](unsigned char c) { return std::isdigit(c); }))
            return "/dev/ttyS" + std::to_string(std::max(0, std::stoi(resto) - 1));
        return "/dev/" + porta;
    }
    return porta;
}

// Skips the four characters of "TCP:" and splits at the first colon: "TCP:printer:9101" gives host
// "printer" and numero "9101". "TCP:printer" or an empty number gives 9100, and a name with
// nothing after the prefix gives an empty host.
void TZorvDevice::PartesTCP(const std::string& porta, std::string& host, std::string& numero) {
    std::string resto = porta.size() > 4 ? porta.substr(4, 255) : std::string();
    std::size_t p = resto.find(':');
    if (p == std::string::npos) p = resto.size();
    numero = p < resto.size() ? resto.substr(p + 1, 5) : std::string();
    if (numero.empty()) numero = "9100";
    host = resto.substr(0, p);
}

void TZorvDevice::ConfigurarSerial() {
    if (!serial_.isOpen()) return;
    // Codes passed to configure: 0 for one stop bit, 1 for one and a half, 2 for two.
    int stop = stop_ == TZorvSerialStop::s1 ? 0 : stop_ == TZorvSerialStop::s1eMeio ? 1 : 2;
    serial_.configure(baud_, data_, letraParidade(parity_), stop, softFlow_, hardFlow_);
    if (handShake_ == TZorvHandShake::hsRTS_CTS) serial_.setRTS(true);
    if (handShake_ == TZorvHandShake::hsDTR_DSR) serial_.setDTR(true);
}

void TZorvDevice::Ativar() {
    if (ativo_) return;
    if (porta_.empty()) throw platform::Exception("Porta não definida");
    switch (Tipo()) {
        case TipoPorta::Tcp: {
            std::string host, numero;
            PartesTCP(porta_, host, numero);
            tcp_.close();
            tcp_.connect(host, numero, TimeOut * 1000);
            // Input left from before the activation is dropped, so the first LeString does not
            // take it for an answer.
            platform::detail::descartarEntrada(tcp_.fd());
            break;
        }
        case TipoPorta::Serial:
            serial_.close();
            // If opening or configuring fails, the line is closed before the error goes on, so
            // ativo_ stays false and no half-configured port stays open.
            try {
                serial_.open(CaminhoSerial(porta_));
                ConfigurarSerial();
            } catch (...) {
                serial_.close();
                throw;
            }
            serial_.purge();
            break;
        case TipoPorta::Hook:
            break;
        default: {
            // A text port starts each activation with a new file. The error code is ignored
            // because the file may not exist yet.
            if (Tipo() == TipoPorta::Texto) {
                std::error_code ec;
                std::filesystem::remove(porta_, ec);
            }
            // Sending an empty text writes nothing but opens and creates the file, so a bad path
            // fails at activation rather than at the first print.
            enviaArquivo("");
            break;
        }
    }
    // Reached only when nothing above threw, so a failed activation can simply be tried again.
    ativo_ = true;
}

void TZorvDevice::Desativar() {
    if (!ativo_) return;
    tcp_.close();
    serial_.close(TimeOut * 1000);
    ativo_ = false;
}

// The result is at least 1, so loops that step by it move forward. A zero or negative
// sendBytesCount_ means a single block.
std::size_t TZorvDevice::tamanhoBloco(std::size_t total) const {
    return sendBytesCount_ > 0 ? static_cast<std::size_t>(sendBytesCount_) : std::max<std::size_t>(total, 1);
}

void TZorvDevice::pausa(std::size_t enviados) const {
    int ms = sendBytesInterval_;
    // Adds the time the block needs at the limit: 480 bytes at 9600 bytes per second add 50 ms to
    // the interval. Text and file ports wait only the interval.
    if (maxBandwidth_ > 0 && Tipo() != TipoPorta::Texto && Tipo() != TipoPorta::Arquivo)
        ms += static_cast<int>(enviados * 1000 / static_cast<std::size_t>(maxBandwidth_));
    dormir(ms);
}

void TZorvDevice::EnviaString(const std::string& texto) {
    switch (Tipo()) {
        case TipoPorta::Serial:
            enviaSerial(texto);
            break;
        case TipoPorta::Hook:
            // An empty text without a hook is ignored; only real data needs the routine.
            if (!HookEnviaString) {
                if (texto.empty()) return;
                throw platform::Exception("A porta " + porta_ + " não tem rotina de envio (HookEnviaString) atribuída");
            }
            HookEnviaString(texto);
            break;
        case TipoPorta::Tcp:
            enviaTCP(texto);
            break;
        case TipoPorta::Nenhuma:
            throw platform::Exception("Porta não definida");
        default:
            enviaArquivo(texto);
            break;
    }
}

void TZorvDevice::enviaSerial(const std::string& texto) {
    if (!serial_.isOpen()) throw platform::Exception("Porta serial fechada: " + porta_);
    // Ten empty writes in a row give up, all of them together within TimeOut.
    int espera = std::max(1, TimeOut * 100);
    std::size_t pos = 0;
    int falhas = 0;
    while (pos < texto.size() && falhas < 10) {
        std::size_t n = std::min(tamanhoBloco(texto.size()), texto.size() - pos);
        std::size_t escritos = serial_.write(texto.data() + pos, n, espera);
        // Progress resets the count, so only consecutive empty writes lead to giving up. A partial
        // write resumes from pos, with the block size worked out again.
        falhas = escritos > 0 ? 0 : falhas + 1;
        pausa(escritos);
        pos += escritos;
    }
    if (falhas >= 10) throw platform::Exception("Erro ao enviar dados para a porta: " + porta_);
}

void TZorvDevice::enviaTCP(const std::string& texto) {
    if (!tcp_.isOpen()) throw platform::Exception("Conexão com a impressora fechada: " + porta_);
    std::size_t bloco = tamanhoBloco(texto.size());
    for (std::size_t pos = 0; pos < texto.size(); pos += bloco) {
        std::size_t n = std::min(bloco, texto.size() - pos);
        tcp_.sendAll(texto.data() + pos, n, TimeOut * 1000);
        pausa(n);
    }
}

void TZorvDevice::enviaArquivo(const std::string& texto) {
    // A ".TXT" port appends; appending to a file that O_CREAT just made is the same as truncating it.
    bool anexar = Tipo() == TipoPorta::Texto;
    // Non-blocking, so a printer device that stops taking bytes fails within TimeOut instead of hanging.
    int modo = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (anexar ? O_APPEND : O_TRUNC);
    platform::detail::FdHandle f(::open(porta_.c_str(), modo, 0644));
    if (!f.valid())
        throw platform::Exception("Não foi possível abrir a porta: " + porta_ + " (" +
                                  platform::detail::descreverErro(errno) + ")");
    std::size_t bloco = tamanhoBloco(texto.size());
    for (std::size_t pos = 0; pos < texto.size(); pos += bloco) {
        std::size_t n = std::min(bloco, texto.size() - pos);
        std::size_t feito = 0;
        while (feito < n) {
            ssize_t r = ::write(f.get(), texto.data() + pos + feito, n - feito);
            if (r > 0) {
                feito += static_cast<std::size_t>(r);
            } else if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // A full device is waited on for up to TimeOut and the write is then repeated. An
                // interrupted write (EINTR) matches neither error branch and simply loops.
                if (!platform::detail::esperarDescritor(f.get(), POLLOUT, TimeOut * 1000))
                    throw platform::Exception("Tempo esgotado ao gravar na porta: " + porta_);
            } else if (r < 0 && errno != EINTR) {
                throw platform::Exception("Erro ao gravar na porta: " + porta_ + " (" +
                                          platform::detail::descreverErro(errno) + ")");
            }
        }
        pausa(n);
    }
    // The handle gives up the descriptor first so it is closed once, here, where the result can be
    // checked: a delayed write error may appear only at close.
    if (::close(f.release()) != 0)
        throw platform::Exception("Erro ao gravar na porta: " + porta_ + " (" + platform::detail::descreverErro(errno) +
                                  ")");
}

// NumBytes takes precedence over Terminador on serial and TCP ports, and with neither set whatever
// is available is read. Text and file ports return an empty string.
std::string TZorvDevice::LeString(int ATimeOut, int NumBytes, const std::string& Terminador) {
    // A zero time-out means the device's TimeOut, which is in seconds.
    int ms = ATimeOut > 0 ? ATimeOut : TimeOut * 1000;
    int fd = -1;
    if (Tipo() == TipoPorta::Tcp && tcp_.isOpen()) fd = tcp_.fd();
    if (Tipo() == TipoPorta::Serial && serial_.isOpen()) fd = serial_.fd();
    if (fd >= 0) {
        if (NumBytes > 0) return platform::detail::lerExato(fd, static_cast<std::size_t>(NumBytes), ms, porta_);
        if (!Terminador.empty()) return platform::detail::lerAteTerminador(fd, Terminador, ms, porta_);
        return platform::detail::lerDisponivel(fd, ms, porta_);
    }
    if ((Tipo() == TipoPorta::Tcp || Tipo() == TipoPorta::Serial))
        throw platform::Exception("A porta não está aberta: " + porta_);
    std::string r;
    if (Tipo() == TipoPorta::Hook && HookLeString) {
        auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            std::string parte;
            HookLeString(std::max(NumBytes, 1), ms, parte);
            r += parte;
            // Tested after the append, so the hook runs at least once and its last part is kept.
            // With NumBytes at 0 the loop collects until the deadline.
            if (std::chrono::steady_clock::now() > prazo) break;
            if (NumBytes > 0 && r.size() >= static_cast<std::size_t>(NumBytes)) break;
            // Keeps the loop from spinning when the hook returns at once with nothing.
            if (parte.empty()) dormir(1);
        }
    }
    return r;
}

void TZorvDevice::Limpar() {
    if (Tipo() == TipoPorta::Serial)
        serial_.purge();
    else if (Tipo() == TipoPorta::Tcp && tcp_.isOpen())
        platform::detail::descartarEntrada(tcp_.fd());
}

// Each item starts with a space and the ends are trimmed last. With only the speed changed to
// 115200, OnlyException gives "BAUD=115200"; with all defaults it gives an empty text.
std::string TZorvDevice::DeviceToString(bool OnlyException) const {
    std::string r;
    auto item = [&](const std::string& nome, const std::string& valor) { r += " " + nome + "=" + valor; };
    if (!OnlyException || baud_ != 9600) item("BAUD", std::to_string(baud_));
    if (!OnlyException || data_ != 8) item("DATA", std::to_string(data_));
    if (!OnlyException || parity_ != TZorvSerialParity::pNone) item("PARITY", std::string(1, letraParidade(parity_)));
    if (!OnlyException || stop_ != TZorvSerialStop::s1)
        item("STOP", stop_ == TZorvSerialStop::s1 ? "1" : stop_ == TZorvSerialStop::s1eMeio ? "1,5" : "2");
    if (!OnlyException || handShake_ != TZorvHandShake::hsNenhum) {
        std::string h = handShake_ == TZorvHandShake::hsXON_XOFF  ? "XON/XOFF"
                        : handShake_ == TZorvHandShake::hsRTS_CTS ? "RTS/CTS"
                        : handShake_ == TZorvHandShake::hsDTR_DSR ? "DTR/DSR"
                                                                  : "";
        item("HANDSHAKE", h);
    }
    if (hardFlow_) r += " HARDFLOW";
    if (softFlow_) r += " SOFTFLOW";
    if (!OnlyException || maxBandwidth_ > 0) item("MAXBANDWIDTH", std::to_string(maxBandwidth_));
    if (!OnlyException || sendBytesCount_ >= 1) item("SENDBYTESCOUNT", std::to_string(sendBytesCount_));
    if (!OnlyException || sendBytesInterval_ >= 1) item("SENDBYTESINTERVAL", std::to_string(sendBytesInterval_));
    std::size_t a = r.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return r.substr(a, r.find_last_not_of(' ') - a + 1);
}

// Goes through the setters so that an open line takes the new values. The two flow calls come
// after SetHandShake and agree with it, as the source derived its flags from the same mode.
void TZorvDevice::Assign(const TZorvDevice& o) {
    SetBaud(o.baud_);
    SetData(o.data_);
    SetParity(o.parity_);
    SetStop(o.stop_);
    SetMaxBandwidth(o.maxBandwidth_);
    SetSendBytesCount(o.sendBytesCount_);
    SetSendBytesInterval(o.sendBytesInterval_);
    SetHandShake(o.handShake_);
    SetSoftFlow(o.softFlow_);
    SetHardFlow(o.hardFlow_);
    SetProcessMessages(o.processMessages_);
    OnStatus = o.OnStatus;
    HookEnviaString = o.HookEnviaString;
    HookLeString = o.HookLeString;
}

}  // namespace zorv::printing
