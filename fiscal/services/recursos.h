#pragma once
#include <string>
#include <string_view>

namespace zorv::fiscal {

// Text of a resource carried in the program ("ZorvNFeServicos": the endpoint table),
// the name compared without regard to case; empty when there is no such resource.
std::string TextoRecurso(std::string_view nome);

}  // namespace zorv::fiscal
