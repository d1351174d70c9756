/*
 * Builds ESC/POS byte strings for the printer object that owns it. The constructor fills the Cmd
 * table with the fixed sequences, and the methods assemble those that depend on an argument or on
 * the configuration held in PosPrinter. That configuration is read at each call, so a setting
 * changed earlier in a job applies to the commands after it. The Comando methods only return bytes
 * for the owner to send, while LerStatus and LerInfo talk to the device at once through TxRx.
 */
#include "printing/zorvescposepson.h"

#include <algorithm>

#include "printing/zorvposprinter.h"

namespace zorv::printing {

using detail::bytes;

TZorvEscPosEpson::TZorvEscPosEpson(TZorvPosPrinter& posPrinter) : TZorvPosPrinterClass(posPrinter) {
    ModeloStr = "EscPosEpson";
    Cmd.Zera = bytes({0x1B, 0x40});
    Cmd.EspacoEntreLinhasPadrao = bytes({0x1B, 0x32});
    // Only the prefix of the command: ComandoEspacoEntreLinhas appends the spacing byte.
    Cmd.EspacoEntreLinhas = bytes({0x1B, 0x33});
    Cmd.FonteNormal = bytes({0x1B, 0x21, 0x00});
    Cmd.FonteA = bytes({0x1B, 0x4D, 0x00});
    Cmd.FonteB = bytes({0x1B, 0x4D, 0x01});
    Cmd.LigaNegrito = bytes({0x1B, 0x45, 0x01});
    Cmd.DesligaNegrito = bytes({0x1B, 0x45, 0x00});
    // GS ! keeps the width in the high four bits and the height in the low four, so 0x10 doubles
    // the width alone.
    Cmd.LigaExpandido = bytes({0x1D, 0x21, 0x10});
    Cmd.DesligaExpandido = bytes({0x1D, 0x21, 0x00});
    Cmd.LigaSublinhado = bytes({0x1B, 0x2D, 0x01});
    Cmd.DesligaSublinhado = bytes({0x1B, 0x2D, 0x00});
    Cmd.LigaInvertido = bytes({0x1D, 0x42, 0x01});
    Cmd.DesligaInvertido = bytes({0x1D, 0x42, 0x00});
    // The same bytes as FonteB, so ending condensed text also selects font A.
    Cmd.LigaCondensado = bytes({0x1B, 0x4D, 0x01});
    Cmd.DesligaCondensado = bytes({0x1B, 0x4D, 0x00});
    Cmd.AlinhadoEsquerda = bytes({0x1B, 0x61, 0x00});
    Cmd.AlinhadoCentro = bytes({0x1B, 0x61, 0x01});
    Cmd.AlinhadoDireita = bytes({0x1B, 0x61, 0x02});
    Cmd.CorteTotal = bytes({0x1D, 0x56, 0x00});
    Cmd.CorteParcial = bytes({0x1D, 0x56, 0x01});
    Cmd.Beep = bytes({0x1B, 0x28, 0x41, 0x04, 0x00, 0x30, 0x37, 0x03, 0x0A});
    TagsNaoSuportadas = {"<msi>"};
}

// Turns the tag into a GS k type of the form that carries a length byte. A tag it doesn't know
// returns the code unchanged, as plain text.
std::string TZorvEscPosEpson::codBarrasEpson(const std::string& tag, const std::string& codigo, bool comPrefixo) {
    int m = 0;
    std::string prefixo;
    std::string dados = codigo;
    if (tag == "<upca>")
        m = 0x41;
    else if (tag == "<upce>")
        m = 0x42;
    else if (tag == "<ean13>")
        m = 0x43;
    else if (tag == "<ean8>")
        m = 0x44;
    else if (tag == "<code39>")
        m = 0x45;
    else if (tag == "<inter>")
        m = 0x46;
    else if (tag == "<codabar>")
        m = 0x47;
    else if (tag == "<code93>")
        m = 0x48;
    else if (tag == "<code128>" || tag == "<code128b>")
        m = 0x49, prefixo = "{B";
    else if (tag == "<code128a>")
        m = 0x49, prefixo = "{A";
    else if (tag == "<code128c>") {
        m = 0x49, prefixo = "{C";
        std::string digitos;
        for (char c : codigo)
            if (c >= '0' && c <= '9') digitos += c;
        // Subset C packs two digits in a byte, so an odd count gains a leading zero: "12345"
        // becomes "012345" and then the bytes 1, 23 and 45.
        if (digitos.size() % 2) digitos.insert(digitos.begin(), '0');
        dados.clear();
        for (std::size_t i = 0; i < digitos.size(); i += 2)
            dados += static_cast<char>((digitos[i] - '0') * 10 + (digitos[i + 1] - '0'));
    } else if (tag == "<msi>")
        m = 0x52;
    else
        return codigo;

    // Data that starts with '{' already names its subset and keeps it. Packed pairs stop at 99, so
    // they can't be taken for '{', which is 123.
    if (m == 0x49 && comPrefixo && (dados.empty() || dados.front() != '{')) dados = prefixo + dados;
    if (dados.size() > 255) dados.resize(255);  // the length is one byte
    const TZorvECFConfigBarras& cfg = PosPrinter.ConfigBarras;
    // Zero selects the default, here and for the height. Other values are clamped: a width of 5
    // becomes 4 and a height of 300 becomes 255, the most one byte holds.
    int largura = cfg.LarguraLinha == 0 ? 2 : std::clamp(cfg.LarguraLinha, 1, 4);
    int altura = cfg.Altura == 0 ? 50 : std::clamp(cfg.Altura, 1, 255);
    int posicao = cfg.MostrarCodigo ? 2 : 0;
    return bytes({0x1D, 0x77, largura, 0x1D, 0x68, altura, 0x1D, 0x48, posicao, 0x1D, 0x6B, m,
                  static_cast<int>(dados.size())}) +
           dados;
}

std::string TZorvEscPosEpson::ComandoCodBarras(const std::string& tag, const std::string& codigo) {
    return codBarrasEpson(tag, codigo, true);
}

std::string TZorvEscPosEpson::qrCodeCorpoEpson(const std::string& codigo) {
    const TZorvConfigQRCode& q = PosPrinter.ConfigQRCode;
    return bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, q.LarguraModulo()}) +
           bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, '0' + q.ErrorLevel()}) + bytes({0x1D, 0x28, 0x6B}) +
           detail::doisBytesLE(codigo.size() + 3) + bytes({0x31, 0x50, 0x30}) + codigo +
           bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30});
}

