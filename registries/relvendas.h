#pragma once
#include <QDate>
#include <memory>
#include <string>

#include "app/funcoesbd.h"
#include "platform/report/relatorio.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::registries {

// The day-sales report's statement: every company's sales between the dates, each line valued at
// its rounded amount less its discount, cancelled NFC-e left out; `sintetico` sums per day and group.
app::InstrucaoSQL MontaConsultaVendaDia(const QDate& inicio, const QDate& fim, bool sintetico);
// The day-sales report: day and department groups with their totals, "TOTAL GERAL" only for two dates.
std::unique_ptr<platform::report::Relatorio> MontaRelVendaDia(platform::Conexao& c, const QDate& inicio,
                                                              const QDate& fim, bool sintetico);

// What the price-label report lists: a group and sub-group (empty: all), or one product.
struct FiltroProdutos {
    std::string grupo, subgrupo, produto;
    bool ordemCodigo = false;  // else by description
};
app::InstrucaoSQL MontaConsultaProdutoCodigoBarra(const FiltroProdutos& f);
// The price-label report: one band per product with its description and price.
std::unique_ptr<platform::report::Relatorio> MontaRelProdutoCodigoBarra(platform::Conexao& c, const FiltroProdutos& f);
// Previews the price labels (the product list prints one product through it).
void RelatorioProdutoCodigoBarra(const FiltroProdutos& f);

}  // namespace zorv::registries
