#pragma once
// Command set of a receipt-printer model; this base is the plain-text model.
#include <string>
#include <vector>

#include "printing/posprintertipos.h"

namespace zorv::printing {

class TZorvPosPrinter;

// The model's fixed command strings.
struct TZorvPosComandos {
    std::string Beep, AlinhadoCentro, AlinhadoDireita, AlinhadoEsquerda, CorteParcial, DesligaInvertido,
        EspacoEntreLinhasPadrao, LigaInvertido, FonteNormal, LigaCondensado, CorteTotal, EspacoEntreLinhas,
        LigaExpandido, DesligaCondensado, DesligaExpandido, DesligaItalico, DesligaNegrito, DesligaSublinhado, FonteA,
        FonteB, LigaItalico, LigaNegrito, LigaSublinhado, Zera;
};

// Column ratios of the condensed and expanded fonts against the normal one.
struct TZorvPosRazaoColunaFonte {
    double Condensada = 0.75;
    double Expandida = 2.0;
};

// Plain-text model: no commands, barcodes as text. Descendants override the builders.
class TZorvPosPrinterClass {
public:
    explicit TZorvPosPrinterClass(TZorvPosPrinter& posPrinter);
    virtual ~TZorvPosPrinterClass() = default;
    TZorvPosPrinterClass(const TZorvPosPrinterClass&) = delete;
    TZorvPosPrinterClass& operator=(const TZorvPosPrinterClass&) = delete;

    TZorvPosComandos Cmd;
    TZorvPosRazaoColunaFonte RazaoColunaFonte;
    std::vector<std::string> TagsNaoSuportadas;
    std::string ModeloStr = "Texto";
    TZorvPosPrinter& PosPrinter;

    // The model's own meaning of a block; the content unchanged when it has none.
    virtual std::string TraduzirTagBloco(const std::string& tag, const std::string& conteudo);
    // Barcode of the prepared code; the code itself when the model cannot draw it.
    virtual std::string ComandoCodBarras(const std::string& tag, const std::string& codigo);
    // QR code drawn by the printer from ConfigQRCode.
    virtual std::string ComandoQrCode(const std::string& codigo);
    // Line spacing; 0 = the printer's default.
    virtual std::string ComandoEspacoEntreLinhas(std::uint8_t espaco);
    // Selects the printer's code page.
    virtual std::string ComandoPaginaCodigo(TZorvPosPaginaCodigo pagina);
    // Prints the logo stored in the printer.
    virtual std::string ComandoLogo();
    // Pulses the cash drawer (1 or 2).
    virtual std::string ComandoGaveta(int gaveta = 1);
    // Initialisation: line spacing then code page.
    virtual std::string ComandoInicializa();
    // linhas times a blank and a line feed.
    virtual std::string ComandoPuloLinhas(int linhas);
    // Switches one font kind on or off.
    virtual std::string ComandoFonte(TZorvTipoFonte tipo, bool ligar);
    // Adds the flags the printer reports; never removes any.
    virtual void LerStatus(TZorvPosPrinterStatus& status);
    // Identification lines "Name=value\r\n".
    virtual std::string LerInfo();
};

namespace detail {
// Bytes from their values.
std::string bytes(std::initializer_list<int> valores);
// Two bytes, low first.
std::string doisBytesLE(std::size_t valor);
// The two characters read as a decimal number, or padrao.
int numeroDeDoisCaracteres(std::uint8_t c1, std::uint8_t c2, int padrao);
}  // namespace detail

}  // namespace zorv::printing