std::string TZorvEscPosEpson::ComandoQrCode(const std::string& codigo) {
    return bytes({0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, '0' + PosPrinter.ConfigQRCode.Tipo(), 0x00}) +
           qrCodeCorpoEpson(codigo);
}

std::string TZorvEscPosEpson::ComandoEspacoEntreLinhas(std::uint8_t espaco) {
    // Zero means the printer's default spacing, not a spacing of zero dots.
    if (espaco == 0) return Cmd.EspacoEntreLinhasPadrao;
    return Cmd.EspacoEntreLinhas + static_cast<char>(espaco);
}

std::string TZorvEscPosEpson::ComandoPaginaCodigo(TZorvPosPaginaCodigo pagina) {
    int n;
    switch (pagina) {
        case TZorvPosPaginaCodigo::pc437:
            n = 0;
            break;
        case TZorvPosPaginaCodigo::pc850:
            n = 2;
            break;
        case TZorvPosPaginaCodigo::pc852:
            n = 18;
            break;
        case TZorvPosPaginaCodigo::pc860:
            n = 3;
            break;
        case TZorvPosPaginaCodigo::pc1252:
            n = 16;
            break;
        default:
            // Pages without a table number here, such as pcUTF8, give no command, so the printer
            // keeps its current table.
            return "";
    }
    return bytes({0x1B, 0x74, n});
}

