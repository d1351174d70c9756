/*
 * Gives the plain-text model's answers to the command builders, plus small helpers for turning
 * numbers into command bytes. Several builders return an empty string, while barcode and block
 * requests return their text unchanged, so a model class overrides just what its printer supports.
 * The initialisation and font commands are put together from other virtual builders, the Cmd table
 * and the owning printer's settings, read at the time of the call.
 */
#include "printing/zorvposprinterclass.h"

#include <cctype>

#include "printing/zorvposprinter.h"

namespace zorv::printing {

namespace detail {

std::string bytes(std::initializer_list<int> valores) {
    std::string r;
    for (int v : valores) r += static_cast<char>(static_cast<unsigned char>(v));
    return r;
}

// 300 is 0x012C and gives the bytes 2C 01; bits above the sixteenth are dropped, so 65536 gives 00
// 00.
std::string doisBytesLE(std::size_t valor) {
    return bytes({static_cast<int>(valor & 0xFF), static_cast<int>((valor >> 8) & 0xFF)});
}

int numeroDeDoisCaracteres(std::uint8_t c1, std::uint8_t c2, int padrao) {
    // One non-digit is enough to give padrao; '4' and '8' give 48.
    if (!std::isdigit(c1) || !std::isdigit(c2)) return padrao;
    return (c1 - '0') * 10 + (c2 - '0');
}

}  // namespace detail

TZorvPosPrinterClass::TZorvPosPrinterClass(TZorvPosPrinter& posPrinter) : PosPrinter(posPrinter) {}

std::string TZorvPosPrinterClass::TraduzirTagBloco(const std::string&, const std::string& conteudo) { return conteudo; }

std::string TZorvPosPrinterClass::ComandoCodBarras(const std::string&, const std::string& codigo) { return codigo; }

std::string TZorvPosPrinterClass::ComandoQrCode(const std::string&) { return ""; }

std::string TZorvPosPrinterClass::ComandoEspacoEntreLinhas(std::uint8_t) { return ""; }

std::string TZorvPosPrinterClass::ComandoPaginaCodigo(TZorvPosPaginaCodigo) { return ""; }

std::string TZorvPosPrinterClass::ComandoLogo() { return ""; }

std::string TZorvPosPrinterClass::ComandoGaveta(int) { return ""; }

// Both builders are virtual, so a model that overrides either one gets its bytes here without
// overriding this method.
std::string TZorvPosPrinterClass::ComandoInicializa() {
    return ComandoEspacoEntreLinhas(PosPrinter.EspacoEntreLinhas) + ComandoPaginaCodigo(PosPrinter.PaginaDeCodigo);
}

// Zero or a negative count gives an empty string.
std::string TZorvPosPrinterClass::ComandoPuloLinhas(int linhas) {
    std::string r;
    for (int i = 0; i < linhas; ++i) r += " \n";
    return r;
}

std::string TZorvPosPrinterClass::ComandoFonte(TZorvTipoFonte tipo, bool ligar) {
    switch (tipo) {
        case TZorvTipoFonte::ftCondensado:
            return ligar ? Cmd.LigaCondensado : Cmd.DesligaCondensado;
        case TZorvTipoFonte::ftExpandido:
            return ligar ? Cmd.LigaExpandido : Cmd.DesligaExpandido;
        case TZorvTipoFonte::ftNegrito:
            return ligar ? Cmd.LigaNegrito : Cmd.DesligaNegrito;
        case TZorvTipoFonte::ftSublinhado:
            return ligar ? Cmd.LigaSublinhado : Cmd.DesligaSublinhado;
        case TZorvTipoFonte::ftInvertido:
            return ligar ? Cmd.LigaInvertido : Cmd.DesligaInvertido;
        case TZorvTipoFonte::ftItalico:
            return ligar ? Cmd.LigaItalico : Cmd.DesligaItalico;
        // Font B has no off command of its own: switching it off selects font A.
        case TZorvTipoFonte::ftFonteB:
            return ligar ? Cmd.FonteB : Cmd.FonteA;
        default:
            return "";
    }
}

void TZorvPosPrinterClass::LerStatus(TZorvPosPrinterStatus&) {}

std::string TZorvPosPrinterClass::LerInfo() { return ""; }

}  // namespace zorv::printing
