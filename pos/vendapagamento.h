#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/currency.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::pos {

// One PagamentoTMP row: an active payment process and the amount paid through it.
struct LinhaPagamento {
    int id = 0;
    int idProcesso = 0;
    std::string dsProcesso;
    platform::Currency vlrPago;
    std::string dsFormaEmissao;  // "01" NFC-e, "02" order with a client
};

// Drops and creates PagamentoTMP and fills it with the active processes (amount 0.00); false
// after the driver's message at the first failed statement.
bool CriaPagamentoTMP(platform::Conexao& c);
// The rows in table order.
std::vector<LinhaPagamento> LePagamentos(platform::Conexao& c);
// Stores the amount of a row.
void GravaValorPago(platform::Conexao& c, int id, platform::Currency valor);
// The sum paid (0 when the table is empty or missing).
platform::Currency SomaPago(platform::Conexao& c);
// The first row with an amount above 0.00 whose emission form is "02".
std::optional<LinhaPagamento> PrimeiroPagamentoComCliente(platform::Conexao& c);

}  // namespace zorv::pos
