/*
 * Checks the page layout of the DANFCe from the prepared items up to the finished PDF. Content and
 * size rules are mostly tested on the prepared document, which needs no output, while the PDF
 * tests run pdftotext, pdftoppm and zbarimg on the file and compare what those tools read back. A
 * shared fixture links the page component to the receipt fixture's invoice, and tests change that
 * invoice before they print. The remaining tests cover errors, the preview dialog and the choice
 * of destination.
 */
#include "printing/page/zorvdanfcefortes.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <filesystem>
#include <stdexcept>

#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/services/ezorvnfeexception.h"
#include "platform/report/visualizacao.h"
#include "printing/page/zorvdanfcefortesfr.h"
#include "tests/printing/danfecupom.h"
#include "tests/support/dialogos.h"

using namespace zorv;
using namespace zorv::printing;
namespace fs = std::filesystem;

namespace {

// The 44 digits of the fixture invoice's access key. They form the PDF's file name, and the
// printed page shows them in eleven groups of four.
const std::string kChave = "35170512345678000195650010000012341000012344";

// The receipt fixture's invoice and component with a page DANFCe linked in place of the receipt one.
struct Pagina {
    // Declared before danfe, so it is destroyed after it: danfe holds a pointer to cupom.nfe.
    printing::test::Cupom cupom{TZorvPosPrinterModelo::ppEscPosEpson};
    TZorvNFeDANFCeFortes danfe;

    // PDFs go to the receipt fixture's directory, where pdf() looks for them. The change of 3.20
    // and the three quantity decimals show up in the expected texts as "3,20" and "2,000".
    Pagina() {
        danfe.SetZorvNFe(&cupom.nfe);
        danfe.SetPathPDF(cupom.dir.str());
        danfe.Sistema = "PDV - Keldra";
        danfe.vTroco = platform::Currency::parse("3.20");
        danfe.CasasDecimais().Set_qCom(3);
    }
    // Runs before either member is destroyed, so the link is dropped while both ends still exist.
    ~Pagina() { danfe.SetZorvNFe(nullptr); }

    fiscal::TNFe& nota() { return cupom.nota(); }
    fs::path pdf() const { return cupom.dir / (kChave + "-nfe.pdf"); }

    // The prepared pages of a print, without output.
    platform::report::Documento preparar(bool resumido = false) {
        // Sets the invoice directly, since this path does not go through the Imprimir methods. It
        // comes before the layout object is built from danfe and asked for its pages.
        danfe.FpNFe = &nota();
        TZorvNFeDANFCeFortesFr fr(danfe);
        fr.Resumido = resumido;
        return fr.rlVenda.preparar();
    }
    // Every text of the prepared pages, one per line.
    std::string textos(bool resumido = false) {
        // Texts are joined in the order of the page's items, so an expectation containing a line
        // break also checks that one text directly follows the other. Items without text, such as
        // pictures, are left out.
        std::string out;
        for (const auto& p : preparar(resumido).paginas)
            for (const auto& it : p.itens)
                if (!it.texto.isEmpty()) out += it.texto.toStdString() + "\n";
        return out;
    }
    // The URL the layout falls back to when the invoice has no qrCode.
    std::string urlQRCode() {
        // Built from the invoice as it stands at the call, so a test that changes the total or the
        // recipient has to do so before asking for the URL.
        const auto& n = nota();
        return cupom.nfe.GetURLQRCode(n.Ide.cUF, n.Ide.tpAmb, fiscal::SomenteNumeros(n.infNFe.ID),
                                      fiscal::SomenteNumeros(n.Dest.CNPJCPF), n.Ide.dEmi, n.Total.ICMSTot.vNF,
                                      n.Total.ICMSTot.vICMS, n.signature.DigestValue);
    }
};

std::string PdfTexto(const fs::path& pdf) {
    std::string out;
    // The final "-" sends the text to standard output, where RunCommand collects it. A failing
    // tool is reported here, but the function still returns, so the caller's text checks may fail
    // as well.
    EXPECT_EQ(zorv::test::RunCommand("pdftotext -layout '" + pdf.string() + "' -", &out), 0);
    return out;
}

// The PDF rendered by pdftoppm, its QR code read back by zbarimg.
std::string QrDoPdf(const fs::path& pdf) {
    // No extension here: with -singlefile pdftoppm adds ".png" to the name itself, and the zbarimg
    // command below adds the same ending.
    fs::path png = pdf.parent_path() / "pagina";
    EXPECT_EQ(zorv::test::RunCommand("pdftoppm -r 300 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'"),
              0);
    std::string out;
    // --raw leaves out the symbology prefix and -Sbinary the closing line break, so the output can
    // be compared with the URL exactly. The exit status is not checked: a page without a readable
    // code gives an empty text, and the caller's comparison fails.
    zorv::test::RunCommand("zbarimg --raw -q -Sbinary '" + png.string() + ".png' 2>/dev/null", &out);
    return out;
}

bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

}  // namespace

