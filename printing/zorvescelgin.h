#pragma once
// Elgin command set.
#include "printing/zorvescbematech.h"

namespace zorv::printing {

// Elgin: Bematech's commands with its own QR code and status.
class TZorvEscElgin : public TZorvEscBematech {
public:
    explicit TZorvEscElgin(TZorvPosPrinter& posPrinter);
    std::string ComandoQrCode(const std::string& codigo) override;
    void LerStatus(TZorvPosPrinterStatus& status) override;
};

}  // namespace zorv::printing
