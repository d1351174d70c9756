#pragma once
// The non-fiscal order ("CUPOM NÃO FISCAL") of a stored sale on the receipt printer.
#include <string>
#include <vector>

namespace zorv::platform {
class Conexao;
}
namespace zorv::printing {
class TZorvPosPrinter;
}

namespace zorv::pos {

// Port and speed of the receipt printer from the settings file's section Impressora (Porta,
// Velocidade); a missing key is written with its default ("COM3", 9600).
struct PortaPedido {
    std::string porta;
    int velocidade = 9600;
};
PortaPedido LePortaPedido(const std::string& arquivoIni);

// The order's lines of tag text for the running company and store (app::IdEmpresa,
// app::IdAlmoxarifado), split where the footer feeds two lines. W and N are the condensed and
// normal column counts. Database errors pass to the caller.
struct LinhasPedido {
    std::vector<std::string> antesDoAvanco;
    std::vector<std::string> depoisDoAvanco;
};
LinhasPedido MontaPedido(platform::Conexao& c, const std::string& idVenda, int colunasCondensada, int colunasNormal);

// ds_processo of the process; empty when none.
std::string DescricaoProcesso(platform::Conexao& c, const std::string& idProcesso);

// Prints one copy of the sale's order in the plain-text model, on the port of the settings file;
// the printer's previous model is restored afterwards, also when printing fails. True when the
// order was handed to the printer; printer and database errors pass to the caller. A later copy
// (`primeiraVia` false) goes on the port the first one opened, so a ".TXT" port keeps every copy.
bool ImprimirPedido(platform::Conexao& c, printing::TZorvPosPrinter& impressora, const std::string& idVenda,
                    const std::string& arquivoIni, bool primeiraVia = true);
// Each copy: the order, then a full paper cut in the printer's own model, all on one opening of the port.
void ImprimePedidoVias(platform::Conexao& c, printing::TZorvPosPrinter& impressora, const std::string& idVenda,
                       const std::string& arquivoIni, int vias);

}  // namespace zorv::pos
