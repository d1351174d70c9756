/*
 * Prints whole receipts and cancellation events through the DANFCe printer and checks the bytes
 * that reach a file or a TCP port. A typical test builds a Cupom, alters its invoice or settings,
 * prints, then searches the output for text or compares it with a stored capture. Changes must
 * come before the print call, since the output is written during it. Two parameterised suites
 * repeat the common checks for two printer models, and the single tests cover failures, copies,
 * taxes, long names and loaded XML.
 */
#include "printing/nfedanfeescpos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "fiscal/model/util/utf8.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/nfer.h"
#include "tests/printing/danfecupom.h"
#include "tests/printing/periferico.h"

namespace zorv::printing {
namespace {

using M = TZorvPosPrinterModelo;
using test::conteudoQRCode;
using test::Cupom;
using test::legivel;
using test::mensagemDe;
using zorv::test::ReadFile;
using zorv::test::RunCommand;
using zorv::test::SourceDir;
using zorv::test::WriteFile;

bool contem(const std::string& bytes, const std::string& trecho) { return bytes.find(trecho) != std::string::npos; }

// Moves on by one byte after a hit, so overlapping hits would count too. A count of 1 shows that a
// text was printed and not repeated.
int ocorrencias(const std::string& bytes, const std::string& trecho) {
    int n = 0;
    for (std::size_t p = bytes.find(trecho); p != std::string::npos; p = bytes.find(trecho, p + 1)) ++n;
    return n;
}

// The cancellation event of the invoice, as the component holds it after a 135 answer.
void preencherCancelamento(fiscal::TZorvNFe& nfe) {
    auto& item = nfe.EventoNFe().Evento.Add();
    auto& ev = item.InfEvento;
    // The key of the sample invoice, so the event belongs to the receipt it is printed with.
    ev.chNFe = "35170512345678000195650010000012341000012344";
    ev.tpAmb = fiscal::taProducao;
    ev.tpEvento = fiscal::teCancelamento;
    ev.nSeqEvento = 1;
    ev.dhEvento = platform::EncodeDate(2017, 5, 10) + platform::EncodeTime(15, 0, 0);
    ev.detEvento.nProt = "135170000123456";
    ev.detEvento.xJust = "Cliente desistiu da compra no caixa";
    auto& ret = item.RetInfEvento;
    ret.tpAmb = fiscal::taProducao;
    ret.cStat = 135;
    ret.xMotivo = "Evento registrado e vinculado a NF-e";
    // Differs from the invoice's own protocol above, so a test can tell which of the two was
    // printed. The registration is likewise five seconds later than the event.
    ret.nProt = "135170000999999";
    ret.dhRegEvento = platform::EncodeDate(2017, 5, 10) + platform::EncodeTime(15, 0, 5);
}

enum class Documento { Autorizada, Homologacao, Cancelamento };

struct CasoGolden {
    const char* arquivo;
    M modelo;
    Documento documento;
};

class DanfeGoldenTest : public ::testing::TestWithParam<CasoGolden> {};

// Byte captures checked once by hand; ZORV_GRAVAR_GOLDEN=1 writes them again.
TEST_P(DanfeGoldenTest, MatchesTheCapture) {
    const CasoGolden& caso = GetParam();
    Cupom c(caso.modelo);
    if (caso.documento == Documento::Homologacao) {
        // The environment is held twice, in the invoice and in its protocol, and both are changed
        // so that they stay in agreement.
        c.nota().Ide.tpAmb = fiscal::taHomologacao;
        c.nota().procNFe.tpAmb = fiscal::taHomologacao;
    }
    if (caso.documento == Documento::Cancelamento) {
        preencherCancelamento(c.nfe);
        c.danfe.ImprimirEvento();
    } else {
        c.danfe.ImprimirDANFE();
    }
    const std::string capturado = legivel(c.saida());
    // The capture lies in the source tree, and legivel makes it a text file with a line break
    // after LF, so differences can be read line by line.
    const auto golden = SourceDir() / "tests/printing" / caso.arquivo;
    // The rewritten file is read back right away, so the comparison passes in that mode and the
    // new capture has to be checked by hand.
    if (std::getenv("ZORV_GRAVAR_GOLDEN")) WriteFile(golden, capturado);
    EXPECT_EQ(capturado, ReadFile(golden));
}

INSTANTIATE_TEST_SUITE_P(
    Capturas, DanfeGoldenTest,
    ::testing::Values(CasoGolden{"danfe_epson_autorizada.golden", M::ppEscPosEpson, Documento::Autorizada},
                      CasoGolden{"danfe_bematech_autorizada.golden", M::ppEscBematech, Documento::Autorizada},
                      CasoGolden{"danfe_epson_homologacao.golden", M::ppEscPosEpson, Documento::Homologacao},
                      CasoGolden{"danfe_bematech_homologacao.golden", M::ppEscBematech, Documento::Homologacao},
                      CasoGolden{"danfe_epson_cancelamento.golden", M::ppEscPosEpson, Documento::Cancelamento},
                      CasoGolden{"danfe_bematech_cancelamento.golden", M::ppEscBematech, Documento::Cancelamento}),
    [](const auto& info) {
        std::string n = info.param.arquivo;
        // Removes the 6 characters of the prefix and the 7 of the extension, together 13. With the
        // underscores gone as well, danfe_epson_autorizada.golden becomes Epsonautorizada, which
        // fits the letters and digits of a test name.
        n = n.substr(6, n.size() - 13);
        n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
        return std::regex_replace(n, std::regex("_"), "");
    });

class DanfeModeloTest : public ::testing::TestWithParam<M> {};

TEST_P(DanfeModeloTest, PrintsTheSectionsOfTheReceipt) {
    Cupom c(GetParam());
    c.danfe.ImprimirDANFE();
    const std::string b = c.saida();
    const int w = c.impressora.ColunasFonteCondensada();
    // Both models must have 64 condensed columns here, since the expected lines below are
    // justified to that width; stopping early avoids a list of misleading misses.
    ASSERT_EQ(w, 64);
    auto j = [&](const std::string& texto) { return fiscal::JustificarColunas(texto, w); };
    // Texts in the order of the paper. The second item shows 13,00, its 13,49 less the discount of
    // 0,49, and the total line is justified to 32 columns, half the width. The semicolon of the
    // additional information appears as a line break.
    const std::string textos[] = {
        "Mercado Zorv Ltda",
        "Zorv Vendas",
        "Rua das Flores, 100  Loja 2  Centro São Paulo/SP  Cep:01310-100",
        j("CNPJ: 12.345.678/0001-95|IE: 110.042.490.114"),
        "IM: 4455",
        "DANFE NFC-e - Documento Auxiliar",
        "da Nota Fiscal Eletrônica para Consumidor Final",
        j("#|CODIGO|DESCRIÇÃO|QTD|UN|VL UN R$|VL TOTAL R$"),
        "001 7891 Arroz Tipo 1 5kg",
        "2 UN X 21,90 43,80",
        "002 552 Feijão Carioca",
        "1,50 KG X 8,99 13,49",
        j("desconto           -0,49|13,00"),
        j("QTD. TOTAL DE ITENS|002"),
        j("Subtotal|57,29"),
        j("Descontos|-0,49"),
        fiscal::JustificarColunas("VALOR TOTAL R$|56,80", w / 2),
        j("FORMA DE PAGAMENTO | Valor Pago"),
        j("Dinheiro|50,00"),
        j("Cartão de Débito|10,00"),
        j("Troco R$|3,20"),
        j("Informação dos Tributos Totais Incidentes|12,34"),
        "Obrigado pela preferência\r\nVolte sempre",
        "Número 000001234 Série 001 Emissão 10/05/2017 14:30:15",
        "Via Consumidor",
        "Consulte pela Chave de Acesso em:",
        "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaPublica.aspx\r\n",
        "CHAVE DE ACESSO",
        "3517 0512 3456 7800 0195 6500 1000 0012 3410 0001 2344",
        "CONSUMIDOR",
        "CPF: 123.456.789-09\r\nMaria da Silva\r\n",
        "Av. Paulista 1000  Bela Vista São Paulo SP",
        "Consulta via leitor de QR Code",
        "Protocolo de Autorização",
        "135170000123456 10/05/2017 14:30:20",
        "PDV - Keldra\r\n",
        "www.keldra.com.br\r\n",
    };
    std::size_t posicao = 0;
    for (const std::string& t : textos) {
        // The search starts after the previous hit, so a text printed too early counts as missing
        // and words that occur twice are told apart by position.
        const std::size_t p = b.find(t, posicao);
        ASSERT_NE(p, std::string::npos) << "falta, nesta ordem: " << t << "\n" << legivel(b);
        posicao = p + t.size();
    }
    EXPECT_FALSE(contem(b, "HOMOLOGAÇÃO"));
    EXPECT_FALSE(contem(b, "CONTINGÊNCIA"));
    // A finished job must leave nothing for the next one to print.
    EXPECT_EQ(c.impressora.Buffer.Count(), 0);
}

TEST_P(DanfeModeloTest, QrCodeCommandCarriesTheServicesAddress) {
    Cupom c(GetParam());
    c.danfe.ImprimirDANFE();
    const std::string url = c.urlQRCode();
    // Compares just the start, up to the name of the date parameter, whose value is not pinned
    // here.
    ASSERT_EQ(url.rfind("https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx?chNFe="
                        "35170512345678000195650010000012341000012344&nVersao=100&tpAmb=1&cDest=12345678909&dhEmi=",
                        0),
              0u)
        << url;
    EXPECT_NE(url.find("&vNF=56.80&vICMS=6.82&digVal="), std::string::npos) << url;
    // The hash is the SHA-1 of the parameters followed by the CSC (computed by openssl).
    const std::size_t inicio = url.find('?') + 1, hash = url.find("&cHashQRCode=");
    // The hashed text runs from after the question mark to before the hash parameter, with the CSC
    // added at the end. It must be the CSC set in Cupom, or the hashes differ.
    WriteFile(c.dir / "hash.txt", url.substr(inicio, hash - inicio) + "CSC-DE-TESTE-123");
    std::string sha1;
    ASSERT_EQ(RunCommand("openssl sha1 -r '" + (c.dir / "hash.txt").string() + "'", &sha1), 0);
    std::string esperado = sha1.substr(0, 40);
    for (char& ch : esperado) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The parameter name with its two signs takes 13 characters. openssl prints lower case and the
    // address carries upper case, hence the conversion above.
    EXPECT_EQ(url.substr(hash + 13), esperado);
    const std::string b = c.saida();
    EXPECT_EQ(conteudoQRCode(GetParam(), b), url);
    // The address goes out in the QR command alone and is not also printed as text.
    EXPECT_EQ(ocorrencias(b, url), 1);

    // The payload drawn by another encoder reads back as the same address.
    WriteFile(c.dir / "qr.txt", conteudoQRCode(GetParam(), b));
    const std::string png = (c.dir / "qr.png").string();
    // Needs qrencode here and zbarimg below on the machine that runs the tests.
    ASSERT_EQ(RunCommand("qrencode -r '" + (c.dir / "qr.txt").string() + "' -o '" + png + "'"), 0);
    std::string lido;
    ASSERT_EQ(RunCommand("zbarimg --raw -q '" + png + "'", &lido), 0);
    EXPECT_EQ(lido, url + "\n");
}

TEST_P(DanfeModeloTest, QrCodeIsPrintedAtLevelZeroAndThePrinterLevelRestored) {
    Cupom c(GetParam());
    // Level 2 differs from the level the receipt uses, so the test sees both that the receipt
    // sends level 0 and that the caller's setting survives.
    c.impressora.ConfigQRCode.SetErrorLevel(2);
    c.danfe.ImprimirDANFE();
    EXPECT_EQ(c.impressora.ConfigQRCode.ErrorLevel(), 2);
    const std::string b = c.saida();
    // The explicit lengths matter: the sequences hold a zero byte, at which a plain literal would
    // end.
    if (GetParam() == M::ppEscBematech)
        EXPECT_TRUE(contem(b, std::string("\x1D\x6B\x51\x00", 4))) << legivel(b);
    else
        EXPECT_TRUE(contem(b, std::string("\x1D\x28\x6B\x03\x00\x31\x45\x30", 8))) << legivel(b);
}

TEST_P(DanfeModeloTest, TcpPrinterGetsTheSameBytesAsTheFile) {
    Cupom arquivo(GetParam());
    arquivo.danfe.ImprimirDANFE();
    test::OuvinteTCP ouvinte;
    Cupom rede(GetParam());
    // Replaces the file port set by the constructor before anything is printed.
    rede.impressora.SetPorta(ouvinte.nomePorta());
    rede.danfe.ImprimirDANFE();
    rede.impressora.Desativar();
    EXPECT_EQ(legivel(ouvinte.recebido()), legivel(arquivo.saida()));
}

INSTANTIATE_TEST_SUITE_P(Modelos, DanfeModeloTest, ::testing::Values(M::ppEscPosEpson, M::ppEscBematech),
                         [](const auto& info) { return TZorvPosPrinter::NomeModelo(info.param); });

TEST(TZorvNFeDANFeESCPOSTest, FilledQrCodeIsPrintedUnchanged) {
    Cupom c(M::ppEscPosEpson);
    // A filled address is kept even though it differs from what the services would build.
    c.nota().infNFeSupl.qrCode = "http://exemplo.gov.br/qr?p=1&chNFe=35170512345678000195650010000012341000012344";
    c.danfe.ImprimirDANFE();
    EXPECT_EQ(conteudoQRCode(M::ppEscPosEpson, c.saida()), c.nota().infNFeSupl.qrCode);
}

TEST(TZorvNFeDANFeESCPOSTest, HomologationAndContingencyTexts) {
    struct Caso {
        fiscal::TnfTipoAmbiente ambiente;
        fiscal::TnfTipoEmissao emissao;
        bool homologacao, contingencia, protocolo;
    };
    // teContingencia and teOffLine both print the contingency text, but of the two just teOffLine
    // leaves out the protocol, heading and number alike. The environment of the invoice also
    // chooses the consultation address.
    const Caso casos[] = {
        {fiscal::taHomologacao, fiscal::teNormal, true, false, true},
        {fiscal::taProducao, fiscal::teContingencia, false, true, true},
        {fiscal::taProducao, fiscal::teOffLine, false, true, false},
        {fiscal::taHomologacao, fiscal::teOffLine, true, true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.ambiente) + "/" + std::to_string(caso.emissao));
        Cupom c(M::ppEscBematech);
        c.nota().Ide.tpAmb = caso.ambiente;
        c.nota().Ide.tpEmis = caso.emissao;
        c.danfe.ImprimirDANFE();
        const std::string b = c.saida();
        EXPECT_EQ(contem(b, "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), caso.homologacao);
        EXPECT_EQ(contem(b, "EMITIDA EM CONTINGÊNCIA"), caso.contingencia);
        EXPECT_EQ(contem(b, "Protocolo de Autorização"), caso.protocolo);
        EXPECT_EQ(contem(b, "135170000123456"), caso.protocolo);
        EXPECT_EQ(contem(b, caso.ambiente == fiscal::taHomologacao ? "homologacao.nfce.fazenda.sp.gov.br"
                                                                   : "https://www.nfce.fazenda.sp.gov.br"),
                  true);
    }
}

TEST(TZorvNFeDANFeESCPOSTest, NotSentInvoicePrintsEmptyProtocolLines) {
    Cupom c(M::ppEscPosEpson);
    // An empty protocol record stands for an invoice that has no answer yet; it is not treated as
    // denied.
    c.nota().procNFe = fiscal::TProcNFe();
    c.danfe.ImprimirDANFE();
    const std::string b = c.saida();
    EXPECT_TRUE(contem(b, "Protocolo de Autorização")) << legivel(b);
    // The protocol line is kept as a single space between the condensed font command and the font
    // reset, so the layout does not change.
    EXPECT_TRUE(contem(b, std::string("\x1B\x4D\x01", 3) + " " + std::string("\x1B\x21\x00", 3))) << legivel(b);
}

TEST(TZorvNFeDANFeESCPOSTest, DeniedInvoiceIsNotPrinted) {
    for (int cStat : {110, 301, 302, 303}) {
        Cupom c(M::ppEscBematech);
        c.nota().procNFe.cStat = cStat;
        c.nota().procNFe.xMotivo = "Uso Denegado";
        try {
            c.danfe.ImprimirDANFE();
            // Records the failure without leaving the loop, so the other codes are still tried.
            ADD_FAILURE() << cStat;
        } catch (const fiscal::EZorvNFeException& e) {
            EXPECT_EQ(std::string(e.what()), "NFC-e denegada (" + std::to_string(cStat) +
                                                 " - Uso Denegado): o DANFCe não é impresso como autorizado.");
        }
        // The refusal must come before any output: nothing in the file and nothing waiting in the
        // buffer.
        EXPECT_EQ(c.saida(), "");
        EXPECT_EQ(c.impressora.Buffer.Count(), 0);
    }
}

TEST(TZorvNFeDANFeESCPOSTest, FailuresLeaveNothingInTheBuffer) {
    {
        // Building fails half-way: the consultation address needs the component.
        Cupom c(M::ppEscPosEpson);
        // With the link removed the printer cannot find an invoice by itself, so a copy is handed
        // to the call.
        fiscal::TNFe avulsa = c.nota();
        c.danfe.SetZorvNFe(nullptr);
        EXPECT_EQ(mensagemDe([&] { c.danfe.ImprimirDANFE(&avulsa); }), "Componente ZorvNFe não atribuído");
        EXPECT_EQ(c.impressora.Buffer.Count(), 0);
        EXPECT_EQ(c.saida(), "");
    }
    {
        // Sending fails: the next job starts clean.
        Cupom c(M::ppEscPosEpson);
        c.impressora.OnEnviarStringDevice = [](const std::string&, bool&) { throw platform::Exception("porta caiu"); };
        EXPECT_EQ(mensagemDe([&] { c.danfe.ImprimirDANFE(); }), "porta caiu");
        EXPECT_EQ(c.impressora.Buffer.Count(), 0);
        c.impressora.OnEnviarStringDevice = nullptr;
        c.danfe.ImprimirDANFE();
        // Bytes kept from the failed job would make the heading appear twice.
        EXPECT_EQ(ocorrencias(c.saida(), "DANFE NFC-e - Documento Auxiliar"), 1);
    }
}

TEST(TZorvNFeDANFeESCPOSTest, MissingLinksAndEmptyCollection) {
    Cupom c(M::ppEscPosEpson);
    c.danfe.SetPosPrinter(nullptr);
    EXPECT_EQ(mensagemDe([&] { c.danfe.ImprimirDANFE(); }), "Componente PosPrinter não associado");
    c.danfe.SetPosPrinter(&c.impressora);
    // The printer is linked again, so the next message comes from the empty collection.
    // ImprimirEvento gives the same message although no event exists either: the invoice is
    // checked first.
    c.nfe.NotasFiscais().Clear();
    EXPECT_EQ(mensagemDe([&] { c.danfe.ImprimirDANFE(); }),
              "XML da NFe não informado, obrigatório para o modelo ESCPOS");
    EXPECT_EQ(mensagemDe([&] { c.danfe.ImprimirEvento(); }),
              "XML da NFe não informado, obrigatório para o modelo ESCPOS");
    c.danfe.SetZorvNFe(nullptr);
    EXPECT_EQ(mensagemDe([&] { c.danfe.ImprimirDANFE(); }), "Componente ZorvNFe não atribuído");
    EXPECT_EQ(c.saida(), "");
}

TEST(TZorvNFeDANFeESCPOSTest, UnidentifiedConsumerHasNoDocumentNorAddress) {
    Cupom c(M::ppEscPosEpson);
    c.nota().Dest = fiscal::TDest();
    // A city without the other fields must not bring out an address line; the reset bytes checked
    // below follow the consumer text directly.
    c.nota().Dest.EnderDest.xMun = "São Paulo";
    c.danfe.ImprimirDANFE();
    const std::string b = c.saida();
    EXPECT_TRUE(contem(b, "CONSUMIDOR NÃO IDENTIFICADO\r\n" + std::string("\x1B\x21\x00", 3))) << legivel(b);
    EXPECT_FALSE(contem(b, "CPF:"));
    EXPECT_FALSE(contem(b, "&cDest="));
    EXPECT_EQ(conteudoQRCode(M::ppEscPosEpson, b), c.urlQRCode());
}

TEST(TZorvNFeDANFeESCPOSTest, ConsumerDocumentKinds) {
    struct Caso {
        const char* cnpjcpf;
        const char* estrangeiro;
        const char* linha;
    };
    // The number of digits tells a CNPJ (14) from a CPF (11); the foreign identification is
    // printed when that field is empty.
    const Caso casos[] = {
        {"12345678000195", "", "CNPJ: 12.345.678/0001-95"},
        {"12345678909", "", "CPF: 123.456.789-09"},
        {"", "AB123456", "ID Estrangeiro: AB123456"},
    };
    for (const Caso& caso : casos) {
        Cupom c(M::ppEscPosEpson);
        c.nota().Dest.CNPJCPF = caso.cnpjcpf;
        c.nota().Dest.idEstrangeiro = caso.estrangeiro;
        c.danfe.ImprimirDANFE();
        EXPECT_TRUE(contem(c.saida(), std::string(caso.linha) + "\r\n")) << caso.linha;
    }
}

TEST(TZorvNFeDANFeESCPOSTest, CompanyNameFontByLength) {
    const std::string condensado = "\x1B\x4D\x01";  // Epson font B
    // A name of 48 characters still goes without the condensed font, and the 49th brings it in.
    // The last letter takes two bytes in UTF-8, so a name of 48 characters has 49 bytes and shows
    // that characters are counted.
    for (int tamanho : {48, 49}) {
        Cupom c(M::ppEscPosEpson);
        c.nota().Emit.xNome = std::string(tamanho - 1, 'M') + "É";
        c.danfe.ImprimirDANFE();
        const std::string b = c.saida();
        const std::size_t p = b.find(c.nota().Emit.xNome);
        ASSERT_NE(p, std::string::npos);
        const std::string antes = b.substr(0, p);
        // The font command must fill the first three of the six bytes before the name. The size is
        // tested first, as the subtraction would wrap around on a shorter text.
        EXPECT_EQ(antes.size() >= 6 && antes.compare(antes.size() - 6, 3, condensado) == 0, tamanho == 49)
            << tamanho << ": " << legivel(antes);
    }
}

TEST(TZorvNFeDANFeESCPOSTest, SubtotalLinesByDiscountAndAddition) {
    struct Caso {
        const char* desconto;
        const char* acrescimo;
        bool subtotal, descontos, acrescimos;
    };
    // The subtotal appears when there is a discount or an addition. The searches are
    // case-sensitive, which matters: the second item keeps its own discount line in lower case
    // even in the rows with no total discount.
    const Caso casos[] = {
        {"0", "0", false, false, false},
        {"0", "1.50", true, false, true},
        {"2", "0", true, true, false},
        {"2", "1.50", true, true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.desconto) + "/" + caso.acrescimo);
        Cupom c(M::ppEscBematech);
        c.nota().Total.ICMSTot.vDesc = platform::Currency::parse(caso.desconto);
        c.nota().Total.ICMSTot.vOutro = platform::Currency::parse(caso.acrescimo);
        c.danfe.ImprimirDANFE();
        const std::string b = c.saida();
        EXPECT_EQ(contem(b, "Subtotal "), caso.subtotal);
        EXPECT_EQ(contem(b, "Descontos "), caso.descontos);
        EXPECT_EQ(contem(b, "Acréscimos "), caso.acrescimos);
        if (caso.acrescimos) {
            EXPECT_TRUE(contem(b, " +1,50\r\n"));
        }
    }
}

TEST(TZorvNFeDANFeESCPOSTest, TaxLinesTotalOrSeparate) {
    // ppTexto writes no command bytes, so the lines of the tax block follow one another and can be
    // compared as one string.
    Cupom c(M::ppTexto);
    c.danfe.TributosSeparadamente = true;
    c.danfe.vTribFed = platform::Currency::parse("4.10");
    // The state tax is left unset yet still gets its line with 0,00, since two other amounts are
    // given. The tax total of the sample invoice is not printed in this mode.
    c.danfe.vTribMun = platform::Currency::parse("0.25");
    c.danfe.FonteTributos = "IBPT";
    c.danfe.ChaveTributos = "A1B2C3";
    c.danfe.ImprimirDANFE();
    const std::string b = c.saida();
    const int w = c.impressora.ColunasFonteCondensada();
    auto j = [&](const std::string& t) { return fiscal::JustificarColunas(t, w) + "\r\n"; };
    EXPECT_TRUE(contem(b, "Informação dos Tributos Totais (Lei Federal 12.741/2012)\r\n" +
                              j("Tributos Federais   R$ :|4,10") + j("Tributos Estaduais  R$ :|0,00") +
                              j("Tributos Municipais R$ :|0,25") + j("Fonte : IBPT|A1B2C3")))
        << b;
    EXPECT_FALSE(contem(b, "Incidentes"));

    // Separate taxes asked but none given: no tax lines at all.
    Cupom nenhum(M::ppTexto);
    nenhum.danfe.TributosSeparadamente = true;
    nenhum.danfe.ImprimirDANFE();
    EXPECT_FALSE(contem(nenhum.saida(), "Tributos"));
}

TEST(TZorvNFeDANFeESCPOSTest, ItemWithDiscountAndAdditionShowsTheNetOnce) {
    Cupom c(M::ppEscBematech);
    // The second item already has a discount of 0.49. With both lines present the net stands on
    // the addition line alone: 13.49 + 1.00 - 0.49 = 14.00.
    auto& prod = c.nota().Det.Items(1).Prod;
    prod.vOutro = platform::Currency::parse("1.00");
    c.danfe.ImprimirDANFE();
    const std::string b = c.saida();
    const int w = c.impressora.ColunasFonteCondensada();
    // 1.5 x 8.99 + 1.00 - 0.49 = 13.995
    EXPECT_TRUE(contem(b, fiscal::JustificarColunas("desconto           -0,49", w) + "\r\n")) << legivel(b);
    EXPECT_TRUE(contem(b, fiscal::JustificarColunas("acréscimo           +1,00|14,00", w) + "\r\n")) << legivel(b);
}

TEST(TZorvNFeDANFeESCPOSTest, LongProductNamesStayWithinTheColumns) {
    const std::string nome =
        "Sabonete Líquido Antibacteriano Erva Doce Refil Econômico Tamanho Família Com Bomba Dosadora";
    for (bool umaLinha : {true, false}) {
        SCOPED_TRACE(umaLinha);
        Cupom c(M::ppTexto);
        c.nota().Det.Items(0).Prod.xProd = nome;
        // Number, code and name take 9 + 92 = 101 characters, more than the 64 columns, so both
        // modes have to act: one cuts the name, the other wraps it.
        c.danfe.ImprimeEmUmaLinha = umaLinha;
        c.danfe.ImprimirDANFE();
        const std::string b = c.saida();
        const int w = c.impressora.ColunasFonteCondensada();
        std::vector<std::string> linhasItem;
        std::size_t inicio = b.find("001 7891 ");
        ASSERT_NE(inicio, std::string::npos) << b;
        std::size_t fim = b.find("002 552 ", inicio);
        std::string trecho = b.substr(inicio, fim - inicio);
        std::regex quebra("\r?\n");
        // Submatch -1 yields the text between line breaks; empty pieces are dropped.
        for (std::sregex_token_iterator it(trecho.begin(), trecho.end(), quebra, -1), e; it != e; ++it)
            if (!it->str().empty()) linhasItem.push_back(it->str());
        // Columns are characters, not bytes; the accented letters would make a byte count too
        // large.
        for (const auto& l : linhasItem) EXPECT_LE(static_cast<int>(fiscal::detail::contarCaracteres(l)), w) << l;
        if (umaLinha) {
            ASSERT_EQ(linhasItem.size(), 1u);
            EXPECT_EQ(static_cast<int>(fiscal::detail::contarCaracteres(linhasItem[0])), w);
            EXPECT_EQ(linhasItem[0].rfind("001 7891 Sabonete Líquido Antibacteriano ", 0), 0u) << linhasItem[0];
            // The last 19 characters hold quantity, price and total, which leaves 45 of the 64
            // columns for number, code and shortened name.
            EXPECT_EQ(linhasItem[0].substr(linhasItem[0].size() - 19), " 2 UN X 21,90 43,80");
        } else {
            // The 101 characters need at least two lines, and the quantity line comes last.
            ASSERT_GE(linhasItem.size(), 3u);
            std::string junto;
            // The last line holds the quantity and is left out. The others are trimmed and joined
            // with one space, which must give the full name back, with no word lost or split.
            for (std::size_t i = 0; i + 1 < linhasItem.size(); ++i)
                junto += (i ? " " : "") + fiscal::Aparar(linhasItem[i]);
            EXPECT_EQ(junto, "001 7891 " + nome);
        }
    }
}

TEST(TZorvNFeDANFeESCPOSTest, SummaryLeavesOutItemsAndSubtotals) {
    Cupom c(M::ppEscPosEpson);
    c.danfe.ImprimirDANFEResumido();
    // The summary leaves the items out for one job, so the flag must be true afterwards or the
    // next full receipt would lack them.
    EXPECT_TRUE(c.danfe.ImprimirItens);
    const std::string b = c.saida();
    EXPECT_FALSE(contem(b, "Arroz"));
    EXPECT_FALSE(contem(b, "Subtotal"));
    EXPECT_TRUE(contem(b, "QTD. TOTAL DE ITENS"));
    EXPECT_TRUE(contem(b, "VALOR TOTAL R$"));
}

TEST(TZorvNFeDANFeESCPOSTest, EndsWithCutOrLineFeeds) {
    Cupom c(M::ppEscPosEpson);
    c.impressora.CortaPapel = false;
    c.impressora.LinhasEntreCupons = 5;
    c.danfe.ImprimirDANFE();
    const std::string b = c.saida();
    EXPECT_FALSE(contem(b, std::string("\x1D\x56", 2)));
    std::string cinco;
    for (int i = 0; i < 5; ++i) cinco += " \n";
    // Fourteen bytes: a line break, five times a space with LF, and the closing line break.
    EXPECT_EQ(b.substr(b.size() - 14), "\r\n" + cinco + "\r\n") << legivel(b.substr(b.size() - 20));
    Cupom corte(M::ppEscPosEpson);
    corte.danfe.ImprimirDANFE();
    const std::string bc = corte.saida();
    // The length is given because the cut command contains a zero byte.
    EXPECT_EQ(bc.substr(bc.size() - 5), std::string("\x1D\x56\x00\r\n", 5)) << legivel(bc.substr(bc.size() - 20));
}

TEST(TZorvNFeDANFeESCPOSTest, CopiesRepeatTheReceiptButNotTheEvent) {
    Cupom uma(M::ppEscBematech);
    uma.danfe.ImprimirDANFE();
    Cupom duas(M::ppEscBematech);
    duas.danfe.NumCopias = 2;
    duas.danfe.ImprimirDANFE();
    // Each copy starts with the printer's reset, so the initialisation is not sent again.
    EXPECT_EQ(legivel(duas.saida()), legivel(uma.saida() + uma.saida()));

    preencherCancelamento(duas.nfe);
    duas.impressora.Desativar();
    // The number of copies is still 2 here, yet the event must come out once.
    duas.danfe.ImprimirEvento();
    EXPECT_EQ(ocorrencias(duas.saida(), "EVENTO"), 1);
}

TEST(TZorvNFeDANFeESCPOSTest, EventReceiptFields) {
    Cupom c(M::ppTexto);
    EXPECT_EQ(mensagemDe([&] { c.danfe.ImprimirEvento(); }), "Arquivo de Evento não informado!");
    preencherCancelamento(c.nfe);
    c.danfe.ImprimirEvento();
    const std::string b = c.saida();
    // The protocol and the registration time come from the answer to the event, not from the
    // invoice.
    const std::string textos[] = {
        "Mercado Zorv Ltda",
        "Nota Fiscal para Consumidor Final",
        "Número: 000001234 Série: 001\r\n",
        "Emissão: 10/05/2017 14:30:15\r\n \r\n",
        "CHAVE ACESSO\r\n3517 0512 3456 7800 0195 6500 1000 0012 3410 0001 2344\r\n",
        "EVENTO\r\n",
        "Evento:    110111\r\n",
        "Descrição: Cancelamento\r\n",
        "Orgão:     35\r\n",
        "Ambiente:  PRODUCAO\r\n",
        "Emissão:   10/05/2017 15:00:00\r\n",
        "Sequencia: 1\r\n",
        "Versão:    1.00\r\n",
        "Status:    Evento registrado e vinculado a NF-e\r\n",
        "Protocolo: 135170000999999\r\n",
        "Registro:  10/05/2017 15:00:05\r\n",
        "CPF: 123.456.789-09",
        "JUSTIFICATIVA\r\nCliente desistiu da compra no caixa\r\n",
        "Consulta via leitor de QR Code",
        "PDV - Keldra",
    };
    std::size_t posicao = 0;
    for (const std::string& t : textos) {
        const std::size_t p = b.find(t, posicao);
        ASSERT_NE(p, std::string::npos) << "falta, nesta ordem: " << t << "\n" << b;
        posicao = p + t.size();
    }
    EXPECT_FALSE(contem(b, "DANFE NFC-e"));
    EXPECT_FALSE(contem(b, "Arroz"));

    // With no justification the correction text takes its place under its own heading. The
    // environment is changed in the answer alone, which shows that the printed one is read from
    // there.
    c.nfe.EventoNFe().Evento.Items(0).InfEvento.detEvento.xJust.clear();
    c.nfe.EventoNFe().Evento.Items(0).InfEvento.detEvento.xCorrecao = "Troca do endereço";
    c.nfe.EventoNFe().Evento.Items(0).RetInfEvento.tpAmb = fiscal::taHomologacao;
    c.impressora.Desativar();
    c.danfe.ImprimirEvento();
    const std::string b2 = c.saida();
    EXPECT_TRUE(contem(b2, "CORREÇÃO\r\nTroca do endereço\r\n")) << b2;
    EXPECT_TRUE(contem(b2, "Ambiente:  HOMOLOGAÇÃO - SEM VALOR FISCAL\r\n")) << b2;
}

// An authorised nfeProc of Paraná, read from its XML, printed by the collection.
TEST(TZorvNFeDANFeESCPOSTest, CollectionPrintsALoadedNfeProc) {
    Cupom c(M::ppEscBematech);
    // The collection prints through the DANFE linked to the component, so this link is needed for
    // Imprimir below.
    c.nfe.SetDANFE(&c.danfe);
    // Removes the sample invoice, so the loaded one is the sole one printed.
    c.nfe.NotasFiscais().Clear();
    const std::string xml = ReadFile(zorv::test::SharedDir() / "samples/nfce65_nfeProc_PR_prod_NFCeProd1.xml");
    fiscal::TNFeR leitor(c.nfe.NotasFiscais().Add().NFe);
    leitor.Leitor.Arquivo = xml;
    ASSERT_TRUE(leitor.LerXML());
    // The sample change of 3.20 does not belong to this invoice; at zero the change line is left
    // out.
    c.danfe.vTroco = platform::Currency(0);
    c.nfe.NotasFiscais().Imprimir();

    const std::string b = c.saida();
    // The 9 skips the opening of the CDATA section, and the text up to its end is the address that
    // must be printed unchanged.
    const std::size_t q = xml.find("<![CDATA[") + 9;
    const std::string qrCode = xml.substr(q, xml.find("]]>", q) - q);
    EXPECT_EQ(conteudoQRCode(M::ppEscBematech, b), qrCode);
    const std::string consulta = c.nfe.GetURLConsultaNFCe(41, fiscal::taProducao);
    // Stops here if the state has no consultation address, since an expected text below is built
    // from it.
    ASSERT_FALSE(consulta.empty());
    const std::string textos[] = {
        "Lumer Informática LTDA",
        "Compusoft",
        "CNPJ: 10.422.724/0001-87",
        "Cabo USB 1.8M AB",
        "VALOR TOTAL R$",
        "9,90",
        "Dinheiro",
        "Número 000000007 Série 001 Emissão 27/04/2017 13:25:44",
        "Consulte pela Chave de Acesso em:\r\n" + consulta + "\r\n",
        "4117 0410 4227 2400 0187 6500 1000 0000 0710 0001 2588",
        "CONSUMIDOR NÃO IDENTIFICADO",
        "141170488039743 27/04/2017 13:25:46",
        "PDV - Keldra",
    };
    std::size_t posicao = 0;
    for (const std::string& t : textos) {
        const std::size_t p = b.find(t, posicao);
        ASSERT_NE(p, std::string::npos) << "falta, nesta ordem: " << t << "\n" << legivel(b);
        posicao = p + t.size();
    }
    EXPECT_FALSE(contem(b, "Troco"));
}

}  // namespace
}  // namespace zorv::printing
