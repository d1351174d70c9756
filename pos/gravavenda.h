#pragma once
// Recording of a finished sale: the Venda row, its items and their stock movements.
#include <functional>
#include <string>
#include <vector>

#include "platform/currency.h"
#include "pos/vendapagamento.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::pos {

// What the sale is recorded with: the running company, store and user, and the payment window's result.
struct DadosVenda {
    std::string idEmpresa, idAlmoxarifado, idUsuario;
    std::string idCliente;  // empty when no client was chosen (stored as NULL)
    platform::Currency vlrPago, vlrTroco;
    std::vector<LinhaPagamento> pagamentos;  // the PagamentoTMP rows in table order
};

// One process/amount pair of the Venda row.
struct ParPagamento {
    int idProcesso = 0;
    platform::Currency valor;
};

// The pairs of the rows paid above 0,00, numbered without gaps, and which documents they ask for.
struct PagamentosVenda {
    std::vector<ParPagamento> pares;
    bool nfce = false;    // a paid process of emission form "01"
    bool pedido = false;  // a paid process of emission form "02"
};
PagamentosVenda ParesPagamento(const std::vector<LinhaPagamento>& linhas);

// The recorded sale.
struct VendaGravada {
    std::string idVenda;
    platform::Currency vlrTotal;
    PagamentosVenda pagamentos;
};

// Steps of the recording, passed to the test seam after each one has run.
enum class EtapaGravacao { Venda, Itens, Estoque };

// Writes the Venda row, copies CupomTMP into vendaitem and writes one stock movement (type 10)
// per item, all in one transaction re-run from its start on a deadlock or conflict. The total is
// SUM(ROUND(qtd x vlr_unit, 2) - vlr_desconto) of CupomTMP (0 when negative). Throws
// platform::EDatabaseError with the driver's message (the stock step's prefixed with
// "Não foi possível registrar a baixa do estoque."); then nothing of the sale remains.
VendaGravada GravaVenda(platform::Conexao& c, const DadosVenda& dados,
                        const std::function<void(EtapaGravacao)>& aposEtapa = {});

// "Não foi possível registrar a baixa do estoque."
inline constexpr const char* kMsgBaixaEstoque = "Não foi possível registrar a baixa do estoque.";

}  // namespace zorv::pos