std::string TZorvEscPosEpson::ComandoLogo() {
    const TZorvConfigLogo& l = PosPrinter.ConfigLogo;
    return bytes({0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, l.KeyCode1, l.KeyCode2, l.FatorX, l.FatorY});
}

std::string TZorvEscPosEpson::ComandoGaveta(int gaveta) {
    const TZorvConfigGaveta& g = PosPrinter.ConfigGaveta;
    // Drawer numbers up to 1 drive the first connector pin and higher ones the second.
    return bytes({0x1B, 0x70, gaveta <= 1 ? 0 : 1, g.TempoON, g.TempoOFF});
}

void TZorvEscPosEpson::LerStatus(TZorvPosPrinterStatus& status) {
    // Other ports leave status as it came, so the caller sees no flag and no error.
    if (!PosPrinter.Device.IsSerialPort() && !PosPrinter.Device.IsTCPPort()) return;
    using S = TZorvPosTipoStatus;
    auto bit = [](char b, int n) { return (static_cast<unsigned char>(b) >> n) & 1; };
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        try {
            // Opening the port is part of the attempt, so a failure here is retried like a missing
            // reply.
            PosPrinter.SetAtivo(true);
            std::string b = PosPrinter.TxRx(bytes({0x10, 0x04, 0x01}), 1, 500, false);
            // The drawer bit works the other way round from the rest: clear adds the flag.
            if (!bit(b.at(0), 2)) status.incluir(S::stGavetaAberta);
            if (bit(b.at(0), 3)) status.incluir(S::stOffLine);
            if (bit(b.at(0), 5)) status.incluir(S::stErro);
            if (bit(b.at(0), 6)) status.incluir(S::stAvancoPapel);
            b = PosPrinter.TxRx(bytes({0x10, 0x04, 0x02}), 1, 500, false);
            if (bit(b.at(0), 2)) status.incluir(S::stTampaAberta);
            if (bit(b.at(0), 3)) status.incluir(S::stAvancoPapel);
            if (bit(b.at(0), 5)) status.incluir(S::stSemPapel);
            if (bit(b.at(0), 6)) status.incluir(S::stErro);
            b = PosPrinter.TxRx(bytes({0x10, 0x04, 0x04}), 1, 500, false);
            // Each paper sensor reports through two bits and both must be set: 0x0C for low paper,
            // 0x60 for none.
            if (bit(b.at(0), 2) && bit(b.at(0), 3)) status.incluir(S::stPoucoPapel);
            if (bit(b.at(0), 5) && bit(b.at(0), 6)) status.incluir(S::stSemPapel);
            return;
        } catch (const std::exception&) {
            status.incluir(S::stErro);
        }
    }
}

std::string TZorvEscPosEpson::LerInfo() {
    std::string r;
    auto ler = [&](const char* nome, int funcao) {
        // With the terminator option on, the 0 is the end character, not a count: TxRx reads up to
        // a NUL.
        std::string v = PosPrinter.TxRx(bytes({0x1D, 0x49, funcao}), 0, 500, true);
        if (!v.empty() && v.back() == '\0') v.pop_back();
        // The first character is a header and is dropped: "_ABC" gives "ABC". The empty test is
        // needed because substr(1) throws on an empty string.
        r += std::string(nome) + "=" + (v.empty() ? v : v.substr(1)) + "\r\n";
    };
    ler("Fabricante", 0x42);
    ler("Firmware", 0x41);
    ler("Modelo", 0x43);
    ler("Serial", 0x44);
    std::string b = PosPrinter.TxRx(bytes({0x1D, 0x49, 0x32}), 1, 500, false);
    // Bit 1 tells whether a cutter is fitted. An empty reply throws from at(0) and, unlike in
    // LerStatus, reaches the caller.
    r += std::string("Guilhotina=") + ((static_cast<unsigned char>(b.at(0)) >> 1) & 1 ? "1" : "0") + "\r\n";
    return r;
}

}  // namespace zorv::printing
