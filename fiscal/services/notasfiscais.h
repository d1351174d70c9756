#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fiscal/model/nfe.h"

namespace zorv::fiscal {

class TZorvNFe;

// One invoice of the component: its model and its texts.
class NotaFiscal {
public:
    // A new invoice with the defaults of the component's settings (model, version, environment, emission).
    explicit NotaFiscal(TZorvNFe& owner);

    TNFe NFe;
    // The signed XML (UTF-8), empty when the current text is not signed.
    std::string TextoAssinado;
    // The last generated or loaded XML (UTF-8).
    std::string TextoXML;
    std::string AlertasGeracao;
    std::string FalhaValidacao, FalhaValidacaoCompleta;
    std::string NomeArquivo;

    // The attached protocol is a confirmed (or processed) one.
    bool Confirmada() const;
    bool Processada() const;
    // Reason text of the attached protocol.
    std::string Msg() const { return NFe.procNFe.xMotivo; }
    // Digits of the infNFe Id (the access key).
    std::string NumID() const;

private:
    TZorvNFe& owner_;
};

// The invoices the component works on.
class TNotasFiscais {
public:
    explicit TNotasFiscais(TZorvNFe& owner) : owner_(owner) {}

    NotaFiscal& Add();
    // Throws std::out_of_range for a bad index.
    NotaFiscal& Items(std::size_t i) { return *itens_.at(i); }
    const NotaFiscal& Items(std::size_t i) const { return *itens_.at(i); }
    std::size_t Count() const { return itens_.size(); }
    void Clear() { itens_.clear(); }
    // Prints through the linked DANFE (the first invoice loaded); raises EZorvNFeException without one.
    void Imprimir();
    TZorvNFe& Owner() const { return owner_; }

private:
    TZorvNFe& owner_;
    std::vector<std::unique_ptr<NotaFiscal>> itens_;
};

}  // namespace zorv::fiscal
