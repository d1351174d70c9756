/*
 * Joins the invoices, the settings and the web services in one component. Sending, cancelling and
 * events go to free functions that receive the component and its service set. Service addresses,
 * versions and schema names are looked up with keys taken from the settings, while the QR-code and
 * consultation addresses take state and environment from the caller. The link to the DANFE printer
 * is kept on both sides, so a change on one side must also update the other.
 */
#include "fiscal/services/zorvnfe.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdlib>

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/textoxml.h"
#include "fiscal/services/nfewebservices.h"
#include "platform/aosair.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

std::string sha1Hex(const std::string& texto) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // SHA-1 fills 20 bytes of the larger buffer and sets n to 20, which gives 40 hex characters.
    EVP_Digest(texto.data(), texto.size(), d, &n, EVP_sha1(), nullptr);
    return BinarioParaHex(std::string_view(reinterpret_cast<const char*>(d), n));
}

}  // namespace

TZorvNFe::TZorvNFe() : TZorvDFe(SemInicializar{}), notasFiscais_(*this) {
    // Called from this body, it runs with this class's overrides in place, CriarConfiguracoes
    // among them; inside the base constructor a virtual call would not reach them.
    inicializar();
    webServices_ = std::make_unique<TWebServices>(*this);
}

bool TZorvNFe::Enviar(const std::string& lote, bool imprimir, bool sincrono) {
    return EnviarNotas(*this, *webServices_, lote, imprimir, sincrono);
}

bool TZorvNFe::Cancelamento(const std::string& justificativa, std::int64_t lote) {
    return CancelarNotas(*this, *webServices_, justificativa, lote);
}

bool TZorvNFe::EnviarEvento(std::int64_t lote) { return EnviarEventos(*this, *webServices_, lote); }

TZorvNFe::~TZorvNFe() {
    // The printer is not owned. Its back-link is cleared so it does not point to a destroyed
    // component, but left alone when it already names another one.
    if (danfe_ && danfe_->zorvNFe_ == this) danfe_->zorvNFe_ = nullptr;
}

std::unique_ptr<TConfiguracoes> TZorvNFe::CriarConfiguracoes() { return std::make_unique<TConfiguracoesNFe>(this); }

void TZorvNFe::SetStatus(TStatusNFe valor) {
    if (valor == status_) return;
    // Stored before the event fires, so a handler that reads Status() sees the new value.
    status_ = valor;
    if (OnStatusChange) OnStatusChange(*this);
}

void TZorvNFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem, const std::vector<std::string>* sCC,
                           const std::vector<std::string>* Anexos, std::istream* StreamNFe,
                           const std::string& NomeArq) {
    SetStatus(stNFeEmail);
    // Runs on leaving the scope, also when the send throws. OnStatusChange may throw too, and an
    // exception leaving this noexcept lambda would end the program, hence the catch.
    platform::AoSair volta([this]() noexcept {
        try {
            SetStatus(stIdle);
        } catch (...) {
        }
    });
    TZorvDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq);
}

void TZorvNFe::SetDANFE(DANFEInterface* valor) {
    if (valor == danfe_) return;
    if (danfe_ && danfe_->zorvNFe_ == this) danfe_->zorvNFe_ = nullptr;
    danfe_ = valor;
    if (!valor) return;
    // A printer serves one component at a time: taking it from another clears that component's
    // link first, so its destructor and DANFE() no longer refer to this printer.
    if (valor->zorvNFe_ && valor->zorvNFe_ != this && valor->zorvNFe_->danfe_ == valor)
        valor->zorvNFe_->danfe_ = nullptr;
    valor->zorvNFe_ = this;
}

std::string TZorvNFe::GetNomeModeloDFe() const { return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF()); }

std::string TZorvNFe::GetNomeSchema(const std::string& NomeServico) const {
    bool ok = false;
    const TLayoutServico layout = StrToLayoutServico(ok, NomeServico);
    if (!ok) return {};
    const TSchemaNFe schema = LayoutServicoToSchema(layout);
    // A known service whose layout maps to schErro also gives an empty name, which
    // NomeArquivoSchema turns into an empty file name without searching.
    return schema == schErro ? std::string() : SchemaNFeToStr(schema);
}

bool TZorvNFe::CstatConfirmada(int cStat) { return situacoes::Confirmada.contem(cStat); }

bool TZorvNFe::CstatProcessado(int cStat) { return CstatConfirmada(cStat); }

bool TZorvNFe::CstatDenegada(int cStat) { return situacoes::Denegada.contem(cStat); }

bool TZorvNFe::CstatCancelada(int cStat) { return situacoes::Cancelada.contem(cStat); }

bool TZorvNFe::UsarAutorizacao(TnfVersaoDF versao, TnfModeloDF modelo, int cUF) {
    // For NFC-e the layout is not looked at and only state code 13 gives false; for other models
    // the state is not looked at and only ve310 gives true.
    if (modelo == moNFCe) return cUF != 13;
    return versao == ve310;
}

