#pragma once
// Finishing a sale (F12 of the sale window): payment, recording, document and cash drawer.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pos/gravavenda.h"

class QWidget;

namespace zorv::platform {
class Conexao;
}
namespace zorv::printing {
class TZorvPosPrinter;
}

namespace zorv::pos {

// What the payment window hands back on OK (amounts in display form, "1.234,56").
struct ResultadoPagamento {
    std::string vlrPago, troco, idCliente;
    std::vector<LinhaPagamento> pagamentos;
};

// The sale window as the finishing routine sees it.
struct TelaVenda {
    QWidget* janela = nullptr;                              // owner of the payment window
    std::function<bool()> temItemAtual;                     // the item grid has a current row
    std::function<std::string()> totalVenda;                // edtTotalVenda's text
    std::function<void(const std::string&)> defineProduto;  // lblProduto's text
    std::function<void()> novaVenda;                        // CriaCupomTMP and a refreshed screen
    std::function<void()> atualizaItens;                    // AtualizaItens (after the items are put back)
    // The payment window; empty: TfrmVendaFinaliza shown modally. nullopt: cancelled.
    std::function<std::optional<ResultadoPagamento>(const std::string& total)> pagamento;
    // The receipt printer; null: the main window's FPosPrinter.
    printing::TZorvPosPrinter* impressora = nullptr;
    // The NFC-e settings file; empty: ArquivoConfiguracaoNFCe().
    std::string arquivoIni;
    // Test seam: runs after each recording step.
    std::function<void(EtapaGravacao)> aposEtapa;
};

// Issues the NFC-e of a recorded sale; set by the NFC-e module (empty: "Módulo não disponível").
inline std::function<void(const std::string& idVenda)> EmiteNFCe;
// Reloads the NFC-e settings into the components before the drawer opens; the NFC-e settings
// module replaces it. Empty: applies the file's Impressora Porta to the printer.
inline std::function<void(printing::TZorvPosPrinter& impressora, const std::string& arquivoIni)> ConfiguraNFCe;

// F12: "Nenhum registro inserido." without items; the payment window; "Troco: R$..." on the
// screen; the recording (a failure shows the driver's message, reconnects a lost connection with
// the items put back, and keeps them on screen); the screen cleared; the document; the drawer
// unless [Gaveta] Abre is false. Fiscal and printing errors are shown, never thrown.
// Returns the recorded sale's key, or nullopt when nothing was recorded.
std::optional<std::string> FinalizaVenda(platform::Conexao& c, TelaVenda& tela);

// The document of a recorded sale: NFC-e for an "01" payment, two orders for "02", otherwise the
// cashier's choice of "Pedido" (one copy) or "Cupom fiscal". Errors pass to the caller.
void EmiteDocumento(platform::Conexao& c, const VendaGravada& venda, printing::TZorvPosPrinter* impressora,
                    const std::string& arquivoIni);

// "Nenhum registro inserido."
inline constexpr const char* kMsgNenhumItem = "Nenhum registro inserido.";

}  // namespace zorv::pos
