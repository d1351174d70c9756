#pragma once
// Fixture of the DANFCe tests: an authorised NFC-e of São Paulo, the fiscal component with its
// CSC, a receipt printer on a ".TXT" port and the DANFCe printer linked to both.
#include <filesystem>
#include <functional>
#include <string>

#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/services/zorvnfe.h"
#include "printing/nfedanfeescpos.h"
#include "printing/zorvposprinter.h"
#include "tests/support/testsupport.h"

namespace zorv::printing::test {

// Fills an authorised NFC-e: two items (one with a discount), two payments, an identified consumer.
void preencherNFCe(fiscal::TNFe& nfe);

class Cupom {
public:
    explicit Cupom(TZorvPosPrinterModelo modelo);
    ~Cupom();
    Cupom(const Cupom&) = delete;
    Cupom& operator=(const Cupom&) = delete;

    // The component's invoice, filled by preencherNFCe.
    fiscal::TNFe& nota();
    // The bytes written to the ".TXT" port.
    std::string saida() const;
    // The QR-code address the services build for the invoice.
    std::string urlQRCode();

    zorv::test::TempDir dir;
    fiscal::TZorvNFe nfe;
    TZorvPosPrinter impressora;
    TZorvNFeDANFeESCPOS danfe;

private:
    fiscal::TTimeZoneConf fusoAnterior_;
};

// The payload of the first QR-code command of the model in the bytes; empty when none.
std::string conteudoQRCode(TZorvPosPrinterModelo modelo, const std::string& bytes);
// Bytes as text: control bytes named ("[ESC]"), a line break after each "[LF]", UTF-8 kept.
std::string legivel(const std::string& bytes);
// The message of the exception the call throws; empty when it throws none.
std::string mensagemDe(const std::function<void()>& f);

}  // namespace zorv::printing::test
