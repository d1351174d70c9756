#pragma once
// Diebold command set.
#include "printing/zorvescposepson.h"

namespace zorv::printing {

// Diebold: Epson's commands with Bematech's barcodes, ESC ! fonts and an aligned QR code.
class TZorvEscDiebold : public TZorvEscPosEpson {
public:
    explicit TZorvEscDiebold(TZorvPosPrinter& posPrinter);
    std::string ComandoCodBarras(const std::string& tag, const std::string& codigo) override;
    std::string ComandoQrCode(const std::string& codigo) override;
    std::string ComandoLogo() override;
    std::string ComandoFonte(TZorvTipoFonte tipo, bool ligar) override;
    std::string LerInfo() override;
};

}  // namespace zorv::printing
