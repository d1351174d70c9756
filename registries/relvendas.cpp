/*
 * Builds two reports, sales by day and department and price labels by product, each in two steps.
 * A MontaConsulta function returns SQL with its bound values, and a MontaRel function puts that
 * statement behind a FonteSql on the caller's connection and lays out the bands. Fields, groups
 * and sums name result columns as text, so a renamed select alias must be changed in the bands
 * too. Child and footer bands likewise find their parent by band name. The label report also has a
 * function that takes it straight to the preview.
 */
#include "registries/relvendas.h"

#include "app/globais.h"
#include "platform/db/conexao.h"
#include "platform/report/controles.h"
#include "platform/report/impressao.h"

namespace zorv::registries {

namespace rp = platform::report;

namespace {

// Places a fixed caption 16 high at y 2, so captions and fields built by these helpers share one
// baseline. Callers needing another box or size overwrite the geometry or font of the returned
// control.
rp::Controle texto(const QString& nome, const QString& t, double x, double w, bool negrito = false,
                   rp::Alinhamento a = rp::Alinhamento::Esquerda) {
    rp::Controle c = rp::Rotulo(nome, t, QRectF(x, 2, w, 16), a);
    c.fonte.negrito = negrito;
    return c;
}

rp::Controle campo(const QString& nome, const QString& f, double x, double w,
                   rp::Alinhamento a = rp::Alinhamento::Esquerda, const QString& mascara = {}) {
    return rp::CampoDe(nome, f, QRectF(x, 2, w, 16), a, mascara);
}

// The expression names only the column, not a group, so the same helper serves the department, day
// and grand totals. Its width of 110 equals that of the quantity and value columns, which keeps
// totals right-aligned under their figures.
rp::Controle soma(const QString& nome, const QString& f, double x, const QString& mascara) {
    rp::Controle c = rp::ExpressaoDe(nome, QStringLiteral("SUM(%1)").arg(f), QRectF(x, 2, 110, 16),
                                     rp::Alinhamento::Direita, mascara);
    c.fonte.negrito = true;
    return c;
}

const QString kQtd = QStringLiteral("###,###,###,###0.000");
const QString kValor = QStringLiteral("###,###,###,##0.00");
// Left edges shared by captions, fields and totals. With widths of 110 the quantity ends at 550
// and the value at 690, inside the 700-wide line drawn over the group footers.
constexpr double kXQtd = 440, kXValor = 580;

// The title box runs from 4 to 484, clear of the date, time and page controls that start at 560.
rp::Banda cabecalhoPadrao(const QString& nome, const QString& titulo) {
    rp::Banda b;
    b.nome = nome;
    b.tipo = rp::TipoBanda::CabecalhoPagina;
    b.altura = 64;
    rp::Controle t = texto(QStringLiteral("lblTitulo"), titulo, 4, 480, true);
    b.adiciona(t);
    rp::AdicionaDataHoraPagina(b, 560, 2);
    return b;
}

}  // namespace

// Both forms return dt_emissao, id_grupo, ds_grupo, qt_venda and vlr_venda, so one set of bands
// can read either; only the detailed form adds ds_produto. The vlr_venda returned is a line's
// amount, not the unit price stored under that name: 0.333 x 10.99 = 3.65967 rounds to 3.66, and a
// discount of 0.50 leaves 3.16.
app::InstrucaoSQL MontaConsultaVendaDia(const QDate& inicio, const QDate& fim, bool sintetico) {
    // A line's value is its rounded amount less its discount, as the sale's total is made.
    const QString valor = QStringLiteral("(ROUND(VI.qt_venda * VI.vlr_venda, 2) - VI.vlr_desconto)");
    QString sql = sintetico ? QStringLiteral(
                                  "select V.dt_emissao, SUM(VI.qt_venda) as qt_venda, \r       SUM(%1) as "
                                  "vlr_venda, \r       P.id_grupo, PG.ds_grupo \r")
                                  .arg(valor)
                            : QStringLiteral(
                                  "select V.dt_emissao, VI.qt_venda, %1 as vlr_venda, \r       P.ds_produto, "
                                  "P.id_grupo, PG.ds_grupo \r")
                                  .arg(valor);
    // The inner joins drop an item whose sale, product or group has no match. Both dates are
    // included, and a sale counts as not cancelled when its protocol is either null or empty.
    sql += QStringLiteral(
        "from VendaItem VI \rinner join Venda V on \r  VI.id_venda = V.id_venda \rinner join Produto P on \r"
        "  VI.id_produto = P.id_produto \rinner join ProdutoGrupo PG on \r  P.id_grupo = PG.id_grupo \r"
        "where V.dt_emissao between ? and ? and (V.ds_protocolocanc is null or V.ds_protocolocanc = '') ");
    if (sintetico) sql += QStringLiteral("GROUP BY V.dt_emissao, P.id_grupo ");
    // Date and then group must lead the order, because the report's group bands break on those two
    // columns in that sequence; otherwise a day or department could appear in several pieces.
    sql += sintetico ? QStringLiteral("order by V.dt_emissao, P.id_grupo ")
                     : QStringLiteral("order by V.dt_emissao, P.id_grupo, P.ds_produto ");
    return {sql, {inicio, fim}};
}

// The band structure is the same for both forms; `sintetico` picks the query and then only
// switches visibility. The summary hides the product caption, the detail band and the department
// footer, and shows the figures in the department header instead.
std::unique_ptr<rp::Relatorio> MontaRelVendaDia(platform::Conexao& c, const QDate& inicio, const QDate& fim,
                                                bool sintetico) {
    auto relatorio = std::make_unique<rp::Relatorio>();
    rp::Relatorio& r = *relatorio;
    r.titulo = QStringLiteral("Vendas do Dia");
    r.pagina = rp::Pagina{210, 297, 10, 10, 10, 10};
    r.opcoes.nadaSeVazio = true;
    const app::InstrucaoSQL i = MontaConsultaVendaDia(inicio, fim, sintetico);
    r.fonte = std::make_unique<rp::FonteSql>(c.db(), i.sql, i.params);
    const QString d1 = inicio.toString(QStringLiteral("dd/MM/yyyy")), d2 = fim.toString(QStringLiteral("dd/MM/yyyy"));
    r.adiciona(cabecalhoPadrao(QStringLiteral("QRBand1"),
                               QStringLiteral("Vendas do Dia - ") + d1 + QStringLiteral(" à ") + d2));

    // Tied to the page header by name, so the column captions go with it.
    rp::Banda cab;
    cab.nome = QStringLiteral("Cabecalho");
    cab.tipo = rp::TipoBanda::Filha;
    cab.pai = QStringLiteral("QRBand1");
    cab.altura = 20;
    cab.adiciona(texto(QStringLiteral("QRLabel1"), QStringLiteral("Data"), 4, 80, true));
    cab.adiciona(texto(QStringLiteral("QRLabel2"), QStringLiteral("Departamento"), 90, 150, true));
    rp::Controle produto = texto(QStringLiteral("lblCabProduto"), QStringLiteral("Produto"), 240, 190, true);
    produto.visivel = !sintetico;
    cab.adiciona(produto);
    cab.adiciona(
        texto(QStringLiteral("QRLabel4"), QStringLiteral("Quantidade"), kXQtd, 110, true, rp::Alinhamento::Direita));
    cab.adiciona(texto(QStringLiteral("QRLabel5"), QStringLiteral("Valor Unitário"), kXValor, 110, true,
                       rp::Alinhamento::Direita));
    r.adiciona(std::move(cab));

    rp::Banda dia;
    dia.nome = QStringLiteral("QRGroup1");
    dia.tipo = rp::TipoBanda::CabecalhoGrupo;
    dia.grupo = {QStringLiteral("dt_emissao")};
    dia.altura = 18;
    dia.adiciona(campo(QStringLiteral("QRDBText1"), QStringLiteral("dt_emissao"), 4, 80));
    r.adiciona(std::move(dia));

    rp::Banda depto;
    depto.nome = QStringLiteral("QRGroup2");
    depto.tipo = rp::TipoBanda::CabecalhoGrupo;
    // Breaks on the code while printing the description, so two departments with the same
    // description keep separate totals.
    depto.grupo = {QStringLiteral("id_grupo")};
    depto.altura = 18;
    depto.adiciona(campo(QStringLiteral("QRDBText2"), QStringLiteral("ds_grupo"), 90, 150));
    // The summary query gives one row per day and department, so the plain fields of the header
    // already hold that department's totals. In the detailed form they would show a single sale
    // line, hence hidden.
    for (rp::Controle ctl :
         {campo(QStringLiteral("lblDetQtd"), QStringLiteral("qt_venda"), kXQtd, 110, rp::Alinhamento::Direita, kQtd),
          campo(QStringLiteral("lblDetValor"), QStringLiteral("vlr_venda"), kXValor, 110, rp::Alinhamento::Direita,
                kValor)}) {
        ctl.visivel = sintetico;
        depto.adiciona(ctl);
    }
    r.adiciona(std::move(depto));

    rp::Banda det;
    det.nome = QStringLiteral("bdDetalhe");
    det.tipo = rp::TipoBanda::Detalhe;
    det.altura = 18;
    // The summary rows have no ds_produto for this band to print.
    det.visivel = !sintetico;
    det.adiciona(campo(QStringLiteral("QRDBText3"), QStringLiteral("ds_produto"), 240, 190));
    det.adiciona(
        campo(QStringLiteral("QRDBText4"), QStringLiteral("qt_venda"), kXQtd, 110, rp::Alinhamento::Direita, kQtd));
    det.adiciona(campo(QStringLiteral("QRDBText5"), QStringLiteral("vlr_venda"), kXValor, 110, rp::Alinhamento::Direita,
                       kValor));
    r.adiciona(std::move(det));

    // An empty `pai` makes the report's closing summary, without a line; otherwise the band is the
    // footer of the group header named there, with a line on top. The two sums move from y 2 to 4,
    // which with a height of 16 still ends at 20 in a band of 22.
    const auto rodape = [&](const QString& nome, const QString& pai, const QString& rotulo) {
        rp::Banda b;
        b.nome = nome;
        b.tipo = pai.isEmpty() ? rp::TipoBanda::Resumo : rp::TipoBanda::RodapeGrupo;
        b.pai = pai;
        b.altura = 22;
        if (!pai.isEmpty()) b.adiciona(rp::LinhaHorizontal(nome + QStringLiteral("Linha"), QRectF(0, 0, 700, 1)));
        b.adiciona(texto(nome + QStringLiteral("Rotulo"), rotulo, 240, 190, true));
        rp::Controle q = soma(nome + QStringLiteral("Qtd"), QStringLiteral("qt_venda"), kXQtd, kQtd);
        rp::Controle v = soma(nome + QStringLiteral("Valor"), QStringLiteral("vlr_venda"), kXValor, kValor);
        q.geometria.moveTop(4);
        v.geometria.moveTop(4);
        b.adiciona(q);
        b.adiciona(v);
        return b;
    };
    rp::Banda fDepto =
        rodape(QStringLiteral("bdFooter1"), QStringLiteral("QRGroup2"), QStringLiteral("TOTAL DO DEPARTAMENTO"));
    // In the summary the department header has already printed these figures.
    fDepto.visivel = !sintetico;
    r.adiciona(std::move(fDepto));
    r.adiciona(rodape(QStringLiteral("QRBand3"), QStringLiteral("QRGroup1"), QStringLiteral("TOTAL DO DIA")));
    rp::Banda geral = rodape(QStringLiteral("bdRodape"), QString(), QStringLiteral("TOTAL GERAL"));
    // For a single day the grand total would only repeat the day's total.
    geral.visivel = d1 != d2;
    r.adiciona(std::move(geral));
    return relatorio;
}

// Each filter appends its condition and its value together, so placeholders and parameters stay in
// step; keep that pairing when adding one. The filters combine: grupo "5" with subgrupo "2" adds
// two conditions and binds "5", then "2". With all three empty no filter is added.
app::InstrucaoSQL MontaConsultaProdutoCodigoBarra(const FiltroProdutos& f) {
    app::InstrucaoSQL i;
    // The not-null test gives the statement its "where", so every optional filter can start with
    // "and".
    i.sql = QStringLiteral(
        "select id_produto, ds_produto, round(vlr_valor,2) as vlr_venda \rfrom produto \r"
        "where id_produto is not null ");
    if (!f.produto.empty()) {
        i.sql += QStringLiteral(" and id_produto = ?");
        i.params.emplace_back(QString::fromStdString(f.produto));
    }
    if (!f.grupo.empty()) {
        i.sql += QStringLiteral(" and id_grupo = ?");
        i.params.emplace_back(QString::fromStdString(f.grupo));
    }
    if (!f.subgrupo.empty()) {
        i.sql += QStringLiteral(" and id_gruposub = ?");
        i.params.emplace_back(QString::fromStdString(f.subgrupo));
    }
    i.sql += f.ordemCodigo ? QStringLiteral(" order by id_produto ") : QStringLiteral(" order by ds_produto ");
    return i;
}

std::unique_ptr<rp::Relatorio> MontaRelProdutoCodigoBarra(platform::Conexao& c, const FiltroProdutos& f) {
    auto relatorio = std::make_unique<rp::Relatorio>();
    rp::Relatorio& r = *relatorio;
    r.titulo = QStringLiteral("Relatório de Produtos");
    r.pagina = rp::Pagina{210, 297, 2, 2, 2, 2};
    r.opcoes.nadaSeVazio = true;
    const app::InstrucaoSQL i = MontaConsultaProdutoCodigoBarra(f);
    r.fonte = std::make_unique<rp::FonteSql>(c.db(), i.sql, i.params);
    rp::Banda det;
    det.nome = QStringLiteral("DetailBand1");
    det.tipo = rp::TipoBanda::Detalhe;
    det.altura = 107;
    det.fixa = true;
    rp::Controle nome = campo(QStringLiteral("QRDBText1"), QStringLiteral("ds_produto"), 10, 700);
    // This replaces the box campo built, so the position and width passed above have no effect on
    // the result; the same goes for the two controls below. The description takes 8 to 42 of the
    // band's height and the price row 52 to 86.
    nome.geometria = QRectF(10, 8, 760, 34);
    nome.fonte.negrito = true;
    nome.fonte.pixels = 24;
    rp::Controle rs = texto(QStringLiteral("QRLabel1"), QStringLiteral("R$"), 10, 60, true);
    rs.geometria = QRectF(10, 52, 60, 34);
    rs.fonte.pixels = 24;
    rp::Controle preco = campo(QStringLiteral("QRDBText2"), QStringLiteral("vlr_venda"), 70, 300,
                               rp::Alinhamento::Esquerda, QStringLiteral("###,###,###0.00"));
    // Starts at 70, exactly where the "R$" box ends (10 + 60), so symbol and amount read as one
    // price.
    preco.geometria = QRectF(70, 52, 300, 34);
    preco.fonte.negrito = true;
    preco.fonte.pixels = 24;
    det.adiciona(nome);
    det.adiciona(rs);
    det.adiciona(preco);
    r.adiciona(std::move(det));
    return relatorio;
}

// The report is owned here and stays alive until Visualizar returns, since `r` is released only at
// the end of the function.
void RelatorioProdutoCodigoBarra(const FiltroProdutos& f) {
    const auto r = MontaRelProdutoCodigoBarra(app::ConexaoMySQL(), f);
    rp::OpcoesImpressao o;
    o.maximizada = true;
    rp::Visualizar(r->preparar(), o);
}

}  // namespace zorv::registries
