#pragma once
// Receipt-printer port: serial line, TCP socket, text file, application hook or any other file.
#include <functional>
#include <string>

#include "platform/soquete.h"
#include "printing/serialport.h"

namespace zorv::printing {

enum class TZorvSerialParity { pNone, pOdd, pEven, pMark, pSpace };
enum class TZorvSerialStop { s1, s1eMeio, s2 };
enum class TZorvHandShake { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

// Serial status hook (reason, value); kept and copied for the serial line.
using TZorvDeviceStatus = std::function<void(int, const std::string&)>;
// Sends a text for a hook port.
using TZorvDeviceHookEnviaString = std::function<void(const std::string&)>;
// Reads for a hook port: (NumBytes, ATimeOut ms, out Retorno).
using TZorvDeviceHookLeString = std::function<void(int, int, std::string&)>;

// Port kind as told by the name.
enum class TipoPorta { Nenhuma, Serial, Tcp, Texto, Hook, Arquivo };

// Moves bytes between the receipt-printer driver and the printer. Errors are zorv::Exception.
class TZorvDevice {
public:
    TZorvDevice() = default;
    TZorvDevice(const TZorvDevice&) = delete;
    TZorvDevice& operator=(const TZorvDevice&) = delete;

    int Baud() const { return baud_; }
    // Throws outside 50..4000000, keeping the old value; reapplies the line settings when changed.
    void SetBaud(int v);
    int Data() const { return data_; }
    // Throws outside 5..8.
    void SetData(int v);
    TZorvSerialParity Parity() const { return parity_; }
    void SetParity(TZorvSerialParity v);
    TZorvSerialStop Stop() const { return stop_; }
    void SetStop(TZorvSerialStop v);
    // Bytes per second limit of the transport; 0 = none.
    int MaxBandwidth() const { return maxBandwidth_; }
    void SetMaxBandwidth(int v) { maxBandwidth_ = v; }
    // Chunk size for sending; 0 = the whole text at once.
    int SendBytesCount() const { return sendBytesCount_; }
    void SetSendBytesCount(int v) { sendBytesCount_ = v; }
    // Pause in ms after each chunk.
    int SendBytesInterval() const { return sendBytesInterval_; }
    void SetSendBytesInterval(int v) { sendBytesInterval_ = v; }
    TZorvHandShake HandShake() const { return handShake_; }
    // Also sets SoftFlow and HardFlow.
    void SetHandShake(TZorvHandShake v);
    bool SoftFlow() const { return softFlow_; }
    void SetSoftFlow(bool v);
    bool HardFlow() const { return hardFlow_; }
    void SetHardFlow(bool v);
    bool ProcessMessages() const { return processMessages_; }
    void SetProcessMessages(bool v) { processMessages_ = v; }
    TZorvDeviceStatus OnStatus;
    TZorvDeviceHookEnviaString HookEnviaString;
    TZorvDeviceHookLeString HookLeString;

    const std::string& Porta() const { return porta_; }
    // Throws while active with another name; "COM" and "LPT" names are stored upper-cased.
    void SetPorta(const std::string& nome);
    // Seconds for connecting, writing and (as ms when ATimeOut is 0) reading.
    int TimeOut = 3;
    bool Ativo() const { return ativo_; }

    // Opens the port; throws "Porta não definida" or the transport's error, leaving it inactive.
    void Ativar();
    // Closes the port; never throws.
    void Desativar();
    // Sends the text through the port kind; a hook port without HookEnviaString throws.
    void EnviaString(const std::string& texto);
    // Reads NumBytes, or up to Terminador, or what arrives, within ATimeOut ms (0 = TimeOut as ms).
    std::string LeString(int ATimeOut = 0, int NumBytes = 0, const std::string& Terminador = "");
    // Discards pending input.
    void Limpar();
    // The line settings as one text, only those off their defaults when OnlyException.
    std::string DeviceToString(bool OnlyException) const;
    // Copies the line settings and hooks (not Porta nor TimeOut).
    void Assign(const TZorvDevice& outro);

    TipoPorta Tipo() const;
    bool IsSerialPort() const { return Tipo() == TipoPorta::Serial; }
    bool IsTCPPort() const { return Tipo() == TipoPorta::Tcp; }
    bool IsTXTFilePort() const { return Tipo() == TipoPorta::Texto; }
    bool IsDLLPort() const { return Tipo() == TipoPorta::Hook; }
    // Serial device path of a serial port name ("COM1" -> /dev/ttyS0, "\\.\ttyUSB0" -> /dev/ttyUSB0).
    static std::string CaminhoSerial(const std::string& porta);
    // Host and port of a "TCP:" name, port 9100 by default.
    static void PartesTCP(const std::string& porta, std::string& host, std::string& numero);
    // Applies the line settings to the open serial line.
    void ConfigurarSerial();

private:
    void enviaSerial(const std::string& texto);
    void enviaTCP(const std::string& texto);
    void enviaArquivo(const std::string& texto);
    void pausa(std::size_t enviados) const;
    std::size_t tamanhoBloco(std::size_t total) const;

    int baud_ = 9600;
    int data_ = 8;
    TZorvSerialParity parity_ = TZorvSerialParity::pNone;
    TZorvSerialStop stop_ = TZorvSerialStop::s1;
    int maxBandwidth_ = 0;
    int sendBytesCount_ = 0;
    int sendBytesInterval_ = 0;
    TZorvHandShake handShake_ = TZorvHandShake::hsNenhum;
    bool softFlow_ = false;
    bool hardFlow_ = false;
    bool processMessages_ = true;
    std::string porta_;
    bool ativo_ = false;
    SerialPort serial_;
    platform::SoqueteTcp tcp_{"a impressora"};
};

}  // namespace zorv::printing
