#pragma once
#include <string>

namespace zorv::fiscal::detail {

// Validates the XML text against the schema file (compiled once per file and kept while the file
// is unchanged); false with the libxml2 code and text of the last error, or the set-up messages.
bool ValidarComSchema(const std::string& xml, const std::string& arqSchema, std::string& msgErro);

// The same, reporting as the store-based back-ends do: a text that does not load gives
// "Não foi possível carregar o arquivo." with the code, line and position of the error; otherwise
// the message is the first validation error's text ("" when valid).
bool ValidarComSchemaPorPosicao(const std::string& xml, const std::string& arqSchema, std::string& msgErro);

}  // namespace zorv::fiscal::detail
