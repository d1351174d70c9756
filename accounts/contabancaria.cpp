/*
 * Looks up, lists and writes bank accounts in BancoConta, within the running company and store.
 * The window's ContaBancaria passes through one key builder, chave, for the duplicate test, the
 * update and the deletion, so the three agree on what identifies an account. Insertion does not
 * test for duplicates; the caller runs ContaCorrenteCadastrada before it. The two name lookups
 * answer with an empty text when nothing matches, which callers can use as a validity test.
 */
#include "accounts/contabancaria.h"

#include <QSqlQuery>

#include "app/exclusao.h"
#include "app/globais.h"
#include "app/planocontas.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/texto.h"
#include "platform/ui/conversao.h"

namespace zorv::accounts {

namespace {
using platform::ui::q;

// Gives the first column of the first row, or an empty text without a row; a NULL column also
// comes out empty, so the caller cannot tell the two apart.
std::string primeiro(platform::Conexao& c, const QString& sql, const std::vector<QVariant>& params) {
    QSqlQuery qry = c.Consultar(sql, params);
    return qry.next() ? qry.value(0).toString().toStdString() : std::string();
}

// The account's key within the running company and store, with its owner when it has one.
app::SqlCond chave(const ContaBancaria& conta, bool comDono) {
    app::SqlCond cond(
        "ID_BANCO = ? and NO_AGENCIA = ? and NO_CONTACORRENTE = ? and ID_EMPRESA = ? and "
        "ID_ALMOXARIFADO = ?",
        {conta.banco, conta.agencia, conta.contaCorrente, app::IdEmpresa, app::IdAlmoxarifado});
    // Text and value grow together, keeping the sixth question mark paired with the sixth value.
    if (comDono) {
        cond.texto += " and ID_CLIFOR = ?";
        cond.valores.emplace_back(conta.clifor);
    }
    return cond;
}

app::Valor principal(const ContaBancaria& conta) { return conta.principal ? "S" : "N"; }
app::Valor abertura(const ContaBancaria& conta) { return app::Valor::Data(app::DataVariant(conta.abertura)); }
}  // namespace

std::string NomeBancoAtivo(platform::Conexao& c, const std::string& codigo) {
    // The trimmed code is the one bound, so " 12 " searches for "12"; a blank code spends no
    // query.
    const std::string cod = platform::trim(codigo);
    if (cod.empty()) return {};
    return primeiro(c, QStringLiteral("select NM_BANCO from Banco where sn_ativo = 'S' and id_banco = ?"), {q(cod)});
}

std::string DescricaoContaUltimoNivel(platform::Conexao& c, const std::string& codigo) {
    if (platform::trim(codigo).empty()) return {};
    const std::string tabela = app::TabelaNivelContabil(c);
    // Without a table for the level in use there is nothing to query, and the result is the same
    // empty text as for an unknown code.
    if (tabela.empty()) return {};
    // A table name cannot be bound as a parameter and is joined into the SQL text, so it goes
    // through ConfereNomeSQL first.
    app::ConfereNomeSQL(tabela);
    // The description column carries the level's number: level 5 reads "ds_plano5".
    const std::string coluna = "ds_plano" + std::to_string(app::NivelContabil(c));
    return primeiro(
        c,
        q("select " + coluna + " from " + tabela + " where id_empresa = ? and id_almoxarifado = ? and id_contacx = ?"),
        {q(app::IdEmpresa), q(app::IdAlmoxarifado), q(codigo)});
}

bool ContaCorrenteCadastrada(platform::Conexao& c, const ContaBancaria& conta) {
    // With a blank owner the test covers bank, branch and account under whichever owner; with one
    // given, the same account held by another owner does not count.
    return app::ExisteRegistro(c, "BANCOCONTA", chave(conta, !platform::trim(conta.clifor).empty()));
}

bool InsereContaBancaria(platform::Conexao& c, const ContaBancaria& conta) {
    return app::InsereRegistro(
        c, "BANCOCONTA",
        {"ID_BANCO", "NO_AGENCIA", "NO_AGENCIADIGITO", "NO_CONTACORRENTE", "NM_TITULAR", "ID_EMPRESA",
         "ID_ALMOXARIFADO", "ID_CLIFOR", "id_contacx", "id_contabil", "sn_principal", "dt_abertura"},
        {conta.banco, conta.agencia, conta.agenciaDigito, conta.contaCorrente, conta.titular, app::IdEmpresa,
         app::IdAlmoxarifado, conta.clifor, conta.contacx, conta.contabil, principal(conta), abertura(conta)});
}

bool AlteraContaBancaria(platform::Conexao& c, const ContaBancaria& conta) {
    // Bank, branch, branch digit and account number are not rewritten. ID_CLIFOR stands both among
    // the new values and in the condition, with the same value, so this call cannot move an
    // account to another owner.
    return app::AlteraRegistro(
        c, "BANCOCONTA", {"NM_TITULAR", "ID_CLIFOR", "ID_CONTACX", "ID_CONTABIL", "sn_principal", "dt_abertura"},
        {conta.titular, conta.clifor, conta.contacx, conta.contabil, principal(conta), abertura(conta)},
        chave(conta, true), "");
}

bool ExcluiContaBancaria(platform::Conexao& c, const ContaBancaria& conta) {
    return app::ExcluiRegistro(c, "BancoConta", chave(conta, true));
}

app::InstrucaoSQL ListaContasBancarias(const std::string& idCliFor) {
    // The statement is returned with its values and not run here; BC.* supplies the account's
    // columns and the join drops accounts whose bank is missing from Banco.
    return {QStringLiteral("select BC.*, B.nm_banco from bancoconta BC inner join Banco B on B.id_banco = BC.id_banco "
                           "where BC.id_empresa = ? and BC.id_almoxarifado = ? and BC.id_clifor = ?"),
            {q(app::IdEmpresa), q(app::IdAlmoxarifado), q(idCliFor)}};
}

}  // namespace zorv::accounts
