#pragma once
// The NFC-e of a stored sale: the invoice model filled from the issuer, the sale and its items.
#include <string>

#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::platform {
class Conexao;
}
namespace zorv::fiscal {
class NotaFiscal;
class TNFe;
class TZorvNFe;
}  // namespace zorv::fiscal

namespace zorv::pos {

// The running company and store, whose empresaalmoxarifado row is the issuer.
struct LojaNFCe {
    std::string idEmpresa;
    std::string idAlmoxarifado;
};

// What the invoice is built with besides the sale: its number and numeric code (0: the writer
// draws one) and the date and time.
struct NumeracaoNFCe {
    int nNF = 0;
    int cNF = 0;
    platform::TDateTime dhEmi = 0;
};

// processo.id_vinculodados of the process (its NFC-e payment-form code); empty when none.
std::string CodigoFormaPagamento(platform::Conexao& c, const std::string& idProcesso);

// Fills nfe from sale idVenda: series, issuer, recipient when a CPF/CNPJ was given, one item per
// vendaitem row, totals summed from the items as written, payments with the change taken off the
// cash pairs, no freight. Throws Exception when the issuer or the sale is missing or the sale has
// no item, EConvertError when an integer column holds no integer, EDatabaseError from the driver.
// Returns the change of the sale (venda.vlr_troco), for the DANFCe.
platform::Currency PreencheNFCe(platform::Conexao& c, fiscal::TNFe& nfe, const NumeracaoNFCe& numeracao,
                                const std::string& idVenda, const LojaNFCe& loja);

// Adds a new invoice to the component's collection, fills it from the sale (the number is
// text, as the caller holds it: EConvertError when not an integer) and gives the linked DANFCe
// printer the system line, the site and the change. Returns the new invoice.
fiscal::NotaFiscal& MontaNFCe(platform::Conexao& c, fiscal::TZorvNFe& nfce, const std::string& numero,
                              const std::string& idVenda, const LojaNFCe& loja, int cNF = 0);

// Strict decimal integer of a text (spaces around allowed); EConvertError otherwise.
int InteiroNFCe(const std::string& texto);

}  // namespace zorv::pos
