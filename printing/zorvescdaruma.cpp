/*
 * Supplies the command table, barcode, QR code, logo and drawer commands of a printer family that
 * builds directly on the common printer class. The Comando methods only return bytes, limiting the
 * configured sizes to the ranges they accept, with zero standing for a default. LerStatus and
 * LerInfo query the printer through PosPrinter.TxRx and turn the replies into status flags or
 * "Key=value" lines.
 */
#include "printing/zorvescdaruma.h"

#include <algorithm>

#include "printing/zorvposprinter.h"

namespace zorv::printing {

using detail::bytes;

// Some entries share their bytes: FonteB and LigaCondensado are the same command, and so are the
// full and the partial cut. Changing one of a pair means looking at the other.
TZorvEscDaruma::TZorvEscDaruma(TZorvPosPrinter& posPrinter) : TZorvPosPrinterClass(posPrinter) {
    ModeloStr = "EscDaruma";
    Cmd.Zera = bytes({0x1B, 0x40});
    Cmd.EspacoEntreLinhasPadrao = bytes({0x1B, 0x32});
    Cmd.EspacoEntreLinhas = bytes({0x1B, 0x33});
    Cmd.FonteNormal = bytes({0x1B, 0x21, 0x00});
    Cmd.FonteA = bytes({0x14});
    Cmd.FonteB = bytes({0x0F});
    Cmd.LigaNegrito = bytes({0x1B, 0x45});
    Cmd.DesligaNegrito = bytes({0x1B, 0x46});
    Cmd.LigaExpandido = bytes({0x1B, 0x57, 0x01});
    Cmd.DesligaExpandido = bytes({0x1B, 0x57, 0x00});
    Cmd.LigaSublinhado = bytes({0x1B, 0x2D, 0x01});
    Cmd.DesligaSublinhado = bytes({0x1B, 0x2D, 0x00});
    Cmd.LigaItalico = bytes({0x1B, 0x34, 0x01});
    Cmd.DesligaItalico = bytes({0x1B, 0x34, 0x00});
    Cmd.LigaCondensado = bytes({0x0F});
    Cmd.DesligaCondensado = bytes({0x12});
    Cmd.AlinhadoEsquerda = bytes({0x1B, 0x6A, 0x00});
    Cmd.AlinhadoCentro = bytes({0x1B, 0x6A, 0x01});
    Cmd.AlinhadoDireita = bytes({0x1B, 0x6A, 0x02});
    Cmd.CorteTotal = bytes({0x1B, 0x6D});
    Cmd.CorteParcial = bytes({0x1B, 0x6D});
    Cmd.Beep = bytes({0x07});
    RazaoColunaFonte.Condensada = 0.8421;
    TagsNaoSuportadas = {"<code128c>"};
}

// Maps the tag to the type number m. An unknown tag returns codigo unchanged, without any barcode
// command around it.
std::string TZorvEscDaruma::ComandoCodBarras(const std::string& tag, const std::string& codigo) {
    int m;
    if (tag == "<ean13>")
        m = 1;
    else if (tag == "<ean8>")
        m = 2;
    else if (tag == "<std>")
        m = 3;
    else if (tag == "<inter>")
        m = 4;
    else if (tag == "<code128>" || tag == "<code128a>" || tag == "<code128b>" || tag == "<code128c>")
        m = 5;
    else if (tag == "<code39>")
        m = 6;
    else if (tag == "<code93>")
        m = 7;
    else if (tag == "<upca>")
        m = 8;
    else if (tag == "<codabar>")
        m = 9;
    else if (tag == "<msi>")
        m = 10;
    else if (tag == "<code11>")
        m = 11;
    else
        return codigo;
    const TZorvECFConfigBarras& cfg = PosPrinter.ConfigBarras;
    // Zero picks the default; other values are clamped, so width 1 becomes 2 and 8 becomes 5,
    // while height 30 becomes 50 and 300 becomes 200.
    int largura = cfg.LarguraLinha == 0 ? 2 : std::clamp(cfg.LarguraLinha, 2, 5);
    int altura = cfg.Altura == 0 ? 50 : std::clamp(cfg.Altura, 50, 200);
    // No length is sent: the final zero byte marks the end of the data, so codigo must not contain
    // one.
    return bytes({0x1B, 0x62, m, largura, altura, cfg.MostrarCodigo ? 1 : 0}) + codigo + bytes({0x00});
}

std::string TZorvEscDaruma::ComandoQrCode(const std::string& codigo) {
    const TZorvConfigQRCode& q = PosPrinter.ConfigQRCode;
    // Zero means 5; otherwise the width is held to 3..7, so 2 becomes 3 and 10 becomes 7.
    int largura = q.LarguraModulo() == 0 ? 5 : std::clamp(q.LarguraModulo(), 3, 7);
    static const int kNivel[] = {0x00, 'M', 'Q', 'H'};
    // The length also counts the width and level bytes that precede the data: 100 characters are
    // announced as 102. ErrorLevel() must be 0 to 3, as it indexes kNivel.
    return bytes({0x1B, 0x81}) + detail::doisBytesLE(codigo.size() + 2) + bytes({largura, kNivel[q.ErrorLevel()]}) +
           codigo;
}

std::string TZorvEscDaruma::ComandoEspacoEntreLinhas(std::uint8_t espaco) {
    // Zero selects the default spacing, a command with no size byte. A value of 30 appends 0x1E to
    // the other command.
    if (espaco == 0) return Cmd.EspacoEntreLinhasPadrao;
    return Cmd.EspacoEntreLinhas + static_cast<char>(espaco);
}

std::string TZorvEscDaruma::ComandoLogo() { return bytes({0x16, 0x08, 0x16, 0x09}); }

// The drawer number is ignored: the same command goes out for each one.
std::string TZorvEscDaruma::ComandoGaveta(int) { return bytes({0x1B, 0x70}); }

// Asks two questions, each answered by one byte. An empty reply makes at(0) throw and adds stErro;
// if only the second fails, the flags from the first remain.
void TZorvEscDaruma::LerStatus(TZorvPosPrinterStatus& status) {
    using S = TZorvPosTipoStatus;
    try {
        unsigned char b = static_cast<unsigned char>(PosPrinter.TxRx(bytes({0x05}), 1, 500, false).at(0));
        if (b & 0x01) status.incluir(S::stAvancoPapel);
        if (b & 0x08) status.incluir(S::stErro);
        // Bit 0x10 is inverted in both replies: clear, it means off-line here and an open cover in
        // the second.
        if (!(b & 0x10)) status.incluir(S::stOffLine);
        if (b & 0x20) status.incluir(S::stSemPapel);
        if (b & 0x80) status.incluir(S::stTampaAberta);
        b = static_cast<unsigned char>(PosPrinter.TxRx(bytes({0x1D, 0x05}), 1, 500, false).at(0));
        if (b & 0x01) status.incluir(S::stPoucoPapel);
        if (b & 0x02) status.incluir(S::stSemPapel);
        if (b & 0x08) status.incluir(S::stOffLine);
        if (!(b & 0x10)) status.incluir(S::stTampaAberta);
        if (b & 0x40) status.incluir(S::stErro);
        if (b & 0x80) status.incluir(S::stGavetaAberta);
    } catch (const std::exception&) {
        status.incluir(S::stErro);
    }
}

std::string TZorvEscDaruma::LerInfo() {
    std::string r = "Fabricante=Daruma\r\n";
    // Removes a final carriage return and then the first character: ":1.23\r" becomes "1.23". The
    // empty test comes after the first removal, so a lone "\r" gives an empty text instead of
    // making substr throw.
    auto semPrimeiro = [](std::string v) {
        if (!v.empty() && v.back() == '\r') v.pop_back();
        return v.empty() ? v : v.substr(1);
    };
    r += "Firmware=" + semPrimeiro(PosPrinter.TxRx(bytes({0x1B, 0xC7}), 13, 500, true)) + "\r\n";
    r += "Modelo=" + semPrimeiro(PosPrinter.TxRx(bytes({0x1B, 0xC3}), 13, 500, true)) + "\r\n";
    std::string b = PosPrinter.TxRx(bytes({0x1B, 0xE5}), 13, 500, true);
    // Positions count from 1 on the raw reply, first character included; one past the end gives an
    // empty text.
    auto car = [&](std::size_t i) { return i <= b.size() ? std::string(1, b[i - 1]) : std::string(); };
    r += "Guilhotina=" + car(9) + "\r\n";
    // "1" means 52 columns and "0" means 48; anything else, a missing character included, falls
    // back to 34.
    r += std::string("Colunas=") + (car(12) == "1" ? "52" : car(12) == "0" ? "48" : "34") + "\r\n";
    r += "CodPage=" + car(40) + "\r\n";
    return r;
}

}  // namespace zorv::printing
