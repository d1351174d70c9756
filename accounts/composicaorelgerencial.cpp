/*
 * Reads and edits the rows that place sub-classifications in the numbered sections of the
 * management report. The statements bind app::IdEmpresa and app::IdAlmoxarifado when they are
 * called, so the result follows the company and store current at that moment. The insertion makes
 * no test of its own for a row already there, so the caller asks ExisteComposicao first. That test
 * and the deletion share one condition and therefore address the same row.
 */
#include "accounts/composicaorelgerencial.h"

#include <QSqlQuery>
#include <QVariant>

#include "app/exclusao.h"
#include "app/funcoesbd.h"
#include "app/globais.h"
#include "platform/db/conexao.h"

namespace zorv::accounts {

namespace {

// Values follow the order of the question marks; company, store, section and code together form
// the row's key.
app::SqlCond condicao(int nivel, const std::string& codigo) {
    return app::SqlCond("id_empresa = ? and id_almoxarifado = ? and id_nivel = ? and id_classesub = ?",
                        {app::IdEmpresa, app::IdAlmoxarifado, nivel, codigo});
}

}  // namespace

std::vector<ItemComposicao> LeComposicao(platform::Conexao& c, int nivel) {
    // The inner join leaves out composition rows whose sub-classification is missing from
    // ClasseSub, while ExisteComposicao, which reads the composition alone, still finds them.
    // Without an "order by", the order within a section is the server's choice.
    QSqlQuery q =
        c.Consultar(QStringLiteral("select RGC.id_classesub, C.ds_classesub from RelatorioGerencialComposicao RGC "
                                   "inner join ClasseSub C on RGC.id_classesub = C.id_classesub and "
                                   "C.id_empresa = RGC.id_empresa and C.id_almoxarifado = RGC.id_almoxarifado "
                                   "where RGC.id_empresa = ? and RGC.id_almoxarifado = ? and RGC.id_nivel = ?"),
                    {QString::fromStdString(app::IdEmpresa), QString::fromStdString(app::IdAlmoxarifado), nivel});
    std::vector<ItemComposicao> r;
    while (q.next()) r.push_back({q.value(0).toString().toStdString(), q.value(1).toString().toStdString()});
    return r;
}

bool ExisteComposicao(platform::Conexao& c, int nivel, const std::string& codigo) {
    return app::ExisteRegistro(c, "RelatorioGerencialComposicao", condicao(nivel, codigo));
}

bool InsereComposicao(platform::Conexao& c, int nivel, const std::string& codigo) {
    return app::InsereRegistro(c, "RelatorioGerencialComposicao",
                               {"id_empresa", "id_almoxarifado", "id_nivel", "id_classesub"},
                               {app::IdEmpresa, app::IdAlmoxarifado, nivel, codigo});
}

bool ExcluiComposicao(platform::Conexao& c, int nivel, const std::string& codigo) {
    return app::ExcluiRegistro(c, "RelatorioGerencialComposicao", condicao(nivel, codigo));
}

// The aliases Codigo and Descricao name the two values that the composition window takes from the
// chosen row.
app::PartesProcura PartesClasseSub() {
    return {
        "Select id_classesub as Codigo,    ds_classesub as Descricao,  "
        "if(cf_tipo=\"C\",\"Cliente\",\"Fornecedor\") as Tipo ",
        "From ClasseSub ",
        app::SqlCond("id_empresa = ? and id_almoxarifado = ?", {app::IdEmpresa, app::IdAlmoxarifado}),
        "Order By cf_tipo, ds_classesub "};
}

}  // namespace zorv::accounts
