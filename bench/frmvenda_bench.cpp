// Ringing up one item on the sale window (code looked up, item saved, grid and total updated) in a
// sale that already holds item - 1 items. Arguments: the product count, the position of the item
// in the sale, and whether the window is painted after each item (its repaint costs by the rows
// on screen, up to a screenful, not by the items of the sale).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <string>

#include "bench/aplicacao.h"
#include "bench/banco.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "pos/frmvenda.h"

namespace {

namespace ui = zorv::platform::ui;

void BM_VendaRegistraItemNaJanela(benchmark::State& state) {
    const int produtos = static_cast<int>(state.range(0));
    const int posicao = static_cast<int>(state.range(1));
    const bool pinta = state.range(2) != 0;
    auto* c = zorv::bench::BancoDeProdutos(produtos);
    if (!c) {
        state.SkipWithError("no database server (ZORV_DB_HOST)");
        return;
    }
    zorv::bench::AplicacaoGrafica();
    ui::teste::Ativar(true);
    zorv::pos::TfrmVenda janela(nullptr, c);
    janela.show();
    QApplication::setActiveWindow(&janela);
    QApplication::processEvents();
    auto* codigo = janela.findChild<QLineEdit*>(QStringLiteral("edtCodigo"));
    // The items before: saved at once, then shown by the window's full refresh.
    if (posicao > 1) {
        c->Executar(QStringLiteral("INSERT INTO CupomTMP (id_produto, qtd, vlr_unit) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
                    QString::number(posicao - 1) + QStringLiteral(") SELECT CAST(1 + i * 7919 % ") +
                    QString::number(produtos) + QStringLiteral(" AS CHAR), 1, 1 FROM n"));
        janela.AtualizaItens();
        QApplication::processEvents();
    }
    long long i = 0;
    for (auto _ : state) {
        codigo->setText(QString::number(1 + (i++ * 104729) % produtos));
        janela.edtCodigoExit();
        janela.GravaItem();
        if (pinta) QApplication::processEvents();
        // The item goes again (the window's deletion), so every ring-up is at the same position.
        state.PauseTiming();
        ui::teste::ResponderBotao(ui::idYes);
        janela.Excluir1Click();
        ui::teste::Limpar();
        state.ResumeTiming();
    }
    if (janela.Itens() != posicao - 1) state.SkipWithError("the sale lost or gained items");
    janela.hide();
    ui::teste::Ativar(false);
}
BENCHMARK(BM_VendaRegistraItemNaJanela)
    ->ArgsProduct({{1000, 100000, 1000000}, {1, 50, 500}, {0, 1}})
    ->ArgNames({"produtos", "item", "pinta"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
