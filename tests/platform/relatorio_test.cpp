/*
 * Checks the report engine from data source to output. Each test builds a Relatorio out of bands
 * and controls, mostly gives it a row source, and calls preparar, which lays the rows out into a
 * Documento of pages. That document is then exported to PDF, text, CSV or HTML, sent to printer
 * setup or shown in the preview. Results are read back with outside tools or parsers where
 * possible, so an exporter is not judged by its own code. Bands refer to each other by name
 * through pai, and hooks may change or suppress them while preparar runs.
 */
#include "platform/report/relatorio.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrinter>
#include <QPushButton>
#include <QXmlStreamReader>
#include <filesystem>

#include "platform/report/exportacao.h"
#include "platform/report/impressao.h"
#include "platform/report/mascara.h"
#include "platform/report/visualizacao.h"
#include "tests/support/dialogos.h"
#include "tests/support/testdb.h"
#include "tests/support/testsupport.h"

using namespace zorv;
using namespace zorv::platform::report;
namespace fs = std::filesystem;

namespace {

// Leaves tipo at the default of Controle, which the tests use for fixed text; Dado builds on this
// and then sets another kind.
Controle Texto(QString nome, QString texto, QRectF g, Alinhamento a = Alinhamento::Esquerda) {
    Controle c;
    c.nome = std::move(nome);
    c.texto = std::move(texto);
    c.geometria = g;
    c.alinhamento = a;
    return c;
}

// The meaning of texto depends on tipo: a field name for Campo, an expression for Expressao, and a
// prefix printed before the value for Sistema, as in "Data: ".
Controle Dado(TipoControle tipo, QString nome, QString texto, QRectF g, QString mascara = {},
              Alinhamento a = Alinhamento::Esquerda) {
    Controle c = Texto(std::move(nome), std::move(texto), g, a);
    c.tipo = tipo;
    c.mascara = std::move(mascara);
    return c;
}

Banda NovaBanda(QString nome, TipoBanda tipo, double altura) {
    Banda b;
    b.nome = std::move(nome);
    b.tipo = tipo;
    b.altura = altura;
    return b;
}

std::string PdfTexto(const fs::path& pdf) {
    std::string out;
    // The final dash sends the text to standard output, where RunCommand collects it. EXPECT is
    // used because the ASSERT macros return without a value and so do not compile in a function
    // that returns a string.
    EXPECT_EQ(test::RunCommand("pdftotext -layout '" + pdf.string() + "' -", &out), 0);
    return out;
}

std::string PdfInfo(const fs::path& pdf) {
    std::string out;
    EXPECT_EQ(test::RunCommand("pdfinfo '" + pdf.string() + "'", &out), 0);
    return out;
}

int Paginas(const fs::path& pdf) {
    std::string info = PdfInfo(pdf);
    auto p = info.find("Pages:");
    // Skips the 6 characters of "Pages:"; stoi then passes over the padding and stops at the line
    // end. A missing label gives -1, which matches no real page count.
    return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

// Sales by date and seller: groups over two fields, the sold quantity summed per group and in all.
void VendasPorDia(Relatorio& r) {
    // The caller must set r.fonte with the fields named here, sorted by dt_venda and id_vendedor,
    // since a group ends when the next row differs.
    r.titulo = QStringLiteral("Vendas por dia");
    auto& t = r.adiciona(NovaBanda("Titulo", TipoBanda::Titulo, 24));
    t.adiciona(Texto("lTitulo", QStringLiteral("VENDAS POR DIA"), {0, 0, 0, 20}, Alinhamento::Centro)).fonte.pixels =
        14;
    auto& g = r.adiciona(NovaBanda("CabDia", TipoBanda::CabecalhoGrupo, 16));
    // A change in either field starts a new group, so two sellers on one day get separate headers
    // and footers.
    g.grupo = {QStringLiteral("dt_venda"), QStringLiteral("id_vendedor")};
    g.adiciona(Dado(TipoControle::Campo, "cDia", "dt_venda", {0, 0, 120, 14}));
    g.adiciona(Dado(TipoControle::Campo, "cVendedor", "id_vendedor", {130, 0, 120, 14}));
    auto& d = r.adiciona(NovaBanda("Det", TipoBanda::Detalhe, 14));
    d.adiciona(Dado(TipoControle::Campo, "cProduto", "ds_produto", {20, 0, 200, 14}));
    d.adiciona(
        Dado(TipoControle::Campo, "cQtd", "qt_venda", {300, 0, 120, 14}, "###,###,###,###0.000", Alinhamento::Direita));
    auto& f = r.adiciona(NovaBanda("RodDia", TipoBanda::RodapeGrupo, 16));
    // Ties this footer to its header by the header's nome; a renamed header needs the same change
    // here.
    f.pai = QStringLiteral("CabDia");
    f.adiciona(Dado(TipoControle::Expressao, "eItens", "COUNT", {20, 0, 150, 14})).texto = QStringLiteral("COUNT");
    // back() is the control added just above. The quoted part of the mask is literal text, so a
    // count of 2 prints as "2 itens".
    f.controles.back().mascara = QStringLiteral("0' itens'");
    f.adiciona(Dado(TipoControle::Expressao, "eQtdDia", "SUM(qt_venda)", {300, 0, 120, 14}, "###,###,###,###0.000",
                    Alinhamento::Direita));
    auto& s = r.adiciona(NovaBanda("Resumo", TipoBanda::Resumo, 16));
    s.adiciona(Texto("lTotal", QStringLiteral("TOTAL GERAL"), {20, 0, 150, 14}));
    // The same expression as in the group footer. The band decides its range: there it covers one
    // group, here all rows.
    s.adiciona(Dado(TipoControle::Expressao, "eQtd", "SUM(qt_venda)", {300, 0, 120, 14}, "###,###,###,###0.000",
                    Alinhamento::Direita));
}

}  // namespace

TEST(FormatarMascaraTest, DelphiMasks) {
    // In the masks the comma groups and the dot marks decimals, while the output uses the
    // Brazilian signs the other way round. A leading sign in the mask is literal, so 5 under "-#"
    // prints as -5,00. A section after the semicolon serves negative values and drops their minus:
    // -4 gives (4,00). 10.235 and 1.2345 have no exact binary form, yet must round up as their
    // decimal digits read.
    struct Caso {
        const char* mascara;
        double valor;
        const char* texto;
    } casos[] = {
        {"###,###,###,##0.00", 10.235, "10,24"},
        {"###,###,###,##0.00", 1234567.891, "1.234.567,89"},
        {"###,###,###,##0.00", 0, "0,00"},
        {"###,###,###,##0.00", -2.5, "-2,50"},
        {"-#,###,##0.00", 5, "-5,00"},
        {"+#,###,##0.00", 1234.5, "+1.234,50"},
        {"#,###,##0.00", 0.005, "0,01"},
        {"###,###,###,###0.000", 1.2345, "1,235"},
        {"###,###,###,###0.000", 12345.5, "12.345,500"},
        {"0' itens'", 3, "3 itens"},
        {"0.00;(0.00)", -4, "(4,00)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarMascara(QString::fromLatin1(c.mascara), c.valor).toStdString(), c.texto) << c.mascara;
}

TEST(RelatorioTest, GroupsAndSumsOverMariaDbToPdf) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    auto& con = tdb.conexao();
    con.Executar(
        "CREATE TABLE rel_venda (dt_venda DATE, id_vendedor INT, ds_produto VARCHAR(40), qt_venda "
        "DECIMAL(12,3))");
    // Three groups result: 01/03 with seller 1 sums 2.5 + 1.25 = 3.75, 01/03 with seller 2 has 3,
    // and 02/03 with seller 1 has 10.125. Together they make 16.875.
    con.Executar(
        "INSERT INTO rel_venda VALUES ('2026-03-01',1,'Arroz',2.5),('2026-03-01',1,'Feijão',1.25),"
        "('2026-03-01',2,'Café',3),('2026-03-02',1,'Açúcar',10.125)");
    Relatorio r;
    VendasPorDia(r);
    // The question mark is bound to the 0 in the vector, which lets all four rows through. The
    // ORDER BY has to start with the two group fields, or equal groups would be split and printed
    // twice.
    r.fonte = std::make_unique<FonteSql>(con.db(),
                                         QStringLiteral("SELECT * FROM rel_venda WHERE qt_venda > ? "
                                                        "ORDER BY dt_venda, id_vendedor, ds_produto"),
                                         std::vector<QVariant>{0});
    Documento doc = r.preparar();
    test::TempDir dir;
    fs::path pdf = dir / "vendas.pdf";
    ExportarPdf(doc, QString::fromStdString(pdf.string()));
    std::string texto = PdfTexto(pdf);
    EXPECT_NE(texto.find("VENDAS POR DIA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("01/03/2026"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Feijão"), std::string::npos) << texto;
    EXPECT_NE(texto.find("2 itens"), std::string::npos) << texto;  // 01/03, seller 1
    EXPECT_NE(texto.find("3,750"), std::string::npos) << texto;    // its sum
    EXPECT_NE(texto.find("1 itens"), std::string::npos) << texto;  // seller 2 and 02/03 reset the count
    EXPECT_NE(texto.find("16,875"), std::string::npos) << texto;   // the whole sum
    // 13,875 would be 3,750 + 10,125, the sum of seller 1 over both days.
    EXPECT_EQ(texto.find("13,875"), std::string::npos) << texto;   // no group sum carried over
    std::string info = PdfInfo(pdf);
    EXPECT_EQ(Paginas(pdf), 1);
    EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;  // A4
    // pdfinfo pads its labels, so the value starts 17 characters after the start of "Title:". This
    // ties the text to the title entry rather than to some other line.
    EXPECT_EQ(info.find("Vendas por dia"), info.find("Title:") + 17) << info;
}

TEST(RelatorioTest, FailingQueryGivesDriverMessageAndNoFile) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    Relatorio r;
    VendasPorDia(r);
    // Built outside the try block, so the failure is expected when the report is prepared, not
    // when the source is created.
    r.fonte = std::make_unique<FonteSql>(tdb.conexao().db(), QStringLiteral("SELECT * FROM tabela_que_nao_existe"));
    test::TempDir dir;
    fs::path pdf = dir / "x.pdf";
    try {
        Documento doc = r.preparar();
        ExportarPdf(doc, QString::fromStdString(pdf.string()));
        FAIL() << "no error";
    } catch (const ERelatorio& e) {
        EXPECT_NE(std::string(e.what()).find("tabela_que_nao_existe"), std::string::npos) << e.what();
    }
    // The error must come before a file is created, so not even an empty PDF may remain.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(RelatorioTest, PageBreaksRepeatHeadersAndCarryTotals) {
    std::vector<std::vector<QVariant>> linhas;
    // 120 rows of 1.5 give a known total of 180 and are enough to fill more than one page.
    for (int i = 1; i <= 120; ++i) linhas.push_back({i, i % 2 ? QStringLiteral("ímpar") : QStringLiteral("par"), 1.5});
    Relatorio r;
    r.fonte = std::make_unique<FonteVetor>(QStringList{"n", "tipo", "valor"}, std::move(linhas));
    auto& ph = r.adiciona(NovaBanda("CabPag", TipoBanda::CabecalhoPagina, 16));
    ph.adiciona(Texto("lCab", QStringLiteral("CABECALHO DA PAGINA"), {0, 0, 300, 14}));
    auto& ch = r.adiciona(NovaBanda("CabCol", TipoBanda::CabecalhoColuna, 16));
    ch.adiciona(Texto("lCol", QStringLiteral("NUMERO"), {0, 0, 100, 14}));
    auto& d = r.adiciona(NovaBanda("Det", TipoBanda::Detalhe, 14));
    d.adiciona(Dado(TipoControle::Campo, "cN", "n", {0, 0, 100, 14}, "0000"));
    // In a detail band SUM covers the rows printed so far: row 1 shows 1,50, row 2 shows 3,00 and
    // row 120 shows 180,00.
    d.adiciona(Dado(TipoControle::Expressao, "eCorrente", "SUM(valor)", {200, 0, 100, 14}, "0.00"));
    auto& pf = r.adiciona(NovaBanda("RodPag", TipoBanda::RodapePagina, 16));
    auto& sis = pf.adiciona(Dado(TipoControle::Sistema, "sPag", "Página ", {0, 0, 200, 14}));
    sis.sistema = DadoSistema::Pagina;
    auto& tot = pf.adiciona(Dado(TipoControle::Sistema, "sTot", " de ", {200, 0, 100, 14}));
    // The total is known only once the last page is laid out, yet the footer of page 1 must show
    // it too. The test therefore looks for " de " followed by the page count on every page.
    tot.sistema = DadoSistema::TotalPaginas;
    // In the page footer COUNT covers only the rows of that page.
    pf.adiciona(Dado(TipoControle::Expressao, "eNaPagina", "COUNT", {400, 0, 100, 14}, "0' linhas'"));
    auto& s = r.adiciona(NovaBanda("Resumo", TipoBanda::Resumo, 16));
    // The product is taken row by row before summing: 120 times 3 is 360.
    s.adiciona(Dado(TipoControle::Expressao, "eSoma", "SUM(valor*2)", {200, 0, 200, 14}, "#,##0.00"));
    Documento doc = r.preparar();
    // With a single page the checks on repeated headers and page breaks would prove nothing.
    ASSERT_GE(doc.paginas.size(), 2u);
    test::TempDir dir;
    fs::path txt = dir / "r.txt";
    ExportarTexto(doc, QString::fromStdString(txt.string()));
    std::string t = test::ReadFile(txt);
    std::size_t n = doc.paginas.size();
    auto conta = [&](const std::string& s) {
        std::size_t c = 0;
        for (auto p = t.find(s); p != std::string::npos; p = t.find(s, p + 1)) ++c;
        return c;
    };
    EXPECT_EQ(conta("CABECALHO DA PAGINA"), n);
    EXPECT_EQ(conta("NUMERO"), n);
    EXPECT_EQ(conta(" de " + std::to_string(n)), n) << t;
    // The form feed stands between pages and not after the last one, hence one less than the page
    // count.
    EXPECT_EQ(conta("\f"), n - 1);
    EXPECT_NE(t.find("0120"), std::string::npos);
    EXPECT_NE(t.find("180,00"), std::string::npos);  // running sum on the last row
    EXPECT_NE(t.find("360,00"), std::string::npos);  // summary over every row
    // Rows per page add up to all rows: the page counts reset after each footer.
    std::size_t somaLinhas = 0;
    // p is the space before "linhas". Searching back from p - 1 skips that space and finds the one
    // before the number, so the digits lie between the two: in " 45 linhas" the substring is "45".
    for (auto p = t.find(" linhas"); p != std::string::npos; p = t.find(" linhas", p + 1)) {
        auto ini = t.rfind(' ', p - 1);
        somaLinhas += std::stoul(t.substr(ini + 1, p - ini - 1));
    }
    EXPECT_EQ(somaLinhas, 120u) << t;
    fs::path pdf = dir / "r.pdf";
    ExportarPdf(doc, QString::fromStdString(pdf.string()));
    EXPECT_EQ(Paginas(pdf), static_cast<int>(n));
}

TEST(RelatorioTest, EveryBandKindAndOption) {
    std::vector<std::vector<QVariant>> linhas = {
        {QStringLiteral("A"), 1}, {QStringLiteral("A"), 2}, {QStringLiteral("B"), 3}};
    std::vector<std::vector<QVariant>> subLinhas = {{QStringLiteral("x")}, {QStringLiteral("y")}};
    Relatorio r;
    // The height of 400 is there to be replaced: antesImprimir sets 150, and both the document and
    // the PDF are checked for it. If the hook ran after the page size was taken, 400 would show
    // up.
    r.pagina = {74, 400, 1, 2, 1, 0};
    // The report fits on one page, which is both first and last, so these two options together
    // must remove the page header and the page footer altogether.
    r.opcoes.cabecalhoPrimeiraPagina = false;
    r.opcoes.rodapeUltimaPagina = false;
    r.fonte = std::make_unique<FonteVetor>(QStringList{"grupo", "n"}, std::move(linhas));
    int detalhes = 0;
    r.antesImprimir = [&](Relatorio& rel) { rel.pagina.alturaMm = 150; };  // paper height set before printing
    r.adiciona(NovaBanda("Titulo", TipoBanda::Titulo, 14))
        .adiciona(Texto("l", "TITULO", {0, 0, 0, 14}, Alinhamento::Centro));
    r.adiciona(NovaBanda("CabPag", TipoBanda::CabecalhoPagina, 14)).adiciona(Texto("l", "CABPAG", {0, 0, 0, 14}));
    r.adiciona(NovaBanda("CabCol", TipoBanda::CabecalhoColuna, 14)).adiciona(Texto("l", "CABCOL", {0, 0, 0, 14}));
    auto& g = r.adiciona(NovaBanda("CabGrupo", TipoBanda::CabecalhoGrupo, 14));
    g.grupo = {QStringLiteral("grupo")};
    g.adiciona(Dado(TipoControle::Campo, "c", "grupo", {0, 0, 0, 14})).texto = QStringLiteral("grupo");
    auto& d = r.adiciona(NovaBanda("Det", TipoBanda::Detalhe, 14));
    auto& memo = d.adiciona(Texto("mMemo", {}, {0, 0, 100, 10}));
    memo.memo = true;
    // Runs before the band is measured, so the text set here decides the band's height. The
    // counter relies on one call per row in row order: a further call just to measure would move
    // the long text away from the second row.
    d.antesImprimir = [&](Banda& b, bool&) {
        ++detalhes;
        b.controle("mMemo").texto = detalhes == 2
                                        ? QStringLiteral("um texto longo que quebra em varias linhas na banda")
                                        : QStringLiteral("curto");
    };
    auto& filha = r.adiciona(NovaBanda("Filha", TipoBanda::Filha, 10));
    // Children form a chain by name: Fixa follows Filha, which follows Det, so both print after
    // each detail row.
    filha.pai = QStringLiteral("Det");
    auto& vermelho = filha.adiciona(Texto("lFilha", "FILHA", {0, 0, 0, 10}, Alinhamento::Direita));
    vermelho.fonte.cor = Qt::red;
    vermelho.fonte.negrito = true;
    auto& fixa = r.adiciona(NovaBanda("Fixa", TipoBanda::Filha, 12));
    fixa.pai = QStringLiteral("Filha");
    // Keeps the band at its 12 pixels although its memo text needs more lines, in contrast to
    // mMemo, whose band grows.
    fixa.fixa = true;
    fixa.adiciona(Texto("mFixa", QStringLiteral("texto longo que quebraria em muitas linhas se a banda crescesse"),
                        {0, 0, 100, 12}))
        .memo = true;
    auto& rg = r.adiciona(NovaBanda("RodGrupo", TipoBanda::RodapeGrupo, 14));
    rg.pai = QStringLiteral("CabGrupo");
    rg.adiciona(Dado(TipoControle::Expressao, "eSoma", "SUM(n)", {0, 0, 0, 14}, "'soma '0"));
    auto& sumario = r.adiciona(NovaBanda("Oculto", TipoBanda::Resumo, 14));
    sumario.adiciona(Texto("l", "NAO APARECE", {0, 0, 0, 14}));
    // The flag comes in by reference, and clearing it drops this band only; the second summary
    // band still prints.
    sumario.antesImprimir = [](Banda&, bool& imprimir) { imprimir = false; };
    auto& res = r.adiciona(NovaBanda("Resumo", TipoBanda::Resumo, 20));
    // Built by hand because the helpers do not set caneta or imagem. The text checks cannot see
    // the line or the image; they are here so that layout and the exporters have to cope with
    // them.
    Controle linha;
    linha.nome = QStringLiteral("linha");
    linha.tipo = TipoControle::Linha;
    linha.geometria = {0, 0, 200, 8};
    linha.caneta = 2;
    res.adiciona(linha);
    Controle img;
    img.nome = QStringLiteral("img");
    img.tipo = TipoControle::Imagem;
    img.geometria = {0, 8, 200, 40};
    img.imagem = QImage(5, 5, QImage::Format_RGB32);
    // A QImage made from a size and format has undefined pixels until it is filled.
    img.imagem.fill(Qt::black);
    img.suave = false;
    res.adiciona(img);
    res.adiciona(Dado(TipoControle::Sistema, "sData", "Data: ", {0, 50, 0, 14})).sistema = DadoSistema::Data;
    r.adiciona(NovaBanda("RodPag", TipoBanda::RodapePagina, 14)).adiciona(Texto("l", "RODPAG", {0, 0, 0, 14}));

    SubDetalhe sub;
    sub.nome = QStringLiteral("Sub");
    sub.fonte = std::make_unique<FonteVetor>(QStringList{"s"}, std::move(subLinhas));
    sub.adiciona(NovaBanda("SubCab", TipoBanda::CabecalhoColuna, 10)).adiciona(Texto("l", "SUBCAB", {10, 0, 0, 10}));
    sub.adiciona(NovaBanda("SubDet", TipoBanda::Detalhe, 10))
        .adiciona(Dado(TipoControle::Campo, "c", "s", {10, 0, 0, 10}));
    sub.adiciona(NovaBanda("SubRes", TipoBanda::Resumo, 10))
        .adiciona(Dado(TipoControle::Expressao, "e", "COUNT", {10, 0, 0, 10}, "'sub '0"));
    // Reads the position of the master source, which counts from 1, so the value 3 means the third
    // row. The lambda holds r by reference, so r must outlive each call to preparar.
    sub.antesImprimir = [&](SubDetalhe&, bool& imprimir) { imprimir = r.fonte->registro() != 3; };
    r.adiciona(std::move(sub));

    Documento doc = r.preparar();
    // The later checks look only at paginas[0], so everything has to be on that page.
    ASSERT_EQ(doc.paginas.size(), 1u);
    EXPECT_EQ(doc.pagina.alturaMm, 150);
    test::TempDir dir;
    auto caminho = [&](const char* n) { return QString::fromStdString((dir / n).string()); };
    ExportarTexto(doc, caminho("r.txt"));
    std::string t = test::ReadFile(dir / "r.txt");
    // Title, no page header on the first page, column header, groups, details with children,
    // two sub-details of two rows (the third master row skips its own), sums per group; no page footer on
    // the last page, the hidden summary left out.
    std::vector<std::string> ordem = {"TITULO", "CABCOL", "A",     "curto",    "FILHA",  "texto longo", "SUBCAB",
                                      "x",      "y",      "sub 2", "um texto", "FILHA",  "SUBCAB",      "sub 2",
                                      "soma 3", "B",      "curto", "FILHA",    "soma 3", "Data: "};
    // Each search starts behind the previous match, so repeated words have to occur again further
    // on. "sub 2" appears twice because the count starts anew for each master row, and "soma 3"
    // twice because group A has 1 + 2 and group B has 3. Extra text in between would pass
    // unnoticed, which is why the absent texts are checked separately.
    std::size_t pos = 0;
    for (const auto& o : ordem) {
        auto p = t.find(o, pos);
        ASSERT_NE(p, std::string::npos) << o << " after " << pos << "\n" << t;
        pos = p + o.size();
    }
    EXPECT_EQ(t.find("CABPAG"), std::string::npos);
    EXPECT_EQ(t.find("RODPAG"), std::string::npos);
    EXPECT_EQ(t.find("NAO APARECE"), std::string::npos);
    // The first "soma 3" closes group A, so only the third row and what follows it remain to be
    // searched.
    EXPECT_EQ(t.find("SUBCAB", t.find("soma 3") + 1), std::string::npos) << "the third row printed its sub-detail";

    // The memo band grew to its lines; the fixed band kept 12 pixels; the red text is kept.
    const ItemPagina* longo = nullptr;
    const ItemPagina* fixo = nullptr;
    for (const auto& it : doc.paginas[0].itens) {
        if (it.texto.startsWith(u"um texto")) longo = &it;
        if (it.texto.startsWith(u"texto longo")) fixo = &it;
        if (it.texto == u"FILHA") {
            EXPECT_EQ(it.fonte.cor, QColor(Qt::red));
        }
    }
    ASSERT_TRUE(longo && fixo);
    // The control was given a height of 10, so more than 25 shows that the wrapped lines enlarged
    // it.
    EXPECT_GT(longo->retangulo.height(), 25);
    // The extra 0.01 allows for floating-point error in the layout.
    EXPECT_LE(fixo->retangulo.height(), 12.01);

    ExportarPdf(doc, caminho("r.pdf"));
    std::string info = PdfInfo(dir / "r.pdf");
    // A point is 1/72 inch: 74 / 25.4 * 72 is about 209.8 and 150 / 25.4 * 72 about 425.2, which
    // pdfinfo rounds.
    EXPECT_NE(info.find("210 x 425 pts"), std::string::npos) << info;  // 74 x 150 mm
    std::string pdf = PdfTexto(dir / "r.pdf");
    EXPECT_NE(pdf.find("TITULO"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("sub 2"), std::string::npos) << pdf;

    ExportarCsv(doc, caminho("r.csv"));
    std::string csv = test::ReadFile(dir / "r.csv");
    // rfind from position 0 tests the start of the file. Here each band becomes a row of its own,
    // ended by CR and LF.
    EXPECT_EQ(csv.rfind("TITULO\r\nCABCOL\r\nA\r\ncurto\r\nFILHA\r\n", 0), 0u) << csv;
    EXPECT_NE(csv.find("SUBCAB\r\nx\r\ny\r\nsub 2\r\n"), std::string::npos) << csv;
    ExportarHtml(doc, caminho("r.html"));
    std::string html = test::ReadFile(dir / "r.html");
    // The whole cell is compared, so the order of the style entries matters too: weight, colour,
    // then alignment. The plain title cell below carries just its alignment.
    EXPECT_NE(html.find("<td style=\"font-weight:bold;color:#ff0000;text-align:right;\">FILHA</td>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("<td style=\"text-align:center;\">TITULO</td>"), std::string::npos) << html;
    EXPECT_EQ(html.find("NAO APARECE"), std::string::npos);
}

TEST(RelatorioTest, CsvAndHtmlParseBack) {
    std::vector<std::vector<QVariant>> linhas = {{QStringLiteral("Arroz, tipo 1"), 1234.5},
                                                 {QStringLiteral("Café \"forte\""), 2.25}};
    Relatorio r;
    r.titulo = QStringLiteral("Preços & produtos");
    r.fonte = std::make_unique<FonteVetor>(QStringList{"nome", "preco"}, std::move(linhas));
    auto& c = r.adiciona(NovaBanda("Cab", TipoBanda::CabecalhoColuna, 14));
    c.adiciona(Texto("l1", "Produto", {0, 0, 200, 14}));
    c.adiciona(Texto("l2", "Preço", {300, 0, 100, 14}, Alinhamento::Direita));
    auto& d = r.adiciona(NovaBanda("Det", TipoBanda::Detalhe, 14));
    // The right-hand column is added first on purpose. The name must still come out as cell 0, so
    // cells are ordered by position on the page and not by the order of adding.
    d.adiciona(Dado(TipoControle::Campo, "c2", "preco", {300, 0, 100, 14}, "###,###,##0.00", Alinhamento::Direita));
    d.adiciona(Dado(TipoControle::Campo, "c1", "nome", {0, 0, 200, 14}));
    Documento doc = r.preparar();
    test::TempDir dir;
    fs::path csv = dir / "r.csv", html = dir / "r.html";
    ExportarCsv(doc, QString::fromStdString(csv.string()));
    ExportarHtml(doc, QString::fromStdString(html.string()));

    std::string json;
    // newline='' leaves line ends to the csv module. json.dumps writes non-ASCII letters as
    // escapes, so the accents survive whatever encoding the console uses.
    ASSERT_EQ(test::RunCommand("python3 -c \"import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], "
                               "newline='', encoding='utf-8')))))\" '" +
                                   csv.string() + "'",
                               &json),
              0);
    QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(json)).array();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray()[1].toString(), QStringLiteral("Preço"));
    EXPECT_EQ(rows[1].toArray()[0].toString(), QStringLiteral("Arroz, tipo 1"));
    EXPECT_EQ(rows[1].toArray()[1].toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(rows[2].toArray()[0].toString(), QStringLiteral("Café \"forte\""));
    EXPECT_EQ(rows[2].toArray()[1].toString(), QStringLiteral("2,25"));

    QFile f(QString::fromStdString(html.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An XML reader is stricter than a browser: the exported HTML must be well formed, with the
    // ampersand in the title escaped, or parsing stops.
    QXmlStreamReader x(&f);
    std::vector<QStringList> celulas;
    QString titulo;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"title") titulo = x.readElementText();
        // A row must be opened before its cells arrive, because the next line appends to the last
        // one.
        if (x.isStartElement() && x.name() == u"tr") celulas.emplace_back();
        if (x.isStartElement() && x.name() == u"td") celulas.back() << x.readElementText();
    }
    // The loop also ends on a parse error, so this check tells a broken file from one read to its
    // end.
    ASSERT_FALSE(x.hasError()) << x.errorString().toStdString();
    EXPECT_EQ(titulo, QStringLiteral("Preços & produtos"));
    ASSERT_EQ(celulas.size(), 3u);
    EXPECT_EQ(celulas[2], (QStringList{QStringLiteral("Café \"forte\""), QStringLiteral("2,25")}));
}

TEST(RelatorioTest, EmptySourcePrintsNoPageWhenAsked) {
    for (bool nada : {true, false}) {
        Relatorio r;
        // With the option on, an empty source gives no page at all; with it off, one page is still
        // produced although there are no rows.
        r.opcoes.nadaSeVazio = nada;
        r.fonte = std::make_unique<FonteVetor>(QStringList{"a"}, std::vector<std::vector<QVariant>>{});
        r.adiciona(NovaBanda("Det", TipoBanda::Detalhe, 14)).adiciona(Texto("l", "DET", {0, 0, 0, 14}));
        r.adiciona(NovaBanda("Res", TipoBanda::Resumo, 14)).adiciona(Texto("l", "RES", {0, 0, 0, 14}));
        Documento doc = r.preparar();
        EXPECT_EQ(doc.paginas.size(), nada ? 0u : 1u) << nada;
    }
}

TEST(RelatorioTest, UnwritablePathLeavesNoPartialFile) {
    Relatorio r;
    r.adiciona(NovaBanda("Det", TipoBanda::Detalhe, 14)).adiciona(Texto("l", "DET", {0, 0, 0, 14}));
    Documento doc = r.preparar();
    test::TempDir dir;
    fs::create_directory(dir / "r.pdf");  // the name is taken by a folder: the file cannot be put there
    // The format is passed explicitly, so the same .pdf name serves all four. The second path lies
    // in a folder that does not exist and must not be created.
    for (auto formato : {Formato::Pdf, Formato::Texto, Formato::Csv, Formato::Html}) {
        EXPECT_THROW(Exportar(doc, QString::fromStdString((dir / "r.pdf").string()), formato), ERelatorio);
        EXPECT_THROW(Exportar(doc, QString::fromStdString((dir / "falta" / "r.pdf").string()), formato), ERelatorio);
    }
    // Lists the folder after all eight failed exports: one entry means that no temporary file was
    // left beside the target, and the blocking folder itself must still be empty.
    std::vector<fs::path> restos;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) restos.push_back(e.path());
    ASSERT_EQ(restos.size(), 1u);
    EXPECT_TRUE(fs::is_directory(restos[0]) && fs::is_empty(restos[0]));
}

