/*
 * Changes the inherited command set only where this printer family differs: italics, barcodes, QR
 * alignment, logo and font styles. Most of the work is in ComandoFonte, which rebuilds the whole
 * style byte from the printer's current font status.
 */
#include "printing/zorvescdiebold.h"

#include <algorithm>

#include "printing/zorvposprinter.h"

namespace zorv::printing {

using detail::bytes;

TZorvEscDiebold::TZorvEscDiebold(TZorvPosPrinter& posPrinter) : TZorvEscPosEpson(posPrinter) {
    ModeloStr = "EscDiebold";
    Cmd.DesligaExpandido = bytes({0x1B, 0x21, 0x00});
    Cmd.LigaItalico = bytes({0x1B, 0x34});
    Cmd.DesligaItalico = bytes({0x1B, 0x35});
    TagsNaoSuportadas = {"<msi>", "<code128c>"};
}

std::string TZorvEscDiebold::ComandoCodBarras(const std::string& tag, const std::string& codigo) {
    // All Code 128 tags are sent in the same form, whatever subset they name.
    if (tag == "<code128a>" || tag == "<code128b>" || tag == "<code128c>" || tag == "<code128>")
        return codBarrasEpson("<code128>", codigo, false);
    return codBarrasEpson(tag, codigo, true);
}

std::string TZorvEscDiebold::ComandoQrCode(const std::string& codigo) {
    // Only left is told apart; any other alignment sends '1'.
    char alinhamento = PosPrinter.Alinhamento() == TZorvTipoAlinhamento::alEsquerda ? '0' : '1';
    return bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x42, alinhamento}) + qrCodeCorpoEpson(codigo);
}

std::string TZorvEscDiebold::ComandoLogo() {
    const TZorvConfigLogo& l = PosPrinter.ConfigLogo;
    // The logo number is capped at 9, so 12 becomes 9.
    int n = std::min(detail::numeroDeDoisCaracteres(l.KeyCode1, l.KeyCode2, 0), 9);
    return bytes({0x1D, 0x30, 0x39, n});
}

std::string TZorvEscDiebold::ComandoFonte(TZorvTipoFonte tipo, bool ligar) {
    using F = TZorvTipoFonte;
    if (tipo != F::ftCondensado && tipo != F::ftExpandido && tipo != F::ftNegrito && tipo != F::ftSublinhado)
        return TZorvEscPosEpson::ComandoFonte(tipo, ligar);
    // One byte sets four styles together, so the current ones must be merged in or they would be
    // lost: bold on and expanded added gives 8 + 32 = 40; bold then removed gives 32.
    TZorvFonteStatus f = PosPrinter.FonteStatus();
    if (ligar)
        f.incluir(tipo);
    else
        f.excluir(tipo);
    int n = (f.contem(F::ftCondensado) ? 1 : 0) + (f.contem(F::ftNegrito) ? 8 : 0) +
            (f.contem(F::ftExpandido) ? 32 : 0) + (f.contem(F::ftSublinhado) ? 128 : 0);
    std::string r = bytes({0x1B, 0x21, n});
    // Inverted and italic have no bit in n, so their own commands follow when active.
    if (f.contem(F::ftInvertido)) r += Cmd.LigaInvertido;
    if (f.contem(F::ftItalico)) r += Cmd.LigaItalico;
    return r;
}

std::string TZorvEscDiebold::LerInfo() { return "Fabricante=Diebold\r\n"; }

}  // namespace zorv::printing
