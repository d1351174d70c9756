/*
 * Answers questions about the chart of accounts by reading single fields from the database on the
 * connection the caller passes. Most checks build a SqlCond, starting from the running company and
 * store, and hand it to BuscaCampo, where an empty text means nothing was found. Table and column
 * names are put together from a level number, so the level is checked or limited before it reaches
 * the SQL, while values travel as parameters.
 */
#include "app/planocontas.h"

#include <QSqlQuery>

#include "platform/db/conexao.h"
#include "platform/texto.h"

namespace zorv::app {

namespace {

std::string configuracao(platform::Conexao& c, const char* coluna) {
    return BuscaCampo(c, "EmpresaAlmoxarifado", coluna, DaEmpresa());
}

constexpr const char* kTabelasConta[] = {"bancoconta",
                                         "bancocontamovimento",
                                         "centrocustorateio",
                                         "centrocustorateiomovimento",
                                         "contabil",
                                         "contabilintegracaoquitacao",
                                         "pagarquitado",
                                         "receberquitado",
                                         "veiculocontratofinanceiro",
                                         "veiculotabelaprecoconfiguracao"};

}  // namespace

// Built anew at each call, so it follows the current values of IdEmpresa and IdAlmoxarifado.
SqlCond DaEmpresa() { return SqlCond("id_empresa = ? and id_almoxarifado = ?", {IdEmpresa, IdAlmoxarifado}); }

SqlCond CondicaoCodigosPlano(int ate, const std::array<std::string, 6>& codigos, bool daEmpresa) {
    SqlCond cond;
    // Levels count from 1 and the array from 0: with ate 2, id_plano1 is compared with codigos[0]
    // and id_plano2 with codigos[1]. The second bound keeps the index inside the six codes.
    for (int i = 1; i <= ate && i <= 6; ++i)
        cond = cond.E(SqlCond("id_plano" + std::to_string(i) + " = ?", {codigos[static_cast<std::size_t>(i - 1)]}));
    return daEmpresa ? cond.E(DaEmpresa()) : cond;
}

int NivelContabil(platform::Conexao& c) {
    const std::string v = configuracao(c, "id_nivelcontabil");
    // Only the conversion is guarded: text that is no number, or one too large for int, gives 0,
    // while a database error in the read above still reaches the caller.
    try {
        return v.empty() ? 0 : std::stoi(v);
    } catch (const std::exception&) {
        return 0;
    }
}

std::string TabelaNivelContabil(platform::Conexao& c) {
    const int n = NivelContabil(c);
    return n >= 1 && n <= 10 ? "Plano" + std::to_string(n) : std::string();
}

int MascaraPlano(platform::Conexao& c, const std::string& empresa, const std::string& almoxarifado,
                 const std::string& nivel) {
    const std::string coluna = "no_charplano" + platform::trimControles(nivel);
    // A column name cannot be a bound parameter, so it must pass this check before it is placed in
    // the statement.
    ConfereNomeSQL(coluna);
    QSqlQuery r =
        c.Consultar(QStringLiteral("Select %1 from EmpresaAlmoxarifado where id_empresa = ? and id_almoxarifado = ?")
                        .arg(QString::fromStdString(coluna)),
                    {QString::fromStdString(empresa), QString::fromStdString(almoxarifado)});
    if (!r.next()) return 1;
    return r.value(0).isNull() ? 0 : r.value(0).toInt();
}

bool IntegraClienteCaixa(platform::Conexao& c) { return configuracao(c, "sn_cliintegracaixa") == "S"; }

bool ExisteContaPlano(platform::Conexao& c, const std::string& nivel, const std::array<std::string, 6>& codigos) {
    const std::string n = platform::trimControles(nivel);
    // Exactly one digit is accepted, so "10" or "07" is refused before it can form a table name or
    // a count of codes.
    if (n.size() != 1 || n[0] < '1' || n[0] > '6') return false;
    const int k = n[0] - '0';
    return !BuscaCampo(c, "Plano" + n, "id_plano" + n, CondicaoCodigosPlano(k, codigos, !CadastroCompartilhado))
                .empty();
}

bool ContaPossuiVinculo(platform::Conexao& c, const std::string& conta) {
    // One condition serves all the tables, so a table added to the list must have id_empresa,
    // id_almoxarifado and id_contacx.
    const SqlCond cond = DaEmpresa().E(SqlCond("id_contacx = ?", {conta}));
    for (const char* tabela : kTabelasConta)
        if (!BuscaCampo(c, tabela, "id_contacx", cond).empty()) return true;
    return false;
}

}  // namespace zorv::app
