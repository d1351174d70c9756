#pragma once
#include "fiscal/model/codigos/enumeracoes.h"

namespace zorv::fiscal {

class TNFe;
class TZorvNFe;

// What the fiscal component needs of a DANFE printer; the printing library implements it.
// The link is kept on both sides: linking one side links the other, and destroying either clears it.
class DANFEInterface {
public:
    DANFEInterface() = default;
    virtual ~DANFEInterface();
    DANFEInterface(const DANFEInterface&) = delete;
    DANFEInterface& operator=(const DANFEInterface&) = delete;

    // The component whose invoices are printed (none when unlinked).
    TZorvNFe* ZorvNFe() const { return zorvNFe_; }
    // Links to another component (clearing the old one's DANFE) or unlinks with nullptr.
    void SetZorvNFe(TZorvNFe* componente);

    // Layout kind; a new invoice takes it as its tpImp.
    virtual TnfTipoImpressao TipoDANFE() const = 0;
    // Each prints the given invoice, or with none the invoices loaded in the component.
    virtual void ImprimirDANFE(const TNFe* NFe = nullptr) = 0;
    virtual void ImprimirDANFEResumido(const TNFe* NFe = nullptr) = 0;
    virtual void ImprimirDANFEPDF(const TNFe* NFe = nullptr) = 0;
    virtual void ImprimirDANFEResumidoPDF(const TNFe* NFe = nullptr) = 0;
    virtual void ImprimirEvento(const TNFe* NFe = nullptr) = 0;
    virtual void ImprimirEventoPDF(const TNFe* NFe = nullptr) = 0;
    virtual void ImprimirInutilizacao(const TNFe* NFe = nullptr) = 0;
    virtual void ImprimirInutilizacaoPDF(const TNFe* NFe = nullptr) = 0;

private:
    friend class TZorvNFe;
    TZorvNFe* zorvNFe_ = nullptr;
};

}  // namespace zorv::fiscal
