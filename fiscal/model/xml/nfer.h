#pragma once
// Invoice XML reader: fills a TNFe from an NFe or nfeProc text (layouts 3.10, 3.00 and 2.00).
#include <string>
#include <string_view>

#include "fiscal/model/xml/leitor.h"
#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

class TNFe;
struct TDetCollectionItem;

// Reads the text in Leitor.Arquivo into the invoice given to the constructor. Groups missing
// from the text leave their part of the model as it was.
class TNFeR {
public:
    // Keeps the invoice to fill (not owned).
    explicit TNFeR(TNFe& AOwner);

    TLeitor Leitor;
    TNFe& NFe;

    // Fills the model from Leitor.Arquivo and returns true. Throws zorv::Exception when infNFe
    // has no Id with digits or no numeric versao, zorv::EConvertError for an item number or a
    // retTransp/cMunFG that is not a whole number (and the reader primitives' errors); the
    // model keeps what was read up to there. Leitor.Arquivo ends as the whole text.
    bool LerXML();

private:
    // Quote of the attributes: '"' when the text holds versao=", otherwise '\''.
    char aspas_ = '"';
    // Layout 3.00 or later: the elements of layout 3.10 are read.
    bool v300_ = false;

    // Typed reads of an element of the current group.
    std::string texto(const std::string& tag);
    std::string numerico(const std::string& tag);
    int inteiro(const std::string& tag);
    platform::TDateTime data(TTipoCampo tipo, const std::string& tag);
    platform::Currency valor(TTipoCampo tipo, const std::string& tag);
    double real(TTipoCampo tipo, const std::string& tag);
    // Enumeration read as text (or as an integer's decimal text) and converted; the ok flag is ignored.
    template <class E>
    E codigo(E (*converter)(bool&, std::string_view), const std::string& tag) {
        bool ok = false;
        return converter(ok, texto(tag));
    }
    template <class E>
    E codigoInteiro(E (*converter)(bool&, std::string_view), const std::string& tag) {
        bool ok = false;
        return converter(ok, std::to_string(inteiro(tag)));
    }
    // Occurrence item of the group inside the group last found at level nivel - 1; becomes the
    // current group. False when missing.
    bool grupo(int nivel, const std::string& tag, int item = 1);
    // Whole number of a text; throws zorv::EConvertError.
    static int textoParaInteiro(const std::string& texto);

    // Identification and parties.
    void LerIde();
    void LerIdeNFref();
    void LerEmit();
    void LerAvulsa();
    void LerDest();
    template <class Local>
    void LerLogradouro(Local& local);
    template <class Endereco>
    void LerEndereco(Endereco& endereco);
    template <class Local>
    void LerLocal(const std::string& tag, Local& local);
    void LerautXML();

    // Items, product detail and taxes.
    void LerDet();
    void LerDetItem(TDetCollectionItem& det);
    void LerProd(TDetCollectionItem& det);
    void LerProdDI(TDetCollectionItem& det);
    void LerProddetExport(TDetCollectionItem& det);
    void LerProdVeicProd(TDetCollectionItem& det);
    void LerProdMedArma(TDetCollectionItem& det);
    void LerProdComb(TDetCollectionItem& det);
    void LerImposto(TDetCollectionItem& det);
    void LerImpostoICMS(TDetCollectionItem& det);
    void LerImpostoIPI(TDetCollectionItem& det);
    void LerImpostoContribuicoes(TDetCollectionItem& det);
    void LerImpostoISSQN(TDetCollectionItem& det);
    void LerImpostoDevol(TDetCollectionItem& det);

    // Totals, transport, billing, payments, additional data and what follows infNFe.
    void LerTotal();
    void LerTransp();
    void LerCobr();
    void LerPag();
    void LerInfAdic();
    void LerExportaCompra();
    void LerCana();
    void LerSignature();
    void LerInfNFeSupl();
    void LerProtNFe();
};

}  // namespace zorv::fiscal