TEST(TZorvNFeDANFCeFortesTest, AuthorisedPdfWithoutPreviewDecodesItsQRCode) {
    zorv::test::DialogosDeTeste dialogos;
    Pagina p;
    p.danfe.MostrarPreview = true;  // a PDF print shows no preview all the same
    p.danfe.ImprimirDANFEPDF();
    ASSERT_TRUE(fs::exists(p.pdf()));
    EXPECT_EQ(p.danfe.UltimoArquivo(), p.pdf().string());
    EXPECT_TRUE(platform::ui::teste::Mostrados().empty());
    std::string t = PdfTexto(p.pdf());
    // Labels and amounts are looked up separately because the blanks between them depend on how
    // pdftotext lays out the columns. The amounts fit together: items of 43.80 and 13.49 less the
    // discount of 0.49 give the 56,80 expected as the total.
    for (const char* parte : {"Zorv Vendas",
                              "Mercado Zorv Ltda",
                              "CNPJ:12345678000195 IE:110042490114 IM:4455",
                              "01310-100",
                              "DANFE NFC-e - Documento Auxiliar",
                              "#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$",
                              "Arroz Tipo 1 5kg",
                              "Desconto",
                              "-0,49",
                              "Valor Líquido",
                              "QTD. TOTAL DE ITENS",
                              "VALOR TOTAL R$",
                              "56,80",
                              "FORMA DE PAGAMENTO",
                              "Valor Pago",
                              "Troco R$",
                              "3,20",
                              "Informação dos Tributos Totais Incidentes",
                              "12,34",
                              "AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE",
                              "Obrigado pela preferência",
                              "Volte sempre",
                              "CONSUMIDOR",
                              "123.456.789-09 Maria da Silva",
                              "Av. Paulista 1000 Bela Vista São Paulo",
                              "ÁREA DE MENSAGEM FISCAL",
                              "Número 000001234 - Série 001",
                              "Emissão 10/05/2017 14:30:15 - Via Consumidor",
                              "CHAVE DE ACESSO",
                              "3517 0512 3456 7800 0195 6500 1000 0012 3410 0001 2344",
                              "Consulta via leitor de QR Code",
                              "Protocolo de Autorização: 135170000123456 10/05/2017 14:30:20",
                              "PDV - Keldra"})
        EXPECT_TRUE(Tem(t, parte)) << parte << "\n" << t;
    EXPECT_FALSE(Tem(t, "NÃO ENVIADA"));
    EXPECT_FALSE(Tem(t, "CANCELADA"));
    // Reads the code from the rendered page, so its size and sharpness count as well as its
    // content.
    EXPECT_EQ(QrDoPdf(p.pdf()), p.urlQRCode());
    std::string info;
    zorv::test::RunCommand("pdfinfo '" + p.pdf().string() + "'", &info);
    EXPECT_TRUE(Tem(info, "Pages:           1")) << info;
    // pdfinfo reports points: 74 x 72 / 25.4 is 209.8 and 211 x 72 / 25.4 is 598.1, rounded to 210
    // and 598.
    EXPECT_TRUE(Tem(info, "210 x 598 pts")) << info;  // 74 x 211 mm: two items
}

