#pragma once
// Receipt-printer driver: port, model command set, tag language, line buffer and log.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "printing/posprintertipos.h"
#include "printing/zorvdevice.h"
#include "printing/zorvposprinterclass.h"
#include "printing/zorvtagprocessor.h"

namespace zorv::printing {

// The driver's own error.
class EPosPrinterException : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// Log and send hook: the line or bytes, and Tratado set True when the handler dealt with them.
using TZorvGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;

// Lines of tag text waiting to be printed; every change calls OnChange.
class TZorvPosBuffer {
public:
    // Adds one line.
    void Add(const std::string& linha);
    // Adds a whole receipt at once, with a single change notification.
    void AddStrings(const std::vector<std::string>& linhas);
    // Removes every line.
    void Clear();
    int Count() const { return static_cast<int>(linhas_.size()); }
    const std::string& operator[](int i) const { return linhas_.at(static_cast<std::size_t>(i)); }
    const std::vector<std::string>& Linhas() const { return linhas_; }
    // Takes the lines out, leaving the buffer empty.
    std::vector<std::string> Retirar();
    std::function<void()> OnChange;

private:
    std::vector<std::string> linhas_;
};

// The receipt printer the point of sale owns.
class TZorvPosPrinter {
public:
    TZorvPosPrinter();
    ~TZorvPosPrinter();
    TZorvPosPrinter(const TZorvPosPrinter&) = delete;
    TZorvPosPrinter& operator=(const TZorvPosPrinter&) = delete;

    TZorvPosPrinterModelo Modelo() const { return modelo_; }
    // Closes the port when active and creates the model's command set.
    void SetModelo(TZorvPosPrinterModelo v);
    // Creates the model's command set keeping the port as it is (open or closed); the new model's
    // initialisation goes out with the next bytes.
    void TrocarModelo(TZorvPosPrinterModelo v);
    const std::string& Porta() const { return Device.Porta(); }
    // Throws while active with another name.
    void SetPorta(const std::string& v) { Device.SetPorta(v); }
    bool TraduzirTags() const { return tags_.TraduzirTags; }
    void SetTraduzirTags(bool v) { tags_.TraduzirTags = v; }
    bool IgnorarTags() const { return tags_.IgnorarTags; }
    void SetIgnorarTags(bool v) { tags_.IgnorarTags = v; }

    TZorvPosPaginaCodigo PaginaDeCodigo = TZorvPosPaginaCodigo::pc850;
    int ColunasFonteNormal = 48;
    std::uint8_t EspacoEntreLinhas = 0;
    TZorvECFConfigBarras ConfigBarras;
    TZorvConfigQRCode ConfigQRCode;
    TZorvConfigLogo ConfigLogo;
    TZorvConfigGaveta ConfigGaveta;
    int LinhasEntreCupons = 0;
    bool CortaPapel = false;
    // Buffer size in lines before an automatic print; 0 = never.
    int LinhasBuffer = 0;
    // Open the port before each send and close it after.
    bool ControlePorta = false;
    TZorvGravarLog OnGravarLog;
    std::string ArqLOG;
    TZorvGravarLog OnEnviarStringDevice;

    TZorvDevice Device;
    TZorvPosBuffer Buffer;

    bool Ativo() const { return Device.Ativo(); }
    // Opens or closes the device directly, without log lines.
    void SetAtivo(bool v);
    int ColunasFonteCondensada() const;
    int ColunasFonteExpandida() const;
    // Columns of the font in use.
    int ColunasFonteAtual() const;
    TZorvFonteStatus FonteStatus() const { return fonteStatus_; }
    TZorvTipoAlinhamento Alinhamento() const { return alinhamento_; }
    bool Inicializada() const { return inicializada_; }
    // The selected model's command set.
    TZorvPosPrinterClass& ClasseModelo() { return *classe_; }
    // The tag processor with the driver's vocabulary.
    const TZorvTagProcessor& TagProcessor() const { return tags_; }

    // Logs the activation block and opens the port; throws the device's error.
    void Ativar();
    // Logs the deactivation block and closes the port.
    void Desativar();
    // Prints the buffer then the text: code page, tags, CR LF; throws "Não está Ativo" when closed without port
    // control.
    void Imprimir(const std::string& AString = "", bool PulaLinha = false, bool DecodificarTags = true,
                  bool CodificarPagina = true, int Copias = 1);
    // Prints pending lines, then sends the command.
    void ImprimirCmd(const std::string& comando);
    // Cut after the buffer; waits 500 ms.
    void CortarPapel(bool Parcial = false);
    // Pulses drawer 1; waits 500 ms.
    void AbrirGaveta();
    // Feeds NumLinhas lines (0: LinhasEntreCupons).
    void PularLinhas(int NumLinhas = 0);
    // Sends bytes, opening the port and prefixing the initialisation as needed.
    void EnviarStringDevice(std::string bytes);
    // Sends a query and reads its answer (BytesToRead bytes, or up to that character).
    std::string TxRx(const std::string& ACmd, std::uint8_t BytesToRead = 1, int ATimeOut = 500,
                     bool WaitForTerminator = false);
    // One log line to OnGravarLog or ArqLOG.
    void GravarLog(const std::string& ALogLine, bool Traduz = false, bool AdicionaTempo = false);
    // Whether a log line goes anywhere (spares building one that would not).
    bool registraLog() const;
    // Tag handlers of the vocabulary.
    std::string TraduzirTag(const std::string& tag);
    std::string TraduzirTagBloco(const std::string& tag, const std::string& conteudo);
    // The text in the printer's code page (accents removed for pcNone).
    std::string CodificarPaginaDeCodigo(const std::string& texto) const;
    // Name of a model value ("ppEscBematech").
    static std::string NomeModelo(TZorvPosPrinterModelo m);

private:
    void registrarTags();
    void esvaziarBuffer();
    void fonteNormal();
    std::string fonte(TZorvTipoFonte tipo, bool ligar);
    std::string alinhar(TZorvTipoAlinhamento a);
    std::string preencherBloco(const std::string& tag, const std::string& conteudo) const;
    static std::string prepararCodBarras(const std::string& tag, const std::string& conteudo);

    TZorvPosPrinterModelo modelo_ = TZorvPosPrinterModelo::ppTexto;
    std::unique_ptr<TZorvPosPrinterClass> classe_;
    TZorvTagProcessor tags_;
    TZorvFonteStatus fonteStatus_{TZorvTipoFonte::ftNormal};
    TZorvTipoAlinhamento alinhamento_ = TZorvTipoAlinhamento::alEsquerda;
    bool inicializada_ = false;
    bool textoUTF8_ = true;
};

}  // namespace zorv::printing
