/*
 * Builds and runs the SQL behind the product list and the product record. The list passes through
 * a temporary table, so MontaListaProdutos must succeed before LeProdutoTMP reads it, on the same
 * connection. The record travels from CarregaProduto to GravaProduto as display text, and its
 * numbers return to database form just before saving. Values are bound as parameters, so the order
 * of the placeholders and of the parameter lists must stay the same.
 */
#include "registries/produto.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/exception.h"
#include "platform/formatos.h"
#include "platform/texto.h"

namespace zorv::registries {

namespace {

// NULL and empty text both come out as an empty string, so callers cannot tell them apart.
std::string texto(const QVariant& v) { return v.isNull() ? std::string() : v.toString().toStdString(); }

// The first column of the first row as text; empty for no row or NULL.
std::string primeiro(platform::Conexao& c, const QString& sql, const std::vector<QVariant>& params) {
    QSqlQuery q = c.Consultar(sql, params);
    return q.next() ? texto(q.value(0)) : std::string();
}

std::string comMascara(platform::Currency v, int decimais) {
    // With decimais = 2 the mask is "###,###,##0.00" and 1234.5 is shown as "1.234,50". A negative
    // decimais would turn into a huge length in the cast.
    const std::string mascara = "###,###,##0." + std::string(static_cast<std::size_t>(decimais), '0');
    return platform::FormatarComMascara(v, mascara, ',', '.');
}

// A display number without its thousands points; nullopt when it is not a number.
std::optional<platform::Currency> numero(const std::string& texto) {
    std::string t = texto;
    // A point is taken as a thousands separator wherever it stands: "1.234,50" becomes "1234,50",
    // and "12.50" becomes "1250".
    t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    // Blank text counts as zero, not as an error, so an emptied field can be saved.
    if (t.empty()) return platform::Currency(0);
    return platform::StrToCurr(t, platform::Formatos::Padrao());
}

// Quantities keep their three decimals in the database.
std::string quantidadeSQL(const std::string& texto) {
    const auto v = numero(texto);
    // Unlike FormataNumeroProduto, which falls back to zero, saving a quantity stops here when the
    // text is not a number.
    if (!v) throw platform::EConvertError("'" + texto + "' não é um valor válido");
    return v->rounded(3).toString(3);
}

}  // namespace

// The criteria name the alias P, so they fit a statement such as MontaProdutoTMP's, which gives
// the product table that alias.
app::SqlCond CriterioCodigoProduto(const std::string& inicio, const std::string& fim) {
    // Codes are texts of digits: padded to the column's width they compare as numbers.
    return app::SqlCond("LPAD(P.id_produto, 15, '0') between LPAD(?, 15, '0') and LPAD(?, 15, '0')", {inicio, fim});
}

app::SqlCond CriterioMarcaProduto(const std::string& marca) { return app::SqlCond("P.id_marca = ?", {marca}); }

app::SqlCond CriterioGrupoProduto(const std::string& grupo) { return app::SqlCond("P.id_grupo = ?", {grupo}); }

app::SqlCond CriterioValorProduto(const std::string& inicio, const std::string& fim) {
    // Both ends are included, and a start above the end matches nothing.
    return app::SqlCond("P.vlr_valor between ? and ?", {app::ValorSQL(inicio), app::ValorSQL(fim)});
}

app::InstrucaoSQL MontaProdutoTMP(const FiltroListaProdutos& f) {
    app::InstrucaoSQL i;
    // The inner joins leave out a product whose group, sub-group or brand row is missing. The
    // literal gives the table a decimal column qtd that starts at zero in each row. The test on
    // id_produto opens the where clause, so each later condition can begin with "and".
    i.sql = QStringLiteral(
        "create temporary table ProdutoTMP \r"
        "select P.*, PG.ds_grupo, PGS.ds_gruposub, M.ds_marca, 00000000000000.000 as qtd \r"
        "from produto P \r"
        "inner join ProdutoGrupo PG on \r\tP.id_grupo = PG.id_grupo \r"
        "inner join ProdutoGrupoSub PGS on \r\tP.id_grupo    = PGS.id_grupo\tand \r\tP.id_gruposub = PGS.id_gruposub \r"
        "inner join Marca M on \r\tP.id_marca = M.id_marca \r"
        "WHERE (P.id_produto is not null) \r");
    for (const app::SqlCond& c : f.criterios) {
        if (c.vazia()) continue;
        // The parentheses keep an "or" inside one criterion from loosening the others. Its values
        // are added in the same pass, which keeps them in step with the placeholders.
        i.sql += QStringLiteral(" and (") + QString::fromStdString(c.texto) + QStringLiteral(") \r");
        for (const app::Valor& v : c.valores) i.params.push_back(app::ParametroCondicao(v));
    }
    if (!platform::trim(f.busca).empty()) {
        i.sql += QStringLiteral(" and P.ds_produto like ? \r");
        // Escaping comes before the wildcards are added, so these stay active while typed ones are
        // literal. "par" gives "par%", or "%par%" with contem. The text itself is not trimmed, so
        // a leading space takes part in the search.
        const std::string padrao = app::EscapaLike(f.busca) + "%";
        i.params.emplace_back(QString::fromStdString(f.contem ? "%" + padrao : padrao));
    }
    i.sql += QStringLiteral("ORDER BY P.ds_produto ");
    return i;
}

bool MontaListaProdutos(platform::Conexao& estoque, const FiltroListaProdutos& f) {
    const app::InstrucaoSQL cria = MontaProdutoTMP(f);
    // A temporary table lives as long as its connection, so the one from the previous search must
    // go first or the create would fail. The && chain stops at the first failure, and after a
    // failed create no earlier list is left to read.
    return app::ExecutaInstrucao(estoque, QStringLiteral("drop table if exists ProdutoTMP"), {}, true) &&
           app::ExecutaInstrucao(estoque, cria.sql, cria.params, true) &&
           app::ExecutaInstrucao(estoque, QStringLiteral("create index ind on ProdutoTMP(id_produto)"), {}, true);
}

std::vector<LinhaProduto> LeProdutoTMP(platform::Conexao& estoque) {
    QSqlQuery q = estoque.Consultar(QStringLiteral("select * \rfrom ProdutoTMP "));
    const QSqlRecord r = q.record();
    // Positions are looked up once by name, so the loop does not depend on the column order of
    // produto.
    const int codigo = r.indexOf(QStringLiteral("id_produto")), descricao = r.indexOf(QStringLiteral("ds_produto")),
              grupo = r.indexOf(QStringLiteral("ds_grupo")), marca = r.indexOf(QStringLiteral("ds_marca")),
              valor = r.indexOf(QStringLiteral("vlr_valor")), qtd = r.indexOf(QStringLiteral("qtd"));
    std::vector<LinhaProduto> linhas;
    // size() is -1 when the driver cannot tell the count; without the test the cast would ask for
    // an enormous reserve.
    if (q.size() > 0) linhas.reserve(static_cast<std::size_t>(q.size()));
    while (q.next())
        linhas.push_back({q.value(codigo).toString(), q.value(descricao).toString(), q.value(grupo).toString(),
                          q.value(marca).toString(), q.value(valor), q.value(qtd)});
    return linhas;
}

bool ExcluiProduto(platform::Conexao& c, const std::string& codigo) {
    return app::ExecutaInstrucao(c, QStringLiteral("delete from Produto \rwhere id_produto = ?"),
                                 {QString::fromStdString(codigo)}, false);
}

std::optional<DadosProduto> CarregaProduto(platform::Conexao& c, const std::string& codigo) {
    QSqlQuery q =
        c.Consultar(QStringLiteral("select * \rfrom Produto \rwhere id_produto = ?"), {QString::fromStdString(codigo)});
    if (!q.next()) return std::nullopt;
    const auto campo = [&q](const char* nome) { return q.value(QLatin1String(nome)); };
    DadosProduto p;
    p.id_produto = texto(campo("id_produto"));
    p.ds_produto = texto(campo("ds_produto"));
    p.id_unidade = texto(campo("id_unidade"));
    p.id_marca = texto(campo("id_marca"));
    p.id_grupo = texto(campo("id_grupo"));
    p.id_gruposub = texto(campo("id_gruposub"));
    // Quantities get three decimals and amounts two. GravaProduto writes back what these texts
    // hold, so further digits in the database do not survive a load and save.
    p.qt_maxima = comMascara(platform::DecimalDe(campo("qt_maxima")), 3);
    p.qt_minima = comMascara(platform::DecimalDe(campo("qt_minima")), 3);
    p.vlr_valor = comMascara(platform::DecimalDe(campo("vlr_valor")), 2);
    p.per_margemlucro = comMascara(platform::DecimalDe(campo("per_margemlucro")), 2);
    // Anything other than "S", NULL included, reads as false and is written back as "N".
    p.manipulaValor = texto(campo("sn_manipulavalor")) == "S";
    return p;
}

// The last purchase is the one with the highest id_compra, not the latest date. Purchases that
// have not entered stock, or whose supplier row is missing, are passed over.
std::optional<UltimaCompra> BuscaUltimaCompra(platform::Conexao& c, const std::string& codigo) {
    QSqlQuery q =
        c.Consultar(QStringLiteral("select distinct C.id_compra, C.dt_emissao, CI.vlr_compra, CF.nm_cliente \r"
                                   "from compraitem CI \r"
                                   "inner join Compra C on \r  CI.id_compra = C.id_compra \r"
                                   "inner join Cli_For CF on \r  C.id_clifor = CF.id_clifor \r"
                                   "where CI.id_produto = ? \r"
                                   "  and C.sn_entrouestoque = 'S' \r"
                                   "order by C.id_compra desc \r"
                                   "limit 1 "),
                    {QString::fromStdString(codigo)});
    if (!q.next()) return std::nullopt;
    // Values are read by their position in the select list: 1 is the date, 2 the price and 3 the
    // supplier. A change to that list must be followed here.
    return UltimaCompra{comMascara(platform::DecimalDe(q.value(2)), 2), app::TextoCampo(q.value(1), false),
                        texto(q.value(3))};
}

std::string FormataNumeroProduto(const std::string& texto, int decimais) {
    // With two decimals "1234,5" becomes "1.234,50" and "abc" becomes "0,00".
    return comMascara(numero(texto).value_or(platform::Currency(0)), decimais);
}

// A number that cannot be read raises an exception before any SQL runs; false is returned only for
// a statement that failed.
bool GravaProduto(platform::Conexao& c, const DadosProduto& p, bool novo) {
    std::vector<QVariant> v;
    // Insert and update share this one list of values, so both statements must name their columns
    // in exactly this order.
    for (const std::string* s : {&p.id_grupo, &p.id_gruposub, &p.id_marca, &p.id_unidade, &p.ds_produto})
        v.emplace_back(QString::fromStdString(*s));
    v.emplace_back(QString::fromStdString(quantidadeSQL(p.qt_minima)));
    v.emplace_back(QString::fromStdString(quantidadeSQL(p.qt_maxima)));
    v.emplace_back(QString::fromStdString(app::ValorSQL(p.vlr_valor)));
    v.emplace_back(QString::fromStdString(app::ValorSQL(p.per_margemlucro)));
    v.emplace_back(p.manipulaValor ? QStringLiteral("S") : QStringLiteral("N"));
    // The code goes last because the update uses it in its where clause; the insert lists
    // id_produto last to match.
    v.emplace_back(QString::fromStdString(p.id_produto));
    const QString sql =
        novo ? QStringLiteral(
                   "insert into Produto (id_grupo, id_gruposub, id_marca, id_unidade, ds_produto, qt_minima, "
                   "qt_maxima, vlr_valor, per_margemlucro, sn_manipulavalor, id_produto) \r"
                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
             : QStringLiteral(
                   "update Produto set id_grupo = ?, id_gruposub = ?, id_marca = ?, id_unidade = ?, "
                   "ds_produto = ?, qt_minima = ?, qt_maxima = ?, vlr_valor = ?, per_margemlucro = ?, "
                   "sn_manipulavalor = ? \rwhere id_produto = ?");
    return app::ExecutaInstrucao(c, sql, v, true);
}

std::string DescricaoUnidade(platform::Conexao& c, const std::string& codigo) {
    if (platform::trim(codigo).empty()) return {};
    return primeiro(c, QStringLiteral("select ds_unidade \rfrom UnidadeMedida where id_unidade = ?"),
                    {QString::fromStdString(codigo)});
}

std::string DescricaoMarca(platform::Conexao& c, const std::string& codigo) {
    if (platform::trim(codigo).empty()) return {};
    return primeiro(c, QStringLiteral("select ds_marca \rfrom Marca where id_marca = ?"),
                    {QString::fromStdString(codigo)});
}

std::string DescricaoGrupo(platform::Conexao& c, const std::string& codigo) {
    if (platform::trim(codigo).empty()) return {};
    return primeiro(c, QStringLiteral("select ds_grupo \rfrom ProdutoGrupo where id_grupo = ?"),
                    {QString::fromStdString(codigo)});
}

// A sub-group is identified together with its group, as in the join of MontaProdutoTMP, so both
// codes go into the query. Only a blank sub-group skips it.
std::string DescricaoGrupoSub(platform::Conexao& c, const std::string& grupo, const std::string& subgrupo) {
    if (platform::trim(subgrupo).empty()) return {};
    return primeiro(c,
                    QStringLiteral("select ds_gruposub \rfrom ProdutoGrupoSub where id_grupo    = ? \r"
                                   "  and id_gruposub = ?"),
                    {QString::fromStdString(grupo), QString::fromStdString(subgrupo)});
}

}  // namespace zorv::registries
