#pragma once

namespace zorv::vendas {

// Registers the windows and shared components of the point of sale, fiscal, printing and registry
// libraries behind the application core's interfaces.
void RegistraModulos();

}  // namespace zorv::vendas
