/*
 * Lets a test run code that prints invoices without any output, and read afterwards how often
 * ImprimirDANFE was called.
 */
#pragma once

#include "fiscal/services/danfeinterface.h"

namespace zorv::test {

// DANFE stand-in that only counts the DANFE prints.
class DANFEContador : public zorv::fiscal::DANFEInterface {
public:
    int impressoes = 0;
    zorv::fiscal::TnfTipoImpressao TipoDANFE() const override { return zorv::fiscal::tiNFCe; }
    void ImprimirDANFE(const zorv::fiscal::TNFe*) override { ++impressoes; }
    // The summary, PDF, event and voiding calls do nothing, so impressoes stays unchanged when the
    // code under test takes one of those routes.
    void ImprimirDANFEResumido(const zorv::fiscal::TNFe*) override {}
    void ImprimirDANFEPDF(const zorv::fiscal::TNFe*) override {}
    void ImprimirDANFEResumidoPDF(const zorv::fiscal::TNFe*) override {}
    void ImprimirEvento(const zorv::fiscal::TNFe*) override {}
    void ImprimirEventoPDF(const zorv::fiscal::TNFe*) override {}
    void ImprimirInutilizacao(const zorv::fiscal::TNFe*) override {}
    void ImprimirInutilizacaoPDF(const zorv::fiscal::TNFe*) override {}
};

}  // namespace zorv::test