void TZorvNFe::LerServicoDeParams(TLayoutServico layout, double& Versao, std::string& URL) {
    const auto& conf = Configuracoes();
    // In the two SVC contingency modes the server's name replaces the state as the lookup key;
    // other modes keep the configured state.
    std::string local = conf.WebServices().UF();
    if (conf.Geral().FormaEmissao() == teSVCAN)
        local = "SVC-AN";
    else if (conf.Geral().FormaEmissao() == teSVCRS)
        local = "SVC-RS";
    // Versao enters the lookup holding the configured layout's number and URL enters empty, so
    // nothing the caller left in them has an effect.
    Versao = VersaoDFToDbl(conf.Geral().VersaoDF());
    URL.clear();
    TZorvDFe::LerServicoDeParams(GetNomeModeloDFe(), local, conf.WebServices().Ambiente(), LayoutServicoToStr(layout),
                                 Versao, URL);
}

std::string TZorvNFe::LerVersaoDeParams(TLayoutServico layout) {
    const auto& conf = Configuracoes();
    const double v =
        TZorvDFe::LerVersaoDeParams(GetNomeModeloDFe(), conf.WebServices().UF(), conf.WebServices().Ambiente(),
                                    LayoutServicoToStr(layout), VersaoDFToDbl(conf.Geral().VersaoDF()));
    return FloatParaTexto(v, '.', "0.00");
}

std::string TZorvNFe::NomeArquivoSchema(TLayoutServico layout, double Versao) {
    const std::string stem = GetNomeSchema(LayoutServicoToStr(layout));
    if (stem.empty()) return {};
    std::string arquivo;
    LocalizarSchema(stem, Versao, arquivo);
    return arquivo;
}

std::string TZorvNFe::GetURLQRCode(int CUF, TnfTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                                   const std::string& Destinatario, platform::TDateTime DataHoraEmissao,
                                   platform::Currency ValorTotalNF, platform::Currency ValorTotalICMS,
                                   const std::string& DigestValue) {
    const std::string base = LerURLDeParams("NFCe", CodigoIBGEParaUF(CUF), TipoAmbiente, "URL-QRCode", 0);
    const std::string chave = SomenteNumeros(AChaveNFe);
    const std::string cDest = SomenteNumeros(Destinatario);
    // The hex is of the text's characters, not of a number: a date starting "2015" starts
    // "32303135". The offset is the state's at the issue time.
    std::string dhEmi =
        BinarioParaHex(DataHoraParaTextoXML(DataHoraEmissao) + FusoHorarioUF(CodigoUFParaUF(CUF), DataHoraEmissao));
    std::string digVal = BinarioParaHex(DigestValue);
    // Must come before the hash, which covers the hex digits in the case they have in the address.
    if (CUF == 41) {
        dhEmi = platform::lower(dhEmi);
        digVal = platform::lower(digVal);
    }
    const auto& geral = Configuracoes().Geral();
    const std::string id = Aparar(geral.IdCSC());
    // Up to 17 digits fit a long long; a longer id, or one with other characters, counts as 0. So
    // "12" becomes "000012", "1234567" becomes "234567" and "12A" becomes "000000".
    const long long idNumero = TextoSoDigitos(id) && id.size() < 18 ? std::atoll(id.c_str()) : 0;
    // Six digits: the last six of a longer id.
    std::string cIdToken = std::to_string(idNumero);
    if (cIdToken.size() < 6) cIdToken.insert(0, 6 - cIdToken.size(), '0');
    cIdToken.erase(0, cIdToken.size() - 6);
    std::string token = geral.CSC();
    if (token.empty()) {
        // The 44 zeros keep both substr offsets in range for a short or empty key. Without a CSC
        // the token is 8 characters from offset 6, 2 from offset 34, the substitute text and the
        // id's last four digits ("000012" gives "0012").
        const std::string c = chave + std::string(44, '0');
        token = c.substr(6, 8) + c.substr(34, 2) + geral.TextoCSCSubstituto() + cIdToken.substr(2, 4);
    }
    // The hash covers this exact text, so order and format must match what goes into the address.
    // cDest is left out altogether when the recipient has no digits.
    const std::string parametros = "chNFe=" + chave + "&nVersao=100&tpAmb=" + TipoAmbienteToStr(TipoAmbiente) +
                                   (cDest.empty() ? std::string() : "&cDest=" + cDest) + "&dhEmi=" + dhEmi +
                                   "&vNF=" + ValorTotalNF.toString(2) + "&vICMS=" + ValorTotalICMS.toString(2) +
                                   "&digVal=" + digVal + "&cIdToken=";
    // The token enters the hash but not the address; the id enters both, right after "&cIdToken=".
    const std::string hash = sha1Hex(parametros + cIdToken + token);
    // A base address that already has a query is continued with "&" instead of opening a second
    // one.
    return base + (base.find('?') != std::string::npos ? "&" : "?") + parametros + cIdToken + "&cHashQRCode=" + hash;
}

std::string TZorvNFe::GetURLConsultaNFCe(int CUF, TnfTipoAmbiente TipoAmbiente) {
    return LerURLDeParams("NFCe", CodigoIBGEParaUF(CUF), TipoAmbiente, "URL-ConsultaNFCe", 0);
}

}  // namespace zorv::fiscal
