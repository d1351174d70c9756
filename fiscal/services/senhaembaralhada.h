#pragma once
#include <string>

namespace zorv::fiscal {

// A password kept scrambled in memory with a key drawn from the clock (nine digits).
class SenhaEmbaralhada {
public:
    // False when the value equals the one held (nothing changes); otherwise a new key is drawn.
    bool definir(const std::string& valor);
    // The plain text.
    std::string texto() const;

private:
    std::string embaralhada_;
    std::string chave_;
};

}  // namespace zorv::fiscal
