#pragma once
// Sales stored straight into the demo database for the NFC-e tests.
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

#include "platform/db/conexao.h"

namespace zorv::test {

struct ItemTeste {
    std::string produto;
    std::string qtd, preco, desconto = "0";
};
struct ParTeste {
    int processo;
    std::string valor;
};

// Inserts a Venda row of company 1 / store 1 with its pairs and items (the item columns copied
// from produto as the recording does) and returns its key. The total is the recording's
// SUM(ROUND(qtd x price, 2) - discount).
inline std::string InsereVendaTeste(platform::Conexao& c, const std::vector<ItemTeste>& itens,
                                    const std::vector<ParTeste>& pares, const std::string& troco = "0") {
    QString colunas = QStringLiteral("dt_emissao, id_empresa, id_almoxarifado, id_usuario, vlr_troco");
    QString valores = QStringLiteral("current_date, 1, 1, 1, ?");
    std::vector<QVariant> params{QString::fromStdString(troco)};
    for (std::size_t i = 0; i < pares.size(); ++i) {
        colunas += QStringLiteral(", id_processo%1, vlr_processo%1").arg(i + 1);
        valores += QStringLiteral(", ?, ?");
        params.emplace_back(pares[i].processo);
        params.emplace_back(QString::fromStdString(pares[i].valor));
    }
    c.Executar(
        QStringLiteral("INSERT INTO venda (") + colunas + QStringLiteral(") VALUES (") + valores + QStringLiteral(")"),
        params);
    const std::string id = c.Escalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toString().toStdString();
    for (const auto& it : itens)
        c.Executar(QStringLiteral("INSERT INTO vendaitem (id_venda, id_produto, qt_venda, vlr_venda, vlr_desconto, "
                                  "id_empresa, id_almoxarifado, ds_ncm, no_cfop, per_icms) "
                                  "SELECT ?, id_produto, ?, ?, ?, 1, 1, ds_ncm, no_cfop, per_icms FROM produto "
                                  "WHERE id_produto = ?"),
                   {QString::fromStdString(id), QString::fromStdString(it.qtd), QString::fromStdString(it.preco),
                    QString::fromStdString(it.desconto), QString::fromStdString(it.produto)});
    c.Executar(QStringLiteral("UPDATE venda SET vlr_total = (SELECT GREATEST(COALESCE(SUM(ROUND(qt_venda * "
                              "vlr_venda, 2) - vlr_desconto), 0), 0) FROM vendaitem WHERE id_venda = ?), "
                              "vlr_pago = COALESCE(vlr_processo1, 0) + COALESCE(vlr_processo2, 0) + "
                              "COALESCE(vlr_processo3, 0) WHERE id_venda = ?"),
               {QString::fromStdString(id), QString::fromStdString(id)});
    return id;
}

// The issuer row of company 1 / store 1 (a São Paulo shop) with the CNPJ given.
inline void PreparaEmitente(platform::Conexao& c, const std::string& cnpj) {
    c.Executar(QStringLiteral("UPDATE empresaalmoxarifado SET ds_almoxarifado = 'LOJA DEMO CENTRO', "
                              "ds_endereco = 'RUA XV DE NOVEMBRO', no_numero = '120', ds_bairro = 'CENTRO', "
                              "ds_cidade = 'SAO PAULO', ds_uf = 'SP', id_cidade = 3550308, no_cep = '01013001', "
                              "no_fone = '1133224455', no_cnpj = ?, no_ie = '110.042.490.114' "
                              "WHERE id_empresa = 1 AND id_almoxarifado = 1"),
               {QString::fromStdString(cnpj)});
}

}  // namespace zorv::test
