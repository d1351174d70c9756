#pragma once
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/model/documento/nfe.h"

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

    // Stores a text: TextoXML with the UTF-8 declaration, TextoAssinado when it holds a signature.
    void SetXML(const std::string& texto);
    // The signed text, signing first when there is none.
    std::string XML();

    // Writes the model with the writer (settings' options) and stores the text; returns TextoXML.
    std::string GerarXML();
    // Checks the certificate's CNPJ, signs infNFe, reads the signature back, adds the NFC-e QR code
    // when set and saves the signed file when set. Signing failures raise EZorvDFeException.
    void Assinar();
    // Validates the signed NFe element against its schema; raises EZorvNFeException on failure.
    void Validar();
    // Reads an NFe or nfeProc text into the model; the text becomes the stored one.
    bool LerXML(const std::string& texto);
    // Saves TextoXML (generating first when empty) under the full name; the result of Gravar.
    bool GravarXML(const std::string& nomeArquivo = "", const std::string& pasta = "");
    // Prints this invoice through the linked DANFE; EZorvNFeException without one.
    void Imprimir();

    // Replaces the text by the nfeProc of the signed invoice and the protocol element.
    void MontarNFeProc(const std::string& xmlProt, const std::string& versao);
    // Saves an authorised invoice (when the settings say so): rewrites NomeArquivo when that file
    // exists and also writes the default name when it differs.
    void GravarAutorizada();

    // The attached protocol is a confirmed (or processed) one.
    bool Confirmada() const;
    bool Processada() const;
    // Reason text of the attached protocol.
    std::string Msg() const { return NFe.procNFe.xMotivo; }
    // Digits of the infNFe Id (the access key).
    std::string NumID() const;

    // NumID + "-nfe.xml"; EZorvNFeException "ID Inválido. Impossível Salvar XML" without an Id.
    std::string CalcularNomeArquivo() const;
    // The invoices' folder (dated by issue or today), with a trailing separator.
    std::string CalcularPathArquivo();
    // The name (default CalcularNomeArquivo) in the given folder (default CalcularPathArquivo),
    // unchanged when it holds a folder.
    std::string CalcularNomeArquivoCompleto(const std::string& nomeArquivo = "", const std::string& pasta = "");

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
    // The invoice whose access key is these digits; nullptr when none.
    NotaFiscal* PorChave(const std::string& chave);
    // Signs, then validates, every invoice in order.
    void Assinar();
    void Validar();
    // Raises EZorvNFeException "Componente DANFE não associado." without a linked printer.
    void VerificarDANFE() const;
    // Prints through the linked DANFE (the first invoice loaded); raises EZorvNFeException without one.
    void Imprimir();
    // Adds one invoice per NFe (or nfeProc) element of the text, generating again when asked;
    // true when the collection holds an invoice.
    bool LoadFromString(const std::string& texto, bool gerarXML = false);
    // Reads the stream whole from its start and loads it as text.
    bool LoadFromStream(std::istream& stream, bool gerarXML = false);
    TZorvNFe& Owner() const { return owner_; }

private:
    TZorvNFe& owner_;
    std::vector<std::unique_ptr<NotaFiscal>> itens_;
};

}  // namespace zorv::fiscal
