/*
 * Holds the common part of DANFE printing: print operations that only throw, the PDF folder, and
 * the text form of quantities, unit prices and product codes. Number formats come from
 * casasDecimais_, either as a ready mask or as a count of decimals.
 */
#include "printing/nfedanfeclass.h"

#include <cmath>

#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/services/ezorvnfeexception.h"
#include "platform/formatos.h"

namespace zorv::printing {

// Adds NomeClasse() to the message, so the error tells which printer class lacks the operation.
void TZorvNFeDANFEClass::naoImplementado(const std::string& operacao) const {
    throw fiscal::EZorvNFeException(operacao + " não implementado em: " + NomeClasse());
}

void TZorvNFeDANFEClass::ImprimirDANFE(const fiscal::TNFe*) { naoImplementado("Imprimir"); }
void TZorvNFeDANFEClass::ImprimirDANFEResumido(const fiscal::TNFe*) { naoImplementado("ImprimirResumido"); }
void TZorvNFeDANFEClass::ImprimirDANFEPDF(const fiscal::TNFe*) { naoImplementado("ImprimirDANFEPDF"); }
void TZorvNFeDANFEClass::ImprimirDANFEResumidoPDF(const fiscal::TNFe*) { naoImplementado("ImprimirDANFEResumidoPDF"); }
void TZorvNFeDANFEClass::ImprimirEvento(const fiscal::TNFe*) { naoImplementado("Imprimir"); }
void TZorvNFeDANFEClass::ImprimirEventoPDF(const fiscal::TNFe*) { naoImplementado("ImprimirPDF"); }
void TZorvNFeDANFEClass::ImprimirInutilizacao(const fiscal::TNFe*) { naoImplementado("Imprimir"); }
void TZorvNFeDANFEClass::ImprimirInutilizacaoPDF(const fiscal::TNFe*) { naoImplementado("ImprimirPDF"); }

std::string TZorvNFeDANFEClass::PathPDF() const { return fiscal::Aparar(pathPDF_).empty() ? std::string() : pathPDF_; }

void TZorvNFeDANFEClass::SetPathPDF(const std::string& valor) {
    // A blank value leaves the previous folder in place. The check also guarantees that back()
    // below has a character to read.
    if (fiscal::Aparar(valor).empty()) return;
    pathPDF_ = valor;
    // Callers can append a file name directly: "/tmp/pdf" is kept as "/tmp/pdf/".
    if (pathPDF_.back() != '/') pathPDF_ += '/';
}

std::string TZorvNFeDANFEClass::FormatarQuantidade(double valor, bool ForcarDecimais) const {
    double inteira = 0;
    const double fracao = std::modf(valor, &inteira);
    // Without a fractional part above zero, and unless decimals are forced, the quantity skips the
    // mask and the fixed decimals, so 3 is not padded with zeros.
    if (!(fracao > 0) && !ForcarDecimais) return platform::FloatToStr(valor, platform::Formatos::Padrao());
    if (casasDecimais_.Formato == fiscal::tdetMascara)
        return fiscal::FormatarNumeroBR(valor, casasDecimais_._Mask_qCom);
    // Builds the mask from the count: 3 decimals give ",#0.000". The cast relies on the setter
    // never storing a negative count.
    return fiscal::FormatarNumeroBR(valor, ",#0." + std::string(static_cast<std::size_t>(casasDecimais_._qCom()), '0'));
}

// Unlike quantities, whole prices keep their decimals: 5 with a count of 2 still uses ",#0.00".
std::string TZorvNFeDANFEClass::FormatarValorUnitario(double valor) const {
    if (casasDecimais_.Formato == fiscal::tdetMascara)
        return fiscal::FormatarNumeroBR(valor, casasDecimais_._Mask_vUnCom);
    return fiscal::FormatarNumeroBR(valor,
                                    ",#0." + std::string(static_cast<std::size_t>(casasDecimais_._vUnCom()), '0'));
}

std::string TZorvNFeDANFEClass::ManterCodigo(const std::string& cEAN, const std::string& cProd) const {
    const std::string ean = fiscal::Aparar(cEAN);
    // The EAN needs both the option and a non-blank value; otherwise the product code is printed.
    if (UsaCodigoEanImpressao && !ean.empty()) return ean;
    return fiscal::Aparar(cProd);
}

}  // namespace zorv::printing
