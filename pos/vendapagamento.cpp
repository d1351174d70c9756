/*
 * Keeps the payments of the current sale in a temporary table, one row for each active process.
 * CriaPagamentoTMP must run first on the same connection, because a temporary table is visible
 * only to the connection that created it. The amounts are then written row by row, and read back
 * as a list, as a sum or as the first row that matches a condition.
 */
#include "pos/vendapagamento.h"

#include <QSqlQuery>

#include "app/rotinas.h"
#include "platform/db/conexao.h"

namespace zorv::pos {

namespace {
platform::Currency decimal(const QVariant& v) { return platform::DecimalDe(v); }

// linha reads these columns by position, so the order here and the indexes there must change
// together. The trailing space lets callers append their clause directly.
const char* kSelect = "select id, id_processo, ds_processo, vlr_pago, ds_formaemissao from PagamentoTMP ";

LinhaPagamento linha(const QSqlQuery& r) {
    LinhaPagamento l;
    l.id = r.value(0).toInt();
    l.idProcesso = r.value(1).toInt();
    l.dsProcesso = r.value(2).toString().toStdString();
    l.vlrPago = decimal(r.value(3));
    l.dsFormaEmissao = r.value(4).toString().toStdString();
    return l;
}
}  // namespace

// The && chain stops at the first statement that fails. The drop comes first so that a second sale
// on the same connection starts from a new table. The insert names no vlr_pago, so the rows start
// at the default 0.00, and its order by makes id follow id_processo.
bool CriaPagamentoTMP(platform::Conexao& c) {
    return app::ExecutaInstrucao(c, QStringLiteral("drop temporary table if exists PagamentoTMP "), {}, true) &&
           app::ExecutaInstrucao(c,
                                 QStringLiteral("create temporary table PagamentoTMP ( \r"
                                                "id int not null auto_increment, \r"
                                                "id_processo int not null, \r"
                                                "ds_processo varchar(50), \r"
                                                "vlr_pago decimal(14,2) default 0.00, \r"
                                                "ds_formaemissao varchar(2), \r"
                                                "primary key (id), \r"
                                                "key ind (id_processo))"),
                                 {}, true) &&
           app::ExecutaInstrucao(
               c,
               QStringLiteral("insert into PagamentoTMP (id_processo, ds_processo, ds_formaemissao) \r"
                              "select id_processo, ds_processo, ds_formaemissao \r"
                              "from processo where sn_ativo = 'S' order by id_processo"),
               {}, true);
}

std::vector<LinhaPagamento> LePagamentos(platform::Conexao& c) {
    QSqlQuery r = c.Consultar(QString::fromLatin1(kSelect) + QStringLiteral("order by id"));
    std::vector<LinhaPagamento> v;
    while (r.next()) v.push_back(linha(r));
    return v;
}

void GravaValorPago(platform::Conexao& c, int id, platform::Currency valor) {
    // The amount is bound as text with two decimals, matching the decimal(14,2) column without
    // passing through a binary double. An id with no row updates nothing, and an exception goes on
    // to the caller.
    c.Executar(QStringLiteral("update PagamentoTMP set vlr_pago = ? where id = ?"),
               {QString::fromStdString(valor.rounded(2).toString(2)), id});
}

platform::Currency SomaPago(platform::Conexao& c) {
    try {
        return decimal(c.Escalar(QStringLiteral("select SUM(vlr_pago) from PagamentoTMP")));
    } catch (const std::exception&) {
        // A failed query also gives zero, so the caller cannot tell it from a sale with nothing
        // paid.
        return {};
    }
}

std::optional<LinhaPagamento> PrimeiroPagamentoComCliente(platform::Conexao& c) {
    try {
        // The lowest id wins. If row 1 is "01" with 10.00, row 2 is "02" with 0.00 and row 3 is
        // "02" with 5.00, row 3 is returned. A failed query ends in nullopt, like no match.
        QSqlQuery r =
            c.Consultar(QString::fromLatin1(kSelect) +
                        QStringLiteral("where vlr_pago > 0.00 and ds_formaemissao = '02' order by id limit 1"));
        if (r.next()) return linha(r);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace zorv::pos
