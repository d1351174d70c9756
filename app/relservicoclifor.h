#pragma once
#include <QString>
#include <memory>
#include <string>

#include "platform/report/relatorio.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// The services linked to clients (or suppliers) of the running company and store, one group per
// client with its services, values and a count; `codigo` non-blank limits it to that client.
// `empresa` and `almoxarifado` are the two header texts.
std::unique_ptr<platform::report::Relatorio> MontaRelServicoCliFor(platform::Conexao& c, bool clientes,
                                                                   const std::string& codigo, const QString& empresa,
                                                                   const QString& almoxarifado);

// Fills the services report with the main window's first two status-bar panels as its header and
// previews it; database failures reach the caller.
void RelatorioServicosCliente(bool clientes, const std::string& codigo);

}  // namespace zorv::app