TEST(TZorvNFeDANFCeFortesTest, StatesOfTheInvoiceOnPdf) {
    // Given to the invoice in each case below, so the printed code must repeat this text instead
    // of the URL the component would build.
    const std::string url = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + kChave + "|2|2|1|ABCDEF";
    // prepara puts a fresh invoice into the state named by nome; tem and naoTem list the texts
    // that must and must not appear. Without procNFe both the access key and the protocol
    // disappear, while a cancelled invoice keeps its key. The summary drops the items and the
    // discount but keeps total, payment and consumer.
    struct Caso {
        const char* nome;
        std::function<void(Pagina&)> prepara;
        bool resumido;
        std::vector<std::string> tem, naoTem;
    } casos[] = {
        {"homologacao",
         [](Pagina& p) { p.nota().Ide.tpAmb = fiscal::taHomologacao; },
         false,
         {"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", "3517 0512"},
         {"ÁREA DE MENSAGEM FISCAL"}},
        {"nao enviada",
         [](Pagina& p) { p.nota().procNFe = {}; },
         false,
         {"NFC-E NÃO ENVIADA PARA SEFAZ"},
         {"3517 0512", "Protocolo de Autorização"}},
        {"cancelada", [](Pagina& p) { p.danfe.NFeCancelada = true; }, false, {"NF-e CANCELADA", "3517 0512"}, {}},
        {"resumido",
         [](Pagina&) {},
         true,
         {"VALOR TOTAL R$", "56,80", "Dinheiro", "CONSUMIDOR"},
         {"Arroz", "#|COD|DESC", "Desconto"}},
    };
    for (auto& c : casos) {
        // A new fixture for each case keeps one case's changes to the invoice out of the next.
        Pagina p;
        p.nota().infNFeSupl.qrCode = url;
        c.prepara(p);
        if (c.resumido)
            p.danfe.ImprimirDANFEResumidoPDF();
        else
            p.danfe.ImprimirDANFEPDF();
        std::string t = PdfTexto(p.pdf());
        for (const auto& s : c.tem) EXPECT_TRUE(Tem(t, s)) << c.nome << ": " << s << "\n" << t;
        for (const auto& s : c.naoTem) EXPECT_FALSE(Tem(t, s)) << c.nome << ": " << s << "\n" << t;
        // The code must be readable in all four states, even on the invoice that was not sent and
        // in the summary.
        EXPECT_EQ(QrDoPdf(p.pdf()), url) << c.nome;
    }
}

