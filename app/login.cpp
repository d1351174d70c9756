#include "app/login.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "app/globais.h"
#include "platform/db/conexao.h"
#include "platform/senha.h"
#include "platform/texto.h"

namespace zorv::app {

namespace {
// The user number as a bound value; nullopt when it is not a number (no row can match).
std::optional<qlonglong> numero(const std::string& id) {
    std::string t = platform::trimControles(id);
    if (t.empty() || t.size() > 18) return std::nullopt;
    for (char ch : t)
        if (ch < '0' || ch > '9') return std::nullopt;
    return std::stoll(t);
}
}  // namespace

std::string NormalizaSenha(const std::string& senha) { return platform::upper(platform::trimControles(senha)); }

bool SenhaConfere(const std::string& digitada, const std::string& armazenada) {
    const std::string n = NormalizaSenha(digitada);
    if (armazenada.empty()) return n.empty();
    if (n.empty()) return false;
    if (platform::EhHashSenha(armazenada)) return platform::ConfereHashSenha(n, armazenada);
    return NormalizaSenha(armazenada) == n;
}

ResultadoLogin ConfereUsuario(platform::Conexao& c, const std::string& idUsuario, const std::string& senha,
                              std::string* categoria) {
    auto id = numero(idUsuario);
    if (!id) return ResultadoLogin::NaoEncontrado;
    QSqlQuery q = c.Consultar(
        QStringLiteral(
            "Select ds_senha, Usuario.* From Usuario Where id_usuario = ? And COALESCE(sn_ativo, '') <> 'N'"),
        {*id});
    if (!q.next()) return ResultadoLogin::NaoEncontrado;
    const std::string armazenada = q.value(0).toString().toStdString();
    const std::string cat =
        platform::upper(q.value(q.record().indexOf(QStringLiteral("ds_categoria"))).toString().toStdString());
    if (!SenhaConfere(senha, armazenada)) return ResultadoLogin::SenhaInvalida;
    if (categoria) *categoria = cat;
    if (armazenada.empty()) return ResultadoLogin::SemSenha;
    if (!platform::EhHashSenha(armazenada)) {
        // A password still in plain text: replaced by its hash at this login.
        try {
            c.Executar(QStringLiteral("UPDATE Usuario SET ds_senha = ? WHERE id_usuario = ? AND ds_senha = ?"),
                       {QString::fromStdString(platform::HashSenha(NormalizaSenha(senha))), *id,
                        QString::fromStdString(armazenada)});
        } catch (const platform::EDatabaseError&) {
            // The login goes on; the next one tries again.
        }
    }
    return ResultadoLogin::Ok;
}

std::optional<std::string> NomeDoUsuario(platform::Conexao& c, const std::string& idUsuario) {
    auto id = numero(idUsuario);
    if (!id) return std::nullopt;
    QVariant v = c.Escalar(QStringLiteral("Select nm_usuario From Usuario Where id_usuario = ?"), {*id});
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void CarregaCompartilhamento(platform::Conexao& c) {
    CadastroCompartilhado = false;
    OperacaoCompartilhada = false;
    QSqlQuery q = c.Consultar(QStringLiteral("Select sn_cadastrocompartilhado, sn_operacaocompartilhada "
                                             "From EmpresaAlmoxarifado Where id_empresa = ? And id_almoxarifado = ?"),
                              {QString::fromStdString(IdEmpresa), QString::fromStdString(IdAlmoxarifado)});
    if (!q.next()) return;
    CadastroCompartilhado = q.value(0).toString() == QStringLiteral("S");
    OperacaoCompartilhada = q.value(1).toString() == QStringLiteral("S");
}

bool GravaSenha(platform::Conexao& c, const std::string& idUsuario, const std::string& novaSenha) {
    auto id = numero(idUsuario);
    if (!id) return false;
    QSqlQuery q = c.Consultar(QStringLiteral("Select 1 From Usuario Where id_usuario = ?"), {*id});
    if (!q.next()) return false;
    c.Executar(QStringLiteral("UPDATE Usuario SET ds_senha = ? WHERE id_usuario = ?"),
               {QString::fromStdString(platform::HashSenha(NormalizaSenha(novaSenha))), *id});
    return true;
}

std::string CaptionLogado() {
    return "[ PDV - Ponto de Venda de Produtos ] Seja bem-vindo " + NomeUsuario + " / " + IdUsuario;
}

}  // namespace zorv::app
