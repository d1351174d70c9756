#pragma once
// Checks and display formats of Brazilian document numbers (CPF, CNPJ, IE, CEP, ...).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace zorv::fiscal {

// Kind of number a validator checks (ordinals as stored by callers).
enum class TZorvValTipoDocto : std::uint8_t {
    docCPF = 0,
    docCNPJ = 1,
    docUF = 2,
    docInscEst = 3,
    docNumCheque = 4,
    docPIS = 5,
    docCEP = 6,
    docCartaoCredito = 7,
    docSuframa = 8,
    docGTIN = 9,
    docRenavam = 10,
    docEmail = 11,
    docCNH = 12,
};

// Called with the message of a refused number.
using TZorvValidadorMsg = std::function<void(const std::string& Mensagem)>;

// Weighted-sum check digit: modulo 11 (Formula 0, 1 for PIS) or modulo 10 (Formula 2).
class TZorvCalcDigito {
public:
    int PesoInicial = 2;
    int PesoFinal = 9;
    std::uint8_t Formula = 0;
    std::string Documento;
    int Digito = 0;
    int Soma = 0;
    int Resto = 0;

    // Back to weights 2 to 9, modulo 11.
    void Reset();
    // Soma, Resto and Digito of Documento, weights cycling from the rightmost digit.
    void Calcular();
};

// Validates one number of the chosen kind and keeps the message and the computed digit.
class TZorvValidador {
public:
    TZorvValidador();

    // Kind of number (default docCPF).
    TZorvValTipoDocto TipoDocto() const { return tipoDocto_; }
    void setTipoDocto(TZorvValTipoDocto tipo) { tipoDocto_ = tipo; }
    // The number as entered; a new value resets the message to "Função Validar não foi chamada".
    const std::string& Documento() const { return documento_; }
    void setDocumento(std::string_view documento);
    // UF abbreviation for docInscEst and docCEP.
    const std::string& Complemento() const { return complemento_; }
    void setComplemento(std::string_view complemento) { complemento_ = complemento; }
    // Append the computed check digit to the message (default false).
    bool ExibeDigitoCorreto() const { return exibeDigitoCorreto_; }
    void setExibeDigitoCorreto(bool v) { exibeDigitoCorreto_ = v; }
    // Characters removed from Documento before checking (default "./-").
    const std::string& IgnorarChar() const { return ignorarChar_; }
    void setIgnorarChar(std::string_view v) { ignorarChar_ = v; }
    // Fill a short number with '0' on the left to the kind's length (default false).
    bool AjustarTamanho() const { return ajustarTamanho_; }
    void setAjustarTamanho(bool v) { ajustarTamanho_ = v; }
    // An empty number is valid (default false).
    bool PermiteVazio() const { return permiteVazio_; }
    void setPermiteVazio(bool v) { permiteVazio_ = v; }
    // Raise zorv::Exception with the message when the number is refused (default false).
    bool RaiseExcept() const { return raiseExcept_; }
    void setRaiseExcept(bool v) { raiseExcept_ = v; }
    // Handler called with the message of a refused number.
    const TZorvValidadorMsg& OnMsgErro() const { return onMsgErro_; }
    void setOnMsgErro(TZorvValidadorMsg handler) { onMsgErro_ = std::move(handler); }

    // The cleaned number the checks read (possibly filled to length).
    const std::string& DocumentoLimpo() const { return documentoLimpo_; }
    // The last message; empty when the number was valid.
    std::string MsgErro() const;
    // The check digit(s) the last check computed.
    const std::string& DigitoCalculado() const { return digitoCalculado_; }
    // The calculator the checks use.
    TZorvCalcDigito& CalcDigito() { return calcDigito_; }

    // True when the number is valid; otherwise MsgErro holds why (raises with RaiseExcept).
    bool Validar();

private:
    void limparDocumento();
    void validarCPF();
    void validarCNPJ();
    void validarUF();
    void validarInscEst();
    void validarNumCheque();
    void validarPIS();
    void validarCEP();
    void validarCartaoCredito();
    void validarSuframa();
    void validarGTIN();
    void validarRenavam();
    void validarEmail();
    void validarCNH();
    void ajustar(int tamanho);
    void invalido(std::string mensagem, std::string_view sufixo);

    TZorvValTipoDocto tipoDocto_ = TZorvValTipoDocto::docCPF;
    std::string documento_;
    std::string complemento_;
    bool exibeDigitoCorreto_ = false;
    std::string ignorarChar_ = "./-";
    bool ajustarTamanho_ = false;
    bool permiteVazio_ = false;
    bool raiseExcept_ = false;
    TZorvValidadorMsg onMsgErro_;
    std::string documentoLimpo_;
    std::string msgErro_;
    std::string digitoCalculado_;
    TZorvCalcDigito calcDigito_;
};

// Empty text when the number of that kind is valid, else the message; never raises.
std::string ValidarDocumento(TZorvValTipoDocto tipo, std::string_view documento, std::string_view complemento);
// ValidarDocumento for a CPF, a CNPJ and a state registration of the UF.
std::string ValidarCPF(std::string_view cpf);
std::string ValidarCNPJ(std::string_view cnpj);
std::string ValidarIE(std::string_view ie, std::string_view uf);
// Decimal text of the modulo-11 digit of the digits, weights pesoInicial to pesoFinal from the right.
std::string CalcularModulo11(std::string_view documento, int pesoInicial, int pesoFinal);

// Digits filled with '0' on the left to 11 (first 11 kept), as 999.999.999-99.
std::string FormatarCPF(std::string_view cpf);
// Digits filled with '0' on the left to 14 (first 14 kept), as 99.999.999/9999-99.
std::string FormatarCNPJ(std::string_view cnpj);
// Postal code as 99999-999; an old five-digit code gets "000" on the right.
std::string FormatarCEP(std::string_view cep);
// FormatarCEP of the number's decimal text (a lost leading zero comes back).
std::string FormatarCEPInteiro(std::int64_t cep);
// The registration in the UF's display mask; "ISENTO" unchanged.
std::string FormatarIE(std::string_view ie, std::string_view uf);
// Display mask of the UF's registrations ('*' per character); one '*' per character when unknown.
std::string MascaraIE(std::string_view ie, std::string_view uf);
// The trimmed value placed into the '*' of the mask from the right; spare '*' get '0'.
std::string AplicarMascara(std::string_view valor, std::string_view mascara);
// Telephone number formatted by its digit count; a short number takes the default area code.
std::string FormatarFone(std::string_view fone, std::string_view dddPadrao = {});
// The text without its leading '0' characters.
std::string RemoverZerosEsquerda(std::string_view texto);

}  // namespace zorv::fiscal
