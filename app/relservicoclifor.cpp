/*
 * Builds and previews a report of the services linked to clients or suppliers.
 * MontaRelServicoCliFor writes the SQL, gives it to the report as its data source and then adds
 * the bands: page header, column titles, group header, detail and group footer. The order of the
 * query and the fields of the group must agree, since a group changes when those fields change
 * from one row to the next. RelatorioServicosCliente supplies the running connection and header
 * texts and opens the preview.
 */
#include "app/relservicoclifor.h"

#include <QLabel>

#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/report/controles.h"
#include "platform/report/impressao.h"
#include "platform/texto.h"

namespace zorv::app {

namespace rp = platform::report;

namespace {

// Position and width vary, but the height is fixed at 16, so band heights must leave room for it:
// the last header line starts at 40 and ends at 56, within the 64 of its band.
rp::Controle texto(const QString& nome, const QString& t, double x, double y, double w, bool negrito = false,
                   bool italico = false) {
    rp::Controle c = rp::Rotulo(nome, t, QRectF(x, y, w, 16));
    c.fonte.negrito = negrito;
    c.fonte.italico = italico;
    return c;
}

// The top is fixed at 2 so that the fields of a band share a line; with the height of 16 they end
// at 18, exactly the height of the detail band.
rp::Controle campo(const QString& nome, const QString& f, double x, double w) {
    return rp::CampoDe(nome, f, QRectF(x, 2, w, 16));
}

int casasDecimais() {
    // CasasDecimaisSQL is "," and the currency decimals.
    const std::string d = platform::trim(CasasDecimaisSQL.substr(CasasDecimaisSQL.find(',') + 1));
    // ",2" gives 2. Without a comma, find returns npos, and npos + 1 wraps to 0, so the whole text
    // is read. A blank remainder gives 2, and text that is no number makes stoi throw.
    return d.empty() ? 2 : std::stoi(d);
}

}  // namespace

std::unique_ptr<rp::Relatorio> MontaRelServicoCliFor(platform::Conexao& c, bool clientes, const std::string& codigo,
                                                     const QString& empresa, const QString& almoxarifado) {
    // The left join keeps clients that have no phone, while the inner joins drop those without a
    // linked service. Types 2 and 4 are in both lists, so such records appear in the client report
    // and in the supplier report. Only the decimals and the type list are inserted as text; the
    // remaining values are bound.
    QString sql = QStringLiteral(
                      "select C.id_clifor, C.nm_cliente, PDVS.ds_servico, round(PDVC.vlr_valor, %1) as vlr_valor, "
                      "F.numero from Cli_For C left join Cli_ForFone F on F.id_clifor = C.id_clifor "
                      "inner join PDVServicoCli_For PDVC on PDVC.id_clifor = C.id_clifor "
                      "inner join PDVServico PDVS on PDVS.id_pdvservico = PDVC.id_pdvservico "
                      "where C.id_empresa = ? and C.id_almoxarifado = ? and C.id_tipo in %2")
                      .arg(casasDecimais())
                      .arg(clientes ? QStringLiteral("(1, 2, 4)") : QStringLiteral("(2, 3, 4)"));
    // The order must follow the question marks in the SQL: company, store, then the optional code.
    std::vector<QVariant> params{QString::fromStdString(IdEmpresa), QString::fromStdString(IdAlmoxarifado)};
    if (!platform::trim(codigo).empty()) {
        sql += QStringLiteral(" and C.id_clifor = ?");
        params.emplace_back(QString::fromStdString(platform::trim(codigo)));
    }
    // A client with several phones would repeat each service once per phone; grouping by client
    // and service leaves one row for each pair, which also keeps the footer count right. Sorting
    // by name and then code keeps the rows of one client together.
    sql += QStringLiteral(
        " group by C.id_clifor, PDVS.id_pdvservico order by C.nm_cliente, C.id_clifor, PDVS.id_pdvservico");

    auto relatorio = std::make_unique<rp::Relatorio>();
    rp::Relatorio& r = *relatorio;
    r.titulo = QStringLiteral("Serviços Vinculados");
    // A4 portrait in millimetres, with margins of 10.
    r.pagina = rp::Pagina{210, 297, 10, 10, 10, 10};
    r.opcoes.cabecalhoPrimeiraPagina = true;
    r.opcoes.rodapeUltimaPagina = true;
    r.opcoes.nadaSeVazio = true;
    r.fonte = std::make_unique<rp::FonteSql>(c.db(), sql, params);

    rp::Banda cabecalho;
    cabecalho.nome = QStringLiteral("PageHeaderBand1");
    cabecalho.tipo = rp::TipoBanda::CabecalhoPagina;
    cabecalho.altura = 64;
    cabecalho.adiciona(texto(QStringLiteral("lbltitulo"), QStringLiteral("Serviços Vinculados"), 139, 4, 300, true));
    cabecalho.adiciona(texto(QStringLiteral("lblEmpresa"), empresa, 139, 22, 380, false, true));
    cabecalho.adiciona(texto(QStringLiteral("lblAlmox"), almoxarifado, 139, 40, 380, false, true));
    rp::AdicionaDataHoraPagina(cabecalho, 560, 4, 140, 18);
    r.adiciona(std::move(cabecalho));

    rp::Banda titulos;
    titulos.nome = QStringLiteral("ChildBand1");
    titulos.tipo = rp::TipoBanda::Filha;
    // Bands are tied by name, so this text must equal the nome of the header band.
    titulos.pai = QStringLiteral("PageHeaderBand1");
    titulos.altura = 20;
    titulos.adiciona(texto(QStringLiteral("lblCliFor"),
                           clientes ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor"), 5, 2, 200, true));
    titulos.adiciona(texto(QStringLiteral("QRLabel5"), QStringLiteral("Fone"), 289, 2, 120, true));
    titulos.adiciona(texto(QStringLiteral("QRLabel6"), QStringLiteral("Serviço"), 423, 2, 100, true));
    rp::Controle valor = texto(QStringLiteral("QRLabel7"), QStringLiteral("Valor"), 481, 2, 100, true);
    // Title and value both start at 481 and are 100 wide, so right alignment puts them on the same
    // edge, 581.
    valor.alinhamento = rp::Alinhamento::Direita;
    titulos.adiciona(valor);
    r.adiciona(std::move(titulos));

    rp::Banda grupo;
    grupo.nome = QStringLiteral("QRGroup1");
    grupo.tipo = rp::TipoBanda::CabecalhoGrupo;
    // The code is part of the key so that two clients with the same name get separate groups.
    grupo.grupo = {QStringLiteral("nm_cliente"), QStringLiteral("id_clifor")};
    grupo.altura = 20;
    rp::Controle nome = texto(QStringLiteral("QRExpr1"), QString(), 5, 2, 280, true, true);
    // The text is composed at print time from the current row: code 12 and name "Ana" give "12 -
    // Ana". The 35 characters include the code and the separator, so a two-digit code leaves 30
    // for the name. The captured reference points to the data source owned by the report, so that
    // source must not be replaced while the report is in use.
    nome.antesImprimir = [&fonte = *r.fonte](rp::Controle& ctl) {
        ctl.texto = (fonte.campo(QStringLiteral("id_clifor")).toString() + QStringLiteral(" - ") +
                     fonte.campo(QStringLiteral("nm_cliente")).toString())
                        .left(35);
    };
    grupo.adiciona(nome);
    grupo.adiciona(campo(QStringLiteral("QRDBText1"), QStringLiteral("numero"), 289, 130));
    r.adiciona(std::move(grupo));

    rp::Banda detalhe;
    detalhe.nome = QStringLiteral("DetailBand1");
    detalhe.tipo = rp::TipoBanda::Detalhe;
    detalhe.altura = 18;
    detalhe.adiciona(campo(QStringLiteral("QRDBText2"), QStringLiteral("ds_servico"), 423, 150));
    rp::Controle vlr = campo(QStringLiteral("QRDBText3"), QStringLiteral("vlr_valor"), 481, 100);
    vlr.alinhamento = rp::Alinhamento::Direita;
    vlr.mascara = QStringLiteral("###,###,###,##0.00");
    detalhe.adiciona(vlr);
    r.adiciona(std::move(detalhe));

    rp::Banda rodape;
    rodape.nome = QStringLiteral("QRBand1");
    rodape.tipo = rp::TipoBanda::RodapeGrupo;
    rodape.pai = QStringLiteral("QRGroup1");
    rodape.altura = 22;
    rp::Controle total = texto(QStringLiteral("QRLabel8"), QStringLiteral("Total de Serviços: "), 423, 2, 130, true);
    rodape.adiciona(total);
    // Counts the rows of the group, which are its services.
    rp::Controle conta = rp::ExpressaoDe(QStringLiteral("QRExpr2"), QStringLiteral("COUNT"), QRectF(541, 2, 40, 16));
    conta.fonte.negrito = true;
    rodape.adiciona(conta);
    r.adiciona(std::move(rodape));
    return relatorio;
}

void RelatorioServicosCliente(bool clientes, const std::string& codigo) {
    // The report object is held here until the preview call returns.
    const auto r =
        MontaRelServicoCliFor(ConexaoMySQL(), clientes, codigo, TextoPainelPrincipal(0), TextoPainelPrincipal(1));
    rp::OpcoesImpressao o;
    o.maximizada = true;
    rp::Visualizar(r->preparar(), o);
}

}  // namespace zorv::app
