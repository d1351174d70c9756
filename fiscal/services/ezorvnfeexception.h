#pragma once
#include <string>

#include "fiscal/model/util/excecoes.h"

namespace zorv::fiscal {

// Exception of the NF-e checks (environment mismatch, invalid key, digest mismatch, printer link).
class EZorvNFeException : public EZorvDFeException {
public:
    using EZorvDFeException::EZorvDFeException;
};

}  // namespace zorv::fiscal
