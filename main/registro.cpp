#include "main/registro.h"

#include "app/registro_janelas.h"

namespace zorv::vendas {

void RegistraModulos() {}

}  // namespace zorv::vendas
