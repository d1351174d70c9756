/*
 * Adapts the inherited command set to a printer family with its own codes. The constructor
 * replaces entries of the Cmd table, and the Comando methods build byte strings from the current
 * PosPrinter settings and return them without sending anything. Only LerStatus and LerInfo talk to
 * the printer, through PosPrinter.TxRx, and they decode the reply bit by bit.
 */
#include "printing/zorvescbematech.h"

#include <algorithm>

#include "printing/zorvposprinter.h"

namespace zorv::printing {

using detail::bytes;

// The base constructor runs first, so entries not assigned here keep its values. Clearing the
// inverted pair makes that style produce no bytes.
TZorvEscBematech::TZorvEscBematech(TZorvPosPrinter& posPrinter) : TZorvEscPosEpson(posPrinter) {
    ModeloStr = "EscBematech";
    // Three commands in one: the last two are the same bytes as DesligaCondensado and
    // DesligaItalico, so going back to the normal font also ends condensed and italic.
    Cmd.FonteNormal = bytes({0x1B, 0x21, 0x00, 0x1B, 0x48, 0x1B, 0x35});
    Cmd.FonteA = bytes({0x1B, 0x48});
    Cmd.FonteB = bytes({0x1B, 0x0F});
    Cmd.LigaNegrito = bytes({0x1B, 0x45});
    Cmd.DesligaNegrito = bytes({0x1B, 0x46});
    Cmd.LigaExpandido = bytes({0x1B, 0x57, 0x01});
    Cmd.DesligaExpandido = bytes({0x1B, 0x57, 0x00});
    Cmd.LigaInvertido.clear();
    Cmd.DesligaInvertido.clear();
    Cmd.LigaItalico = bytes({0x1B, 0x34});
    Cmd.DesligaItalico = bytes({0x1B, 0x35});
    Cmd.LigaCondensado = bytes({0x1B, 0x0F});
    Cmd.DesligaCondensado = bytes({0x1B, 0x48});
    Cmd.CorteTotal = bytes({0x1B, 0x77});
    Cmd.CorteParcial = bytes({0x1B, 0x6D});
    TagsNaoSuportadas = {"<msi>", "<code128c>"};
}

// The four Code 128 tags share one form, so the subset named by the tag is not passed on.
std::string TZorvEscBematech::ComandoCodBarras(const std::string& tag, const std::string& codigo) {
    if (tag == "<code128a>" || tag == "<code128b>" || tag == "<code128c>" || tag == "<code128>")
        return codBarrasEpson("<code128>", codigo, false);
    return codBarrasEpson(tag, codigo, true);
}

// The length must be that of the exact bytes appended after it. The module width is doubled: 4 is
// sent as 8.
std::string TZorvEscBematech::ComandoQrCode(const std::string& codigo) {
    const TZorvConfigQRCode& q = PosPrinter.ConfigQRCode;
    return bytes({0x1D, 0x6B, 0x51, q.ErrorLevel(), q.LarguraModulo() * 2, 0x00, 0x01}) +
           detail::doisBytesLE(codigo.size()) + codigo;
}

std::string TZorvEscBematech::ComandoPaginaCodigo(TZorvPosPaginaCodigo pagina) {
    int n;
    switch (pagina) {
        case TZorvPosPaginaCodigo::pc437:
            n = 3;
            break;
        case TZorvPosPaginaCodigo::pc850:
            n = 2;
            break;
        case TZorvPosPaginaCodigo::pc860:
            n = 4;
            break;
        case TZorvPosPaginaCodigo::pcUTF8:
            n = 8;
            break;
        default:
            // A page without a number here gives no command, so the printer keeps the page it has.
            return "";
    }
    return bytes({0x1B, 0x74, n});
}

std::string TZorvEscBematech::ComandoLogo() {
    const TZorvConfigLogo& l = PosPrinter.ConfigLogo;
    int n = detail::numeroDeDoisCaracteres(l.KeyCode1, l.KeyCode2, 1);
    // One bit per direction: factors 1 and 3 give 2, factors 2 and 2 give 3. Above 1 the size of
    // the factor makes no difference.
    int m = (l.FatorX > 1 ? 1 : 0) + (l.FatorY > 1 ? 2 : 0);
    return bytes({0x1C, 0x70, n, m});
}

std::string TZorvEscBematech::ComandoGaveta(int gaveta) {
    const TZorvConfigGaveta& g = PosPrinter.ConfigGaveta;
    // The command has room for one time only, so the longer is used: 50 and 200 give 200.
    int t = std::max(g.TempoON, g.TempoOFF);
    return bytes({0x1B, gaveta <= 1 ? 0x76 : 0x80, t});
}

std::string TZorvEscBematech::ComandoInicializa() {
    return bytes({0x1D, 0xF9, 0x20, 0x00}) + TZorvEscPosEpson::ComandoInicializa();
}

// Only adds to status. An empty or short reply makes b.at throw, which ends in stErro; what was
// added before that stays.
void TZorvEscBematech::LerStatus(TZorvPosPrinterStatus& status) {
    using S = TZorvPosTipoStatus;
    auto bit = [](const std::string& b, std::size_t i, int n) {
        return (static_cast<unsigned char>(b.at(i)) >> n) & 1;
    };
    try {
        std::string b = PosPrinter.TxRx(bytes({0x1D, 0xF8, 0x31}), 5, 500, false);
        if (bit(b, 0, 2)) status.incluir(S::stAvancoPapel);
        if (bit(b, 0, 3)) status.incluir(S::stOffLine);
        if (bit(b, 0, 4)) status.incluir(S::stAvancoPapel);
        if (bit(b, 1, 1)) status.incluir(S::stPoucoPapel);
        if (bit(b, 1, 2)) status.incluir(S::stSemPapel);
        // Bits 4 and 7 of this byte count when clear: 0x90 reports nothing, while 0x00 reports
        // both an open drawer and an open cover.
        if (!bit(b, 1, 4)) status.incluir(S::stGavetaAberta);
        if (bit(b, 1, 5)) status.incluir(S::stSemPapel);
        if (bit(b, 1, 6)) status.incluir(S::stErro);
        if (!bit(b, 1, 7)) status.incluir(S::stTampaAberta);
    } catch (const std::exception&) {
        status.incluir(S::stErro);
    }
}

// Unlike LerStatus, nothing is caught here, so a failed exchange or a reply under three bytes
// reaches the caller as an exception.
std::string TZorvEscBematech::LerInfo() {
    std::string r;
    r += "Modelo=" + PosPrinter.TxRx(bytes({0x1D, 0xF9, 0x27, 0x00}), 10, 500, false) + "\r\n";
    r += "Serial=" + PosPrinter.TxRx(bytes({0x1D, 0xF9, 0x27, 0x01}), 0, 500, false) + "\r\n";
    r += "Firmware=" + PosPrinter.TxRx(bytes({0x1D, 0xF9, 0x27, 0x03}), 3, 500, false) + "\r\n";
    std::string b = PosPrinter.TxRx(bytes({0x1D, 0xF8, 0x31}), 5, 500, false);
    // The bit is inverted: a third byte of 0x04 gives "0", and 0x00 gives "1".
    r += std::string("Guilhotina=") + ((static_cast<unsigned char>(b.at(2)) >> 2) & 1 ? "0" : "1") + "\r\n";
    return r;
}

}  // namespace zorv::printing
