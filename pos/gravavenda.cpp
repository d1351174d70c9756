/*
 * Records a sale in three dependent steps inside one transaction. GravaVenda first reduces the
 * payments to numbered pairs and builds an insert with as many process columns as there are pairs.
 * The Venda row takes its total from CupomTMP, the items are copied under the new id, and the
 * stock movements are derived from the items just written, so the order of the steps is fixed.
 * CupomTMP is a temporary table, so the connection passed in must be the one it was created on.
 */
#include "pos/gravavenda.h"

#include <QSqlQuery>
#include <QVariant>

#include "platform/db/conexao.h"

namespace zorv::pos {

namespace {

// A key typed as text: SQL NULL when empty.
QVariant chave(const std::string& texto) {
    // A typed null is bound as SQL NULL; an empty string would reach the server as text.
    if (texto.empty()) return QVariant(QMetaType(QMetaType::QString));
    return QString::fromStdString(texto);
}

// Money travels as text with two decimals, so no binary floating-point value comes between
// Currency and the column.
QVariant valor(platform::Currency v) { return QString::fromStdString(v.toString(2)); }

// The callback is optional and runs after the statement succeeded, with the transaction still
// open.
void executa(platform::Conexao& c, const QString& sql, const std::vector<QVariant>& params, EtapaGravacao etapa,
             const std::function<void(EtapaGravacao)>& aposEtapa) {
    c.Executar(sql, params);
    if (aposEtapa) aposEtapa(etapa);
}

}  // namespace

PagamentosVenda ParesPagamento(const std::vector<LinhaPagamento>& linhas) {
    PagamentosVenda r;
    for (const LinhaPagamento& l : linhas) {
        // Skipped rows take no number and ask for no document: 50,00, 0,00 and 20,00 give pair 1
        // with 50,00 and pair 2 with 20,00. Both flags can end up set when a sale mixes emission
        // forms.
        if (l.vlrPago <= platform::Currency()) continue;
        r.pares.push_back({l.idProcesso, l.vlrPago.rounded(2)});
        if (l.dsFormaEmissao == "01") r.nfce = true;
        if (l.dsFormaEmissao == "02") r.pedido = true;
    }
    return r;
}

VendaGravada GravaVenda(platform::Conexao& c, const DadosVenda& dados,
                        const std::function<void(EtapaGravacao)>& aposEtapa) {
    VendaGravada r;
    r.pagamentos = ParesPagamento(dados.pagamentos);

    // A sixth pair names a column Venda lacks: the server refuses it and nothing is written.
    QString colunas = QStringLiteral(
        "dt_emissao, dt_insert, hr_insert, id_empresa, id_almoxarifado, id_usuario, id_clifor, vlr_total, vlr_pago, "
        "vlr_troco");
    // An aggregate without GROUP BY yields one row even from an empty CupomTMP, where coalesce
    // turns the NULL sum into 0. Each line is rounded before summing: 0,255 x 9,99 = 2,54745
    // becomes 2,55, less a discount of 0,05 gives 2,50.
    QString valores = QStringLiteral(
        "current_date, current_date, current_time, ?, ?, ?, ?, "
        "greatest(coalesce(round(sum(round(qtd * vlr_unit, 2) - vlr_desconto), 2), 0), 0), ?, ?");
    // Must follow the order of the placeholders: four keys, then paid and change. The total
    // between them is computed by the server and takes no parameter.
    std::vector<QVariant> params{chave(dados.idEmpresa), chave(dados.idAlmoxarifado), chave(dados.idUsuario),
                                 chave(dados.idCliente), valor(dados.vlrPago),        valor(dados.vlrTroco)};
    // Columns, placeholders and parameters grow in step. Two pairs append id_processo1,
    // id_processo2, then vlr_processo1, vlr_processo2, which is why there are two loops.
    const int n = static_cast<int>(r.pagamentos.pares.size());
    for (int i = 1; i <= n; ++i) {
        colunas += QStringLiteral(", id_processo%1").arg(i);
        valores += QStringLiteral(", ?");
        params.emplace_back(QString::number(r.pagamentos.pares[static_cast<std::size_t>(i - 1)].idProcesso));
    }
    for (int i = 1; i <= n; ++i) {
        colunas += QStringLiteral(", vlr_processo%1").arg(i);
        valores += QStringLiteral(", ?");
        params.push_back(valor(r.pagamentos.pares[static_cast<std::size_t>(i - 1)].valor));
    }
    const QString insereVenda = QStringLiteral("INSERT INTO venda (") + colunas + QStringLiteral(") select ") +
                                valores + QStringLiteral(" from CupomTMP");

    // The body may run more than once, so it must assign its results afresh and leave params
    // unchanged. The callback can then see the same step again.
    platform::ExecutarTransacao(c, [&] {
        executa(c, insereVenda, params, EtapaGravacao::Venda, aposEtapa);
        // LAST_INSERT_ID() belongs to the connection, so sales recorded by other stations do not
        // disturb it. The total is read back because the server calculated it.
        QSqlQuery q =
            c.Consultar(QStringLiteral("select LAST_INSERT_ID(), vlr_total from venda where id_venda = "
                                       "LAST_INSERT_ID()"));
        if (!q.next()) throw platform::EDatabaseError("A venda gravada não foi encontrada.", 0);
        r.idVenda = q.value(0).toString().toStdString();
        r.vlrTotal = platform::Currency::parse(q.value(1).toString().toStdString());
        const QVariant id = QString::fromStdString(r.idVenda);

        // Inserted in id_item order, so that sorting by id_vendaitem later gives the order of the
        // coupon.
        executa(c,
                QStringLiteral("INSERT INTO vendaitem (id_venda, id_produto, qt_venda, vlr_venda, vlr_desconto, "
                               "id_empresa, id_almoxarifado, id_orcamento, ds_ncm, no_cfop, per_icms) "
                               "select ?, c.id_produto, c.qtd, c.vlr_unit, c.vlr_desconto, ?, ?, c.id_orcamento, "
                               "p.ds_ncm, p.no_cfop, p.per_icms "
                               "from CupomTMP c inner join produto p on p.id_produto = c.id_produto "
                               "order by c.id_item"),
                {id, chave(dados.idEmpresa), chave(dados.idAlmoxarifado)}, EtapaGravacao::Itens, aposEtapa);
        // The added prefix tells a stock failure from the other steps. The native code is carried
        // over, so code further up can still recognise the server's error.
        try {
            executa(c,
                    QStringLiteral("insert into produtoAlmoxarifado (id_empresa, id_almoxarifado, id_venda, "
                                   "id_produto, qt_movimento, dt_movimento, id_funcionario, id_tipomovimento, "
                                   "id_grupoestoque) "
                                   "select v.id_empresa, v.id_almoxarifado, v.id_venda, i.id_produto, i.qt_venda, "
                                   "v.dt_emissao, ?, 10, ? "
                                   "from vendaitem i inner join venda v on v.id_venda = i.id_venda "
                                   "where v.id_venda = ? order by i.id_vendaitem"),
                    {chave(dados.idUsuario), chave(dados.idAlmoxarifado), id}, EtapaGravacao::Estoque, aposEtapa);
        } catch (const platform::EDatabaseError& e) {
            throw platform::EDatabaseError(std::string(kMsgBaixaEstoque) + "\r" + e.what(), e.nativeCode());
        }
    });
    return r;
}

}  // namespace zorv::pos