TEST(TZorvNFeDANFCeFortesTest, FiscalMessageByEnvironmentAndEmission) {
    struct Caso {
        fiscal::TnfTipoAmbiente amb;
        fiscal::TnfTipoEmissao emis;
        const char* mensagem;
    } casos[] = {
        {fiscal::taHomologacao, fiscal::teOffLine, "EMITIDA EM CONTINGÊNCIA - AMB. HOMOLOG. SEM VALOR FISCAL"},
        {fiscal::taHomologacao, fiscal::teNormal, "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
        {fiscal::taProducao, fiscal::teOffLine, "EMITIDA EM CONTINGÊNCIA"},
        {fiscal::taProducao, fiscal::teNormal, "ÁREA DE MENSAGEM FISCAL"},
    };
    for (const auto& c : casos) {
        Pagina p;
        p.nota().Ide.tpAmb = c.amb;
        p.nota().Ide.tpEmis = c.emis;
        // The protocol is removed in all four cases, so the emission type alone decides whether
        // the "not sent" notice appears.
        p.nota().procNFe = {};
        auto doc = p.preparar();
        bool achou = false, naoEnviada = false;
        for (const auto& it : doc.paginas.at(0).itens) {
            // Compares the whole text, because "EMITIDA EM CONTINGÊNCIA" is also the beginning of
            // the longer message for the test environment, and a search for a part would accept
            // the wrong one.
            if (it.texto.toStdString() == c.mensagem) achou = true;
            if (it.texto == QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ")) {
                naoEnviada = true;
                EXPECT_EQ(it.fonte.cor, QColor(Qt::red));
            }
        }
        EXPECT_TRUE(achou) << c.mensagem;
        EXPECT_EQ(naoEnviada, c.emis == fiscal::teNormal) << c.mensagem;  // only a normal emission was due to be sent
    }
}

TEST(TZorvNFeDANFCeFortesTest, ContentRules) {
    {
        Pagina p;  // the postal code keeps its leading zero; quantities with the point of sale's three decimals
        // Only the quantity changes. The item total is still expected as 13,49, although 1.235 x
        // 8.99 would be 11.10, so the layout must print the stored total and not recalculate it.
        p.nota().Det.Items(1).Prod.qCom = platform::Currency::parse("1.235");
        std::string t = p.textos();
        EXPECT_TRUE(Tem(t, "Rua das Flores, 100 - Loja 2 - Centro - São Paulo - SP - 01310-100 - FONE: 1133334444"))
            << t;
        EXPECT_TRUE(Tem(t, "002 552 Feijão Carioca\n       1,235 KG   X         8,99       13,49")) << t;
        EXPECT_TRUE(Tem(t, "001 7891 Arroz Tipo 1 5kg\n       2,000 UN   X        21,90       43,80")) << t;
    }
    {
        Pagina p;  // no payments: the header still prints; no change line without change
        p.nota().pag.Clear();
        // The fixture sets a change of 3.20, so it has to be zeroed for the change line to go
        // away.
        p.danfe.vTroco = platform::Currency(0);
        std::string t = p.textos();
        EXPECT_TRUE(Tem(t, "FORMA DE PAGAMENTO")) << t;
        EXPECT_FALSE(Tem(t, "Troco R$")) << t;
        EXPECT_FALSE(Tem(t, "Dinheiro")) << t;
    }
    for (const char* trib : {"0", "12.34"}) {
        Pagina p;  // the Lei 12.741 band only when vTotTrib > 0
        p.nota().Total.ICMSTot.vTotTrib = platform::Currency::parse(trib);
        // Checks both directions: the band must be missing for zero and present for 12.34.
        EXPECT_EQ(Tem(p.textos(), "(Lei Federal 12.741 /2012)"), std::string(trib) != "0") << trib;
    }
    {
        Pagina p;  // a consumer not identified, a foreigner
        // Replacing the whole recipient clears the CPF and the name together. The foreigner's
        // identification is then filled in on the same invoice, with CNPJCPF still empty, so the
        // layout has to take the foreign ID.
        p.nota().Dest = {};
        EXPECT_TRUE(Tem(p.textos(), "CONSUMIDOR NÃO IDENTIFICADO"));
        p.nota().Dest.idEstrangeiro = "AB123";
        p.nota().Dest.xNome = "John";
        EXPECT_TRUE(Tem(p.textos(), "CNPJ/CPF/ID Estrangeiro -AB123 John"));
    }
}

TEST(TZorvNFeDANFCeFortesTest, PaperHeight) {
    Pagina p;
    while (p.nota().Det.Count() > 1) p.nota().Det.Delete(p.nota().Det.Count() - 1);
    EXPECT_EQ(p.preparar().pagina.alturaMm, 205);
    // A copy of the first item brings the count back to two, and the paper grows by 6 mm, from 205
    // to 211.
    p.nota().Det.Add().Assign(p.nota().Det.Items(0));
    // The expected heights fit units divided by 3.75, rounded, plus 10 mm: 201.3 becomes 201, then
    // 211.
    EXPECT_EQ(p.preparar().pagina.alturaMm, 211);  // 755 / 3.75 = 201.3
    // Zero units would give 10 mm by that sum, so the expected 100 shows a lower limit on the
    // height.
    EXPECT_EQ(TZorvNFeDANFCeFortesFr::AlturaPapel(0), 100);
    // 346.875 / 3.75 is 92.5, which goes down to 92, while the 93.5 of the next line goes up to
    // 94. Rounding halves upwards would give 103 here and break this check alone.
    EXPECT_EQ(TZorvNFeDANFCeFortesFr::AlturaPapel(346.875), 102);  // 92.5 rounds to even
    EXPECT_EQ(TZorvNFeDANFCeFortesFr::AlturaPapel(350.625), 104);  // 93.5 rounds to even
}

TEST(TZorvNFeDANFCeFortesTest, Failures) {
    {
        TZorvNFeDANFCeFortes d;  // no invoice, no component
        // The four print methods share one signature, so a loop over member pointers can require
        // the same message from each of them.
        for (auto f : {&TZorvNFeDANFCeFortes::ImprimirDANFE, &TZorvNFeDANFCeFortes::ImprimirDANFEResumido,
                       &TZorvNFeDANFCeFortes::ImprimirDANFEPDF, &TZorvNFeDANFCeFortes::ImprimirDANFEResumidoPDF})
            EXPECT_EQ(printing::test::mensagemDe([&] { (d.*f)(nullptr); }), "Componente ZorvNFe não atribuído");
    }
    {
        Pagina p;  // an empty collection: its index error
        p.cupom.nfe.NotasFiscais().Clear();
        EXPECT_THROW(p.danfe.ImprimirDANFEPDF(), std::out_of_range);
        // A failed print must not leave a PDF behind; the logo and QR code cases below check the
        // same.
        EXPECT_FALSE(fs::exists(p.pdf()));
    }
    {
        Pagina p;  // a logo that is no file and no image
        p.danfe.Logo = "nao-e-um-arquivo-nem-uma-imagem";
        EXPECT_THROW(p.danfe.ImprimirDANFEPDF(), EImagemInvalida);
        EXPECT_FALSE(fs::exists(p.pdf()));
        // The size of 40 x 20 is what the loop below uses to recognise the logo among the page's
        // images.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        auto arquivo = p.cupom.dir / "logo.png";
        ASSERT_TRUE(logo.save(QString::fromStdString(arquivo.string())));
        // The same setting now names an existing file, so the invoice that failed above must be
        // prepared with the picture on its first page.
        p.danfe.Logo = arquivo.string();
        auto doc = p.preparar();
        bool imagem = false;
        for (const auto& it : doc.paginas.at(0).itens)
            if (it.tipo == platform::report::ItemPagina::Tipo::Imagem && it.imagem.size() == QSize(40, 20))
                imagem = true;
        EXPECT_TRUE(imagem);
    }
    {
        Pagina p;  // a denied invoice is not printed as authorised
        p.nota().procNFe.cStat = 110;
        EXPECT_THROW(p.danfe.ImprimirDANFEPDF(), fiscal::EZorvNFeException);
    }
    {
        Pagina p;  // a text that fits no QR code
        // Lower-case letters need the QR code's byte mode, whose largest symbol holds 2953 bytes,
        // so 3000 cannot fit.
        p.nota().infNFeSupl.qrCode = std::string(3000, 'x');
        EXPECT_TRUE(Tem(printing::test::mensagemDe([&] { p.danfe.ImprimirDANFEPDF(); }), "QR Code"));
        EXPECT_FALSE(fs::exists(p.pdf()));
    }
}

TEST(TZorvNFeDANFCeFortesTest, PreviewAndPrinterByName) {
    zorv::test::DialogosDeTeste dialogos;
    Pagina p;
    p.danfe.MostrarPreview = true;
    // Stays zero if the dialog never opens, so the check for 1 also proves that the preview was
    // shown.
    std::size_t paginas = 0;
    // The answer is registered before printing because the dialog is modal and ImprimirDANFE does
    // not return until it is closed. paginaAtual counts from zero, hence the added one, and the
    // reference cast throws std::bad_cast if another kind of dialog appears.
    platform::ui::teste::ResponderModal([&](QDialog& d) {
        paginas = dynamic_cast<platform::report::TfrmVisualizaRelatorio&>(d).paginaAtual() + 1;
        return int(QDialog::Rejected);
    });
    p.danfe.ImprimirDANFE();
    EXPECT_EQ(paginas, 1u);
    // No answer may be left over, which means the one registered above was used.
    EXPECT_EQ(platform::ui::teste::Pendentes(), 0u);
    // A print file in place of the printer: written without preview.
    p.danfe.ArquivoImpressao = (p.cupom.dir / "danfce.pdf").string();
    // MostrarPreview is still true here and no answer is registered, so the print file has to take
    // precedence over the dialog.
    p.danfe.ImprimirDANFE();
    EXPECT_EQ(PdfTexto(p.cupom.dir / "danfce.pdf").find("DANFE NFC-e") != std::string::npos, true);
    EXPECT_EQ(platform::ui::teste::Pendentes(), 0u);
    // The print file and the preview are both switched off, so that printing gets as far as
    // looking up the printer by name, and the unknown name must appear in the error.
    p.danfe.ArquivoImpressao.clear();
    p.danfe.MostrarPreview = false;
    p.danfe.Impressora = "Impressora Inexistente";
    EXPECT_EQ(printing::test::mensagemDe([&] { p.danfe.ImprimirDANFE(); }),
              "Impressora não encontrada: Impressora Inexistente");
}
