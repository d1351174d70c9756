/*
 * Carries a consumer's data from the client register to the sale row, with the checks made in
 * between. The register lookup fills a ConsumidorNFCe, the validation judges it together with a
 * municipality name, and the update writes it to venda. The public functions keep no state and do
 * not call one another, so the caller must look up the name, validate and only then write.
 */
#include "pos/consumidor.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cctype>

#include "app/mensagens.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/texto.h"
#include "pos/textosql.h"

namespace zorv::pos {

namespace {

// The parameter is unsigned char because isdigit is undefined for negative values, which the bytes
// of accented UTF-8 text can be where char is signed.
bool temDigito(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

QVariant texto(const std::string& s) { return QVariant(QString::fromStdString(s)); }

}  // namespace

bool GravaConsumidorNFCe(platform::Conexao& c, const std::string& idVenda, const ConsumidorNFCe& v) {
    // The typed null makes the update clear a code stored earlier instead of writing 0.
    QVariant cidade = v.id_cidade.empty() ? QVariant(QMetaType::fromType<qlonglong>())
                                          : QVariant(QString::fromStdString(v.id_cidade).toLongLong());
    return app::ExecutaInstrucao(
        c,
        QStringLiteral("update venda set cgc_cpf = ?, nm_cliente = ?, ds_rua = ?, no_predial = ?, ds_complemento = ?, "
                       "no_cep = ?, ds_bairro = ?, ds_cidade = ?, ds_uf = ?, id_cidade = ? where id_venda = ?"),
        {texto(v.cgc_cpf), texto(v.nm_cliente), texto(v.ds_rua), texto(v.no_predial), texto(v.ds_complemento),
         texto(v.no_cep), texto(v.ds_bairro), texto(v.ds_cidade), texto(v.ds_uf), cidade, texto(idVenda)},
        true);
}

std::optional<ConsumidorNFCe> LeClienteConsumidor(platform::Conexao& c, const std::string& idClifor) {
    QSqlQuery q = c.Consultar(QStringLiteral("select tp_pessoa, nm_cliente, cgc_cpf, ds_rua, ds_numero, ds_bairro, "
                                             "ds_cidade, ds_uf, ds_complemento, no_cep, id_cidade from cli_for "
                                             "where id_clifor = ?"),
                              {texto(idClifor)});
    if (!q.next()) return std::nullopt;
    // The indexes follow the select list above, so a column moved there must move here too.
    auto campo = [&](int i) { return TextoDe(q.value(i)); };
    ConsumidorNFCe r;
    // Any type other than "F", an empty one included, counts as a company, and its document is
    // then checked as a CNPJ.
    r.juridica = campo(0) != "F";
    r.nm_cliente = campo(1);
    r.cgc_cpf = campo(2);
    r.ds_rua = campo(3);
    r.no_predial = campo(4);
    r.ds_bairro = campo(5);
    r.ds_cidade = campo(6);
    r.ds_uf = campo(7);
    r.ds_complemento = campo(8);
    r.no_cep = campo(9);
    r.id_cidade = campo(10);
    return r;
}

std::string NomeMunicipioIBGE(platform::Conexao& c, const std::string& id) {
    if (id.empty()) return {};
    return TextoDe(c.Escalar(QStringLiteral("select dmunicipio from ibge where id = ?"), {texto(id)}));
}

std::optional<FalhaConsumidor> ValidaConsumidor(const ConsumidorNFCe& v, const std::string& municipio) {
    if (!v.juridica && !app::ValidaCPF(v.cgc_cpf))
        return FalhaConsumidor{CampoConsumidor::Documento, kMsgCPFInvalido, app::tmAviso};
    if (v.juridica && !app::ValidaCNPJ(v.cgc_cpf))
        return FalhaConsumidor{CampoConsumidor::Documento, kMsgCNPJInvalido, app::tmAviso};
    // A postal code counts only when it holds a digit, so one with nothing but its mask's hyphen
    // does not ask for a municipality. Street, number and district alone do not ask for one
    // either.
    const bool endereco = temDigito(v.no_cep) || !platform::trim(v.ds_cidade).empty() || !v.ds_uf.empty();
    if (endereco) {
        if (v.id_cidade.empty())
            return FalhaConsumidor{CampoConsumidor::IBGE, kMsgMunicipioObrigatorio, app::tmAtencao};
        // A code was given, but the lookup found no name for it.
        if (platform::trim(municipio).empty())
            return FalhaConsumidor{CampoConsumidor::IBGE, kMsgMunicipioInvalido, app::tmAtencao};
    }
    return std::nullopt;
}

// For example, "s/n" becomes "0", while "12A" stays "12A".
std::string NumeroPredial(const std::string& numero) { return temDigito(numero) ? numero : "0"; }

}  // namespace zorv::pos
