/*
 * Holds the arithmetic and the database work of a sale being typed in. Screen texts become
 * Currency values, CalculaLinha settles a line's discount and total, and the lines are kept in the
 * temporary table CupomTMP until the sale is finished. CriaCupomTMP must run first, and the item
 * functions must use the same connection, because a temporary table exists only for the connection
 * that created it. Line values are rounded to cents before being added up, both in ValorBruto and
 * in the SQL, so screen, table and invoice agree. The last functions read, check and store the
 * running NFC-e number.
 */
#include "pos/vendacupom.h"

#include <QSqlQuery>
#include <cstdint>
#include <cstdlib>

#include "app/mensagens.h"
#include "app/rotinas.h"
#include "platform/arredondamento.h"
#include "platform/db/conexao.h"
#include "platform/formatos.h"
#include "platform/ui/conversao.h"

namespace zorv::pos {

namespace {
using platform::ui::q;

platform::Currency decimal(const QVariant& v) { return platform::DecimalDe(v); }

// Binds the amount as decimal text with a fixed number of places, so it reaches the decimal column
// without passing through a floating-point value.
QVariant sql(platform::Currency v, int decimais) { return q(v.rounded(decimais).toString(decimais)); }

const char* kSelectProduto =
    "select id_produto, ds_produto, round(vlr_valor,2) as vlr_venda, sn_manipulavalor, id_unidade \r"
    "from Produto \r";
}  // namespace

// Text that is not a number gives zero, just like a typed zero. Where the two must be told apart,
// ConverteNumero is the one to call.
platform::Currency LeNumero(const std::string& texto, int decimais) {
    return ConverteNumero(texto, decimais).value_or(platform::Currency());
}

std::optional<platform::Currency> ConverteNumero(const std::string& texto, int decimais) {
    auto v = platform::StrToCurr(app::RetiraPontos(texto), platform::Formatos::Padrao());
    if (!v) return std::nullopt;
    return v->rounded(decimais);
}

std::string FormataNumero(platform::Currency v, int decimais) {
    // Comma and point are only placeholders of the mask; the separators printed come from
    // Formatos. Two decimals give "###,###,###,##0.00", and with none the point is left out as
    // well.
    std::string padrao = "###,###,###,##0";
    if (decimais > 0) padrao += "." + std::string(static_cast<std::size_t>(decimais), '0');
    const auto& f = platform::Formatos::Padrao();
    return platform::FormatarComMascara(v, padrao, f.DecimalSeparator, f.ThousandSeparator);
}

// Multiplies whole numbers so that the product is exact and only one rounding takes place. For
// 1.235 at 9.99 it is 1235 x 999 = 1233765, that is 12.33765, which becomes 12.34. Currency's raw
// value counts ten-thousandths, and rounding first makes the divisions by 10 and 100 exact.
platform::Currency ValorBruto(platform::Currency qtd, platform::Currency preco) {
    // thousandths x cents = units of 1e-5, rounded to cents.
    const std::int64_t milesimos = qtd.rounded(3).raw() / 10;
    const std::int64_t centavos = preco.rounded(2).raw() / 100;
    return platform::Currency::parse(platform::Arredondar(milesimos * centavos, 5, 2).texto());
}

// Takes the discount as given, without limits, so the result can be negative; CalculaLinha is the
// one that limits it.
platform::Currency TotalDaLinha(platform::Currency qtd, platform::Currency preco, platform::Currency desconto) {
    return ValorBruto(qtd, preco) - desconto;
}

// The returned discount, not the typed one, is what belongs with the total. On a gross value of
// 10.00, a discount of 12.00 becomes 10.00 with total 0.00, and one of -1.00 becomes 0.00 with
// total 10.00.
LinhaCalculada CalculaLinha(platform::Currency qtd, platform::Currency preco, platform::Currency desconto) {
    const platform::Currency bruto = ValorBruto(qtd, preco);
    LinhaCalculada r;
    r.desconto = desconto.rounded(2);
    if (r.desconto >= bruto) r.desconto = bruto;
    // A negative discount would raise the price and no NFC-e could carry it.
    if (r.desconto < platform::Currency()) r.desconto = platform::Currency();
    r.total = bruto - r.desconto;
    return r;
}

// With blank text no condition is added and the statement lists every product. A code must match
// exactly, while a description matches by its beginning.
app::InstrucaoSQL MontaBuscaProduto(bool porCodigo, const std::string& texto) {
    app::InstrucaoSQL i;
    std::string s = kSelectProduto;
    const QString t = q(texto).trimmed();
    if (!t.isEmpty()) {
        if (porCodigo) {
            s += "where id_produto = ? \r";
            i.params.push_back(t);
        } else {
            s += "where ds_produto like ? \r";
            // Wildcards in the typed text are escaped before the final % is added, so only that
            // one acts as a wildcard. The text is used untrimmed here, so leading spaces count in
            // the search.
            i.params.push_back(q(app::EscapaLike(texto) + "%"));
        }
    }
    i.sql = q(s + "order by ds_produto");
    return i;
}

std::optional<ProdutoVenda> BuscaProdutoCodigo(platform::Conexao& c, const std::string& codigo) {
    // Without this test a blank code would produce the unfiltered list, and its first product
    // would be returned as if it had been asked for.
    if (q(codigo).trimmed().isEmpty()) return std::nullopt;
    auto i = MontaBuscaProduto(true, codigo);
    QSqlQuery r = c.Consultar(i.sql, i.params);
    if (!r.next()) return std::nullopt;
    ProdutoVenda p;
    p.codigo = r.value(0).toString().toStdString();
    p.descricao = r.value(1).toString().toStdString();
    p.preco = decimal(r.value(2));
    // Only "S" allows the price to be changed; NULL or any other value means no.
    p.manipulaValor = r.value(3).toString() == QLatin1String("S");
    p.unidade = r.value(4).toString().toStdString();
    return p;
}

// Dropping the table first lets this be called again for the next sale, which then starts empty
// and with item numbers from 1.
bool CriaCupomTMP(platform::Conexao& c) {
    if (!app::ExecutaSQL(c, app::InstrucaoSQL{QStringLiteral("drop temporary table if exists CupomTMP"), {}}, true))
        return false;
    // Quantities keep three decimals, as the screen takes them.
    return app::ExecutaSQL(c,
                           app::InstrucaoSQL{QStringLiteral("create temporary table CupomTMP ( \r"
                                                            "id_item int not null auto_increment, \r"
                                                            "id_produto varchar(15), \r"
                                                            "qtd decimal(14,3) default 0.000, \r"
                                                            "vlr_unit decimal(14,2) default 0.00, \r"
                                                            "vlr_desconto decimal(14,2) default 0.00, \r"
                                                            "id_orcamento int default null, \r"
                                                            "primary key ind_pk (id_item), \r"
                                                            "key ind_produto (id_produto))"),
                                             {}},
                           true);
}

// Returns the new id_item, or 0 when the insert fails; 0 cannot be a real item because the
// numbering starts at 1. The id is the connection's last one, so it has to be read before another
// insert.
int InsereItem(platform::Conexao& c, const std::string& codigo, platform::Currency qtd, platform::Currency preco,
               platform::Currency desconto) {
    if (!app::ExecutaSQL(
            c,
            app::InstrucaoSQL{
                QStringLiteral("insert into CupomTMP(id_produto, qtd, vlr_unit, vlr_desconto) values (?, ?, ?, ?)"),
                {q(codigo), sql(qtd, 3), sql(preco, 2), sql(desconto, 2)}},
            true))
        return 0;
    return static_cast<int>(c.ultimoId());
}

bool AlteraItem(platform::Conexao& c, int idItem, platform::Currency qtd, platform::Currency preco,
                platform::Currency desconto) {
    return app::ExecutaSQL(
        c,
        app::InstrucaoSQL{
            QStringLiteral("update CupomTMP set qtd = ?, vlr_unit = ?, vlr_desconto = ? where id_item = ?"),
            {sql(qtd, 3), sql(preco, 2), sql(desconto, 2), idItem}},
        true);
}

bool ExcluiItem(platform::Conexao& c, int idItem) {
    return app::ExecutaSQL(c, app::InstrucaoSQL{QStringLiteral("delete from CupomTMP where id_item = ?"), {idItem}},
                           true);
}

// Each line is rounded before the sum. Two lines of 0.125 at 0.99 are 0.12 each and give 0.24,
// whereas rounding only the sum of 0.2475 would give 0.25.
platform::Currency AtualizaTotal(platform::Conexao& c) {
    platform::Currency t = decimal(
        c.Escalar(QStringLiteral("select SUM(ROUND(qtd * vlr_unit, 2) - vlr_desconto) as vlr_total from CupomTMP")));
    // Discounts larger than the goods do not produce a negative total; zero is returned instead.
    return t < platform::Currency() ? platform::Currency() : t;
}

// The newest item comes first. The line total uses the same expression as AtualizaTotal, so the
// lines listed add up to that total.
std::vector<ItemCupom> LeItens(platform::Conexao& c) {
    QSqlQuery r =
        c.Consultar(QStringLiteral("select C.id_item, C.id_produto, C.qtd, C.vlr_unit, C.vlr_desconto, \r"
                                   "ROUND(C.qtd * C.vlr_unit, 2) - C.vlr_desconto as vlr_total, \r"
                                   "P.ds_produto, P.id_unidade, P.sn_manipulavalor \r"
                                   "from CupomTMP C \r"
                                   "inner join Produto P on P.id_produto = C.id_produto \r"
                                   "order by C.id_item desc"));
    std::vector<ItemCupom> itens;
    while (r.next()) {
        ItemCupom i;
        i.idItem = r.value(0).toInt();
        i.codigo = r.value(1).toString().toStdString();
        i.qtd = decimal(r.value(2));
        i.vlrUnit = decimal(r.value(3));
        i.vlrDesconto = decimal(r.value(4));
        i.vlrTotal = decimal(r.value(5));
        i.descricao = r.value(6).toString().toStdString();
        i.unidade = r.value(7).toString().toStdString();
        i.manipulaValor = r.value(8).toString() == QLatin1String("S");
        itens.push_back(std::move(i));
    }
    return itens;
}

// A missing row, a NULL or a text that is not a number all give 0, so the caller cannot tell them
// from a counter that stands at 0.
long long UltimoNumeroNFCe(platform::Conexao& c) {
    QVariant v = c.Escalar(QStringLiteral("select id_nfce from nfceconfigura"));
    bool ok = false;
    long long n = v.toString().toLongLong(&ok);
    return ok ? n : 0;
}

std::optional<long long> NumeroNFCeValido(const std::string& texto) {
    const QString t = q(texto).trimmed();
    if (t.isEmpty()) return std::nullopt;
    // toLongLong would also accept a sign, so each character is checked first and "-5" or "+5" is
    // refused.
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    long long n = t.toLongLong(&ok);
    // The number ends up in an int field of the invoice, so the limit is the largest signed 32-bit
    // value: 2147483647 passes and 2147483648 does not.
    if (!ok || n > 2147483647LL) return std::nullopt;
    return n;
}

// The update has no condition and UltimoNumeroNFCe reads without one, so both rely on
// nfceconfigura having a single row. The last argument is false here, unlike in the other
// statements of this code, and the failure gets a message of its own.
bool AtualizaUltimoNFCe(platform::Conexao& c, long long numero) {
    if (app::ExecutaSQL(c, app::InstrucaoSQL{QStringLiteral("update nfceconfigura set id_nfce = ?"), {numero}}, false))
        return true;
    app::Mensagem("Não foi possível atualizar o último número do cupom fiscal.", app::tmErro);
    return false;
}

}  // namespace zorv::pos
