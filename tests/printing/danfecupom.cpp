/*
 * Builds the sample invoice and the connected printing objects that receipt tests run on, and
 * reads the printed bytes back. The constructor fills the invoice first, then sets the printer to
 * a file and links both to the DANFCe printer; a test may change nota() before it prints and then
 * looks at saida(). Two free functions turn such bytes into a QR code payload or into readable
 * text, and neither needs the fixture object.
 */
#include "tests/printing/danfecupom.h"

#include <exception>

namespace zorv::printing::test {

using fiscal::TNFe;

// The values agree with one another and tests rely on that. 43.80 + 13.49 = 57.29, less the
// discount of 0.49 gives 56.80; 1.5 x 8.99 = 13.485 is stored as 13.49. The 44-digit key repeats
// state, month, CNPJ, model, series and number, so a change to those fields needs the key changed
// in both ID and chNFe.
void preencherNFCe(TNFe& n) {
    n.infNFe.ID = "NFe35170512345678000195650010000012341000012344";
    n.infNFe.Versao(3.10);
    n.Ide.cUF = 35;
    n.Ide.modelo = 65;
    n.Ide.serie = 1;
    n.Ide.nNF = 1234;
    n.Ide.dEmi = platform::EncodeDate(2017, 5, 10) + platform::EncodeTime(14, 30, 15);
    n.Ide.tpAmb = fiscal::taProducao;
    n.Ide.tpEmis = fiscal::teNormal;
    n.Ide.tpImp = fiscal::tiNFCe;

    n.Emit.CNPJCPF = "12345678000195";
    n.Emit.xNome = "Mercado Zorv Ltda";
    n.Emit.xFant = "Zorv Vendas";
    n.Emit.IE = "110042490114";
    n.Emit.IM = "4455";
    auto& e = n.Emit.EnderEmit;
    e.xLgr = "Rua das Flores";
    e.nro = "100";
    e.xCpl = "Loja 2";
    e.xBairro = "Centro";
    e.xMun = "São Paulo";
    e.UF = "SP";
    e.CEP = 1310100;
    e.fone = "1133334444";

    auto& arroz = n.Det.Add();
    arroz.Prod.nItem = 1;
    arroz.Prod.cProd = "7891";
    arroz.Prod.cEAN = "7891234567895";
    arroz.Prod.xProd = "Arroz Tipo 1 5kg";
    arroz.Prod.uCom = "UN";
    arroz.Prod.qCom = platform::Currency(2);
    arroz.Prod.vUnCom = 21.90;
    arroz.Prod.vProd = platform::Currency::parse("43.80");
    auto& feijao = n.Det.Add();
    feijao.Prod.nItem = 2;
    feijao.Prod.cProd = "552";
    feijao.Prod.xProd = "Feijão Carioca";
    feijao.Prod.uCom = "KG";
    feijao.Prod.qCom = platform::Currency::parse("1.5");
    feijao.Prod.vUnCom = 8.99;
    feijao.Prod.vProd = platform::Currency::parse("13.49");
    feijao.Prod.vDesc = platform::Currency::parse("0.49");

    auto& t = n.Total.ICMSTot;
    t.vProd = platform::Currency::parse("57.29");
    t.vDesc = platform::Currency::parse("0.49");
    t.vNF = platform::Currency::parse("56.80");
    t.vICMS = platform::Currency::parse("6.82");
    t.vTotTrib = platform::Currency::parse("12.34");

    auto& dinheiro = n.pag.Add();
    dinheiro.tPag = fiscal::fpDinheiro;
    dinheiro.vPag = platform::Currency(50);
    auto& cartao = n.pag.Add();
    cartao.tPag = fiscal::fpCartaoDebito;
    cartao.vPag = platform::Currency(10);

    n.Dest.CNPJCPF = "12345678909";
    n.Dest.xNome = "Maria da Silva";
    n.Dest.EnderDest.xLgr = "Av. Paulista";
    n.Dest.EnderDest.nro = "1000";
    n.Dest.EnderDest.xBairro = "Bela Vista";
    n.Dest.EnderDest.xMun = "São Paulo";
    n.Dest.EnderDest.UF = "SP";

    // The semicolon is printed as a line break.
    n.InfAdic.infCpl = "Obrigado pela preferência;Volte sempre";
    n.signature.DigestValue = "dGVzdGUgZGUgZGlnZXN0IGRvIHpvcnY=";
    n.procNFe.tpAmb = fiscal::taProducao;
    n.procNFe.chNFe = "35170512345678000195650010000012341000012344";
    n.procNFe.nProt = "135170000123456";
    n.procNFe.dhRecbto = platform::EncodeDate(2017, 5, 10) + platform::EncodeTime(14, 30, 20);
    n.procNFe.cStat = 100;
    n.procNFe.xMotivo = "Autorizado o uso da NF-e";
}

Cupom::Cupom(TZorvPosPrinterModelo modelo) {
    // The time zone settings outlive this object, so the old ones are copied before the mode
    // changes and the destructor puts them back for later tests.
    fusoAnterior_.Assign(fiscal::TimeZoneConf());
    fiscal::TimeZoneConf().SetModoDeteccao(fiscal::tzPCN);
    auto& conf = nfe.Configuracoes();
    conf.Arquivos().SetPathSchemas(zorv::test::SchemaDir().string());
    conf.Arquivos().SetIniServicos("/nao/existe.ini");
    conf.Geral().SetIdCSC("1");
    conf.Geral().SetCSC("CSC-DE-TESTE-123");
    preencherNFCe(nfe.NotasFiscais().Add().NFe);

    impressora.SetModelo(modelo);
    impressora.PaginaDeCodigo = TZorvPosPaginaCodigo::pcUTF8;
    impressora.SetPorta((dir / "cupom.txt").string());
    impressora.CortaPapel = true;

    danfe.SetZorvNFe(&nfe);
    danfe.SetPosPrinter(&impressora);
    danfe.SetTipoDANFE(fiscal::tiNFCe);
    danfe.Sistema = "PDV - Keldra";
    danfe.Site = "www.keldra.com.br";
    // Payments of 50 + 10 less the total of 56.80.
    danfe.vTroco = platform::Currency::parse("3.20");
}

Cupom::~Cupom() {
    // Unlinks the component while both objects are still alive.
    danfe.SetZorvNFe(nullptr);
    fiscal::TimeZoneConf().Assign(fusoAnterior_);
}

TNFe& Cupom::nota() { return nfe.NotasFiscais().Items(0).NFe; }

std::string Cupom::saida() const { return zorv::test::ReadFile(dir / "cupom.txt"); }

// Computed from the invoice as it is at the time of the call, so it has to be read after a test's
// changes. A foreign identification takes the place of the CNPJ or CPF when it is filled.
std::string Cupom::urlQRCode() {
    const TNFe& n = nota();
    return nfe.GetURLQRCode(n.Ide.cUF, n.Ide.tpAmb, n.infNFe.ID,
                            n.Dest.idEstrangeiro.empty() ? n.Dest.CNPJCPF : n.Dest.idEstrangeiro, n.Ide.dEmi,
                            n.Total.ICMSTot.vNF, n.Total.ICMSTot.vICMS, n.signature.DigestValue);
}

std::string conteudoQRCode(TZorvPosPrinterModelo modelo, const std::string& b) {
    // The unsigned cast keeps bytes above 127 positive in the length sums, and at() throws if the
    // header is cut short.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(b.at(i)); };
    if (modelo == TZorvPosPrinterModelo::ppEscBematech) {
        // GS k Q level width 0 1 nL nH data
        const std::size_t p = b.find("\x1D\x6B\x51");
        if (p == std::string::npos) return "";
        const std::size_t n = byte(p + 7) + 256 * byte(p + 8);
        return b.substr(p + 9, n);
    }
    // GS ( k pL pH 1 P 0 data: the store command of the symbol
    const std::string cabeca = "\x1D\x28\x6B";
    // Other QR commands begin with the same three bytes, so the search goes on until the function
    // bytes are 31 50 30.
    for (std::size_t p = b.find(cabeca); p != std::string::npos; p = b.find(cabeca, p + 1)) {
        if (b.compare(p + 5, 3, "\x31\x50\x30") != 0) continue;
        // The announced length includes those three function bytes: 06 00 means three bytes of
        // data.
        const std::size_t n = byte(p + 3) + 256 * byte(p + 4) - 3;
        return b.substr(p + 8, n);
    }
    return "";
}

std::string legivel(const std::string& b) {
    static const char* const nomes[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
                                          "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                          "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    std::string r;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c < 32) {
            r += std::string("[") + nomes[c] + "]";
            if (c == 10) r += '\n';
        } else if (c < 127) {
            r += static_cast<char>(c);
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < b.size() &&
                   (static_cast<unsigned char>(b[i + 1]) & 0xC0) == 0x80) {
            // Keeps a two-byte UTF-8 letter such as C3 A9 whole. A high byte that starts no such
            // pair is shown as its decimal value, so F9 becomes [249].
            r += b.substr(i, 2);
            ++i;
        } else {
            r += "[" + std::to_string(c) + "]";
        }
    }
    return r;
}

std::string mensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace zorv::printing::test
