/*
 * Holds the general settings and keeps derived values in step with them: the setters also update
 * numeric codes, normalise the CSC data or pass the library choice on to the signing facade.
 * Changes should therefore go through the setters, as Assign does.
 */
#include "fiscal/services/geralconf.h"

#include <cstdlib>

#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/textoxml.h"
#include "fiscal/services/configuracoes.h"
#include "fiscal/services/zorvdfe.h"

namespace zorv::fiscal {

void TGeralConf::SetSSLLib(TSSLLib valor) {
    sslLib_ = valor;
    owner_.Owner().SSL().SetSSLLib(valor);
}

void TGeralConf::SetFormaEmissao(TnfTipoEmissao valor) {
    formaEmissao_ = valor;
    formaEmissaoCodigo_ = std::atoi(TipoEmissaoToStr(valor).c_str());
}

// One place-holder is enough for the stored text to be used.
std::string TGeralConf::FormatoAlerta() const {
    static const char* const marcas[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};
    for (const char* m : marcas)
        if (formatoAlerta_.find(m) != std::string::npos) return formatoAlerta_;
    return "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
}

void TGeralConf::Assign(const TGeralConf& outra) {
    SetSSLLib(outra.SSLLib());
    SetFormaEmissao(outra.FormaEmissao());
    SetSalvar(outra.Salvar());
    SetExibirErroSchema(outra.ExibirErroSchema());
    // Copies the raw text, not the default that FormatoAlerta may substitute.
    SetFormatoAlerta(outra.formatoAlerta_);
    SetRetirarAcentos(outra.RetirarAcentos());
    SetRetirarEspacos(outra.RetirarEspacos());
    SetValidarDigest(outra.ValidarDigest());
}

void TGeralConfNFe::SetModeloDF(TnfModeloDF valor) {
    modeloDF_ = valor;
    modeloDFCodigo_ = std::atoi(ModeloDFToStr(valor).c_str());
}

void TGeralConfNFe::SetIdCSC(const std::string& valor) {
    if (valor == idCSC_) return;
    const std::string t = Aparar(valor);
    long long n = 0;
    // Fewer than 18 digits always fit a long long. Longer or non-numeric text counts as 0 and is
    // stored as "000000"; "42" becomes "000042".
    if (TextoSoDigitos(t) && t.size() < 18) n = std::atoll(t.c_str());
    // At least six digits: a longer id is kept whole.
    idCSC_ = std::to_string(n);
    if (idCSC_.size() < 6) idCSC_.insert(0, 6 - idCSC_.size(), '0');
}

void TGeralConfNFe::SetCSC(const std::string& valor) {
    if (valor == csc_) return;
    csc_ = Aparar(valor);
}

}  // namespace zorv::fiscal
