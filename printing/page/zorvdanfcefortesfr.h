#pragma once
// The layout `rlVenda` of the page DANFCe, filled from the DANFE component's invoice.
#include <QImage>
#include <string>

#include "platform/report/relatorio.h"

namespace zorv::fiscal {
struct TEmit;
struct TNFe;
}  // namespace zorv::fiscal

namespace zorv::printing {

class TZorvNFeDANFCeFortes;

class TZorvNFeDANFCeFortesFr {
public:
    // Builds the layout with the owner's margins; the owner's FpNFe must be set.
    explicit TZorvNFeDANFCeFortesFr(TZorvNFeDANFCeFortes& owner);

    bool Resumido = false;
    int Filtro = 0;
    int NumItem = 0;
    int NumPagto = 0;
    platform::report::Relatorio rlVenda;

    // "CNPJ:" + CNPJ, then " IE:" and " IM:" when filled.
    static std::string FormatarCNPJ_IE_IM(const fiscal::TEmit& emit);
    // Street, number, complement, district, town, state, postal code 99999-999 and phone.
    static std::string FormatarEndereco(const fiscal::TEmit& emit);
    // The text's QR code (UTF-8 without BOM, quiet zone 1), one pixel per module; throws
    // platform::Exception when the text fits no symbol.
    static QImage PintarQRCode(const std::string& texto);
    // max(100, S / 3.75 rounded half to even + 10) mm for the summed band heights S.
    static double AlturaPapel(double S);

private:
    void montar();
    void rlVendaBeforePrint();
    TZorvNFeDANFCeFortes& owner_;
};

}  // namespace zorv::printing
