#pragma once
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/funcoesbd.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::registries {

// The product list's search: the ticked criteria (code range, brand, group, price range; an empty
// condition is off) and the name typed, matched at the start or anywhere.
struct FiltroListaProdutos {
    std::array<app::SqlCond, 4> criterios;
    std::string busca;
    bool contem = false;
};

// The statement that fills ProdutoTMP: every product with its group, sub-group and brand (inner
// joins), the criteria in item order and the name ("%" and "_" match themselves), by name.
app::InstrucaoSQL MontaProdutoTMP(const FiltroListaProdutos& f);
// Criterion conditions on the list's columns.
app::SqlCond CriterioCodigoProduto(const std::string& inicio, const std::string& fim);
app::SqlCond CriterioMarcaProduto(const std::string& marca);
app::SqlCond CriterioGrupoProduto(const std::string& grupo);
// Amounts as the value-range dialog shows them ("1.234,50"); throws EConvertError on other text.
app::SqlCond CriterioValorProduto(const std::string& inicio, const std::string& fim);

// Builds ProdutoTMP on the connection (drop, create, index), each statement showing its own
// failure; false at the first one.
bool MontaListaProdutos(platform::Conexao& estoque, const FiltroListaProdutos& f);

// One listed product.
struct LinhaProduto {
    QString id_produto, ds_produto, ds_grupo, ds_marca;
    QVariant vlr_valor, qtd;
};
// The rows of ProdutoTMP in its order.
std::vector<LinhaProduto> LeProdutoTMP(platform::Conexao& estoque);

// Deletes the product; false when the database refuses (a row still refers to it). Shows nothing.
bool ExcluiProduto(platform::Conexao& c, const std::string& codigo);

// One product as the record window shows it: numbers in display form ("1.234,500", "24,90").
struct DadosProduto {
    std::string id_produto, ds_produto, id_unidade, id_marca, id_grupo, id_gruposub;
    std::string qt_maxima = "0,000", qt_minima = "0,000", vlr_valor = "0,00", per_margemlucro = "0,00";
    bool manipulaValor = false;
};
// The product of that code; nullopt when there is none. Database errors pass to the caller.
std::optional<DadosProduto> CarregaProduto(platform::Conexao& c, const std::string& codigo);

// The product's last purchase that entered stock.
struct UltimaCompra {
    std::string valor, data, fornecedor;
};
std::optional<UltimaCompra> BuscaUltimaCompra(platform::Conexao& c, const std::string& codigo);

// A display number (thousands points, decimal comma) with `decimais` decimals and thousands
// separators; 0 when the text is not a number.
std::string FormataNumeroProduto(const std::string& texto, int decimais);
// Inserts (novo) or updates the product, the database's refusal shown; false on failure.
bool GravaProduto(platform::Conexao& c, const DadosProduto& p, bool novo);

// Descriptions of the record window's codes; empty when the code is blank or not found.
std::string DescricaoUnidade(platform::Conexao& c, const std::string& codigo);
std::string DescricaoMarca(platform::Conexao& c, const std::string& codigo);
std::string DescricaoGrupo(platform::Conexao& c, const std::string& codigo);
std::string DescricaoGrupoSub(platform::Conexao& c, const std::string& grupo, const std::string& subgrupo);

}  // namespace zorv::registries
