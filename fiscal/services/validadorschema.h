#pragma once
#include <string>

namespace zorv::fiscal::detail {

// Validates the XML text against the schema file (compiled once per file and kept while the file
// is unchanged); false with the libxml2 code and text of the last error, or the set-up messages.
bool ValidarComSchema(const std::string& xml, const std::string& arqSchema, std::string& msgErro);

}  // namespace zorv::fiscal::detail
