#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/funcoesbd.h"
#include "platform/currency.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::pos {

// A product as the sale screen prices it (price rounded to two decimals).
struct ProdutoVenda {
    std::string codigo, descricao, unidade;
    platform::Currency preco;
    bool manipulaValor = false;  // sn_manipulavalor = "S": the cashier may change the price
};

// One CupomTMP row with its product; vlrTotal is ROUND(qtd x vlr_unit, 2) - vlr_desconto.
struct ItemCupom {
    int idItem = 0;
    std::string codigo, descricao, unidade;
    platform::Currency qtd, vlrUnit, vlrDesconto, vlrTotal;
    bool manipulaValor = false;
};

// A typed number in display form ("1.234,567"): thousands "." dropped, "," decimal, rounded to
// `decimais`; a text that is not a number counts as 0.
platform::Currency LeNumero(const std::string& texto, int decimais);
// The typed number rounded to `decimais`; std::nullopt when the text is not a number ("0,004,80").
std::optional<platform::Currency> ConverteNumero(const std::string& texto, int decimais);
// The display form with thousands "." and `decimais` decimals after ",".
std::string FormataNumero(platform::Currency v, int decimais);
// ROUND(qtd x preco, 2) computed exactly, half away from zero, as the database does.
platform::Currency ValorBruto(platform::Currency qtd, platform::Currency preco);
// ROUND(qtd x preco, 2) - desconto: the line total of the grid, which the sale total adds up.
platform::Currency TotalDaLinha(platform::Currency qtd, platform::Currency preco, platform::Currency desconto);

// A line: the discount capped at the gross value (a negative one counts as 0), and the total
// gross - discount.
struct LinhaCalculada {
    platform::Currency desconto, total;
};
LinhaCalculada CalculaLinha(platform::Currency qtd, platform::Currency preco, platform::Currency desconto);

// The product statement: by code (id_produto equal) or by description (begins with the text,
// "%" and "_" literal); all products for a blank text; ordered by description.
app::InstrucaoSQL MontaBuscaProduto(bool porCodigo, const std::string& texto);
// The product of a code; nullopt when none. Database errors pass to the caller.
std::optional<ProdutoVenda> BuscaProdutoCodigo(platform::Conexao& c, const std::string& codigo);

// Drops and creates the temporary table CupomTMP on the connection; false after the statement's
// error message.
bool CriaCupomTMP(platform::Conexao& c);
// Inserts a new item and returns its id_item, or changes quantity, price and discount of an item;
// 0 or false after the statement's error message.
int InsereItem(platform::Conexao& c, const std::string& codigo, platform::Currency qtd, platform::Currency preco,
               platform::Currency desconto);
bool AlteraItem(platform::Conexao& c, int idItem, platform::Currency qtd, platform::Currency preco,
                platform::Currency desconto);
bool ExcluiItem(platform::Conexao& c, int idItem);
// SUM(ROUND(qtd x vlr_unit, 2) - vlr_desconto) over CupomTMP; 0 for no row or a negative sum.
platform::Currency AtualizaTotal(platform::Conexao& c);
// The items, newest first.
std::vector<ItemCupom> LeItens(platform::Conexao& c);

// nfceconfigura.id_nfce as an integer (0 when not a number or no row).
long long UltimoNumeroNFCe(platform::Conexao& c);
// A typed last number: a non-negative integer, or nullopt.
std::optional<long long> NumeroNFCeValido(const std::string& texto);
// Sets nfceconfigura.id_nfce; false after "Não foi possível atualizar o último número do cupom fiscal.".
bool AtualizaUltimoNFCe(platform::Conexao& c, long long numero);

}  // namespace zorv::pos