TEST(RelatorioTest, PrinterIsChosenByName) {
    Relatorio r;
    r.adiciona(NovaBanda("Det", TipoBanda::Detalhe, 14));
    Documento doc = r.preparar();
    QPrinter printer;
    OpcoesImpressao o;
    // An unknown name must raise an error that repeats it, not fall back silently to another
    // printer.
    o.impressora = QStringLiteral("Impressora Que Nao Existe");
    o.copias = 2;
    try {
        ConfigurarImpressora(printer, doc, o);
        FAIL() << "no error";
    } catch (const ERelatorio& e) {
        EXPECT_NE(std::string(e.what()).find("Impressora Que Nao Existe"), std::string::npos);
    }
}

TEST(RelatorioTest, PreviewIsModalAndPages) {
    test::DialogosDeTeste dialogos;
    std::vector<std::vector<QVariant>> linhas;
    for (int i = 0; i < 200; ++i) linhas.push_back({i});
    Relatorio r;
    r.fonte = std::make_unique<FonteVetor>(QStringList{"n"}, std::move(linhas));
    r.adiciona(NovaBanda("Det", TipoBanda::Detalhe, 14)).adiciona(Dado(TipoControle::Campo, "c", "n", {0, 0, 0, 14}));
    Documento doc = r.preparar();
    // At least three pages, so that jumping to the last one differs from moving on by a single
    // page.
    ASSERT_GT(doc.paginas.size(), 2u);
    test::TempDir dir;
    std::size_t ultima = 0;
    // The answer is registered before Visualizar is called, because a modal dialog holds the
    // caller until it closes. The closure works the buttons and then returns the dialog's result.
    platform::ui::teste::ResponderModal([&](QDialog& d) {
        auto& frm = dynamic_cast<TfrmVisualizaRelatorio&>(d);
        EXPECT_TRUE(frm.windowState() & Qt::WindowMaximized);
        frm.btnUltima->click();
        // Copied out so that it can be compared after the dialog has closed. Pages count from 0,
        // so the last one is the size less 1.
        ultima = frm.paginaAtual();
        frm.btnZoomMais->click();
        EXPECT_GT(frm.zoom(), 1.0);
        EXPECT_TRUE(frm.salvarComo(QString::fromStdString((dir / "v.html").string())));
        return int(QDialog::Rejected);
    });
    OpcoesImpressao maximizada;
    maximizada.maximizada = true;
    Visualizar(doc, maximizada);
    EXPECT_EQ(ultima, doc.paginas.size() - 1);
    EXPECT_TRUE(fs::exists(dir / "v.html"));
    // Stops here when nothing was shown, as back() on an empty list is undefined.
    ASSERT_FALSE(platform::ui::teste::Mostrados().empty());
    EXPECT_EQ(platform::ui::teste::Mostrados().back().objectName, QStringLiteral("frmVisualizaRelatorio"));
}
