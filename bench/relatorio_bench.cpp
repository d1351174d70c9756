// A 1,000-row band report (groups, sums, page header and footer) prepared and written as PDF.
#include <benchmark/benchmark.h>

#include "bench/aplicacao.h"
#include "platform/report/exportacao.h"
#include "platform/report/relatorio.h"
#include "tests/support/testsupport.h"

namespace {

using namespace zorv::platform::report;

// Builds a band report in memory, lays it out and exports it to PDF, all inside the timed loop.
// Campo makes one control, Monta gives the report its rows and five bands, and the benchmark
// passes the result through preparar and ExportarPdf. Controls refer to columns by the names given
// to the data source, so the two must change together.
Controle Campo(QString nome, QString campo, QRectF g, QString mascara = {}, TipoControle t = TipoControle::Campo) {
    Controle c;
    c.nome = std::move(nome);
    c.tipo = t;
    c.texto = std::move(campo);
    c.geometria = g;
    c.mascara = std::move(mascara);
    // Masks are used here for numeric columns, so a masked control is right-aligned. The test
    // reads c.mascara because the parameter has already been moved from.
    if (!c.mascara.isEmpty()) c.alinhamento = Alinhamento::Direita;
    return c;
}

void Monta(Relatorio& r, int linhas) {
    std::vector<std::vector<QVariant>> dados;
    // Integer division puts 50 consecutive rows in each group, so 1000 rows make 20 groups already
    // in order. Row 51, for example, has group 1, price 63.75 and quantity 2.5.
    for (int i = 0; i < linhas; ++i)
        dados.push_back({i / 50, QStringLiteral("Produto %1").arg(i), i * 1.25, (i % 7) + 0.5});
    r.fonte = std::make_unique<FonteVetor>(QStringList{"grupo", "nome", "preco", "qtd"}, std::move(dados));
    Banda cab;
    cab.nome = QStringLiteral("Cab");
    cab.tipo = TipoBanda::CabecalhoPagina;
    cab.adiciona(Campo("l", "Relatório de produtos", {0, 0, 400, 16}, {}, TipoControle::Texto));
    r.adiciona(std::move(cab));
    Banda g;
    g.nome = QStringLiteral("Grupo");
    g.tipo = TipoBanda::CabecalhoGrupo;
    g.grupo = {QStringLiteral("grupo")};
    g.adiciona(Campo("c", "grupo", {0, 0, 200, 14}));
    r.adiciona(std::move(g));
    Banda d;
    // The detail band sets no type and so relies on Banda's default.
    d.nome = QStringLiteral("Det");
    d.altura = 14;
    d.adiciona(Campo("n", "nome", {10, 0, 300, 14}));
    d.adiciona(Campo("p", "preco", {320, 0, 100, 14}, QStringLiteral("###,###,##0.00")));
    d.adiciona(Campo("q", "qtd", {430, 0, 100, 14}, QStringLiteral("###,###,###,###0.000")));
    r.adiciona(std::move(d));
    Banda f;
    f.nome = QStringLiteral("RodGrupo");
    f.tipo = TipoBanda::RodapeGrupo;
    // Ties the footer to the group header by that band's name, so renaming one means renaming
    // both.
    f.pai = QStringLiteral("Grupo");
    // The product is taken row by row before summing: rows 0 to 49, the first group, add up to
    // 5420.625 before the mask is applied.
    f.adiciona(
        Campo("s", "SUM(preco*qtd)", {320, 0, 200, 14}, QStringLiteral("###,###,##0.00"), TipoControle::Expressao));
    r.adiciona(std::move(f));
    Banda p;
    p.nome = QStringLiteral("Rod");
    p.tipo = TipoBanda::RodapePagina;
    p.adiciona(Campo("pg", "Página ", {0, 0, 200, 14}, {}, TipoControle::Sistema));
    r.adiciona(std::move(p));
}

void BM_RelatorioPdf(benchmark::State& state) {
    zorv::bench::AplicacaoGrafica();
    zorv::test::TempDir dir;
    QString caminho = QString::fromStdString((dir / "r.pdf").string());
    for (auto _ : state) {
        Relatorio r;
        Monta(r, static_cast<int>(state.range(0)));
        Documento doc = r.preparar();
        ExportarPdf(doc, caminho);
        state.counters["paginas"] = static_cast<double>(doc.paginas.size());
    }
    // Counts report rows as items, so the output shows rows per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RelatorioPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
