/*
 * Checks Brazilian document numbers and e-mail addresses, and lays numbers out for display.
 * Validar cleans the entered text into documentoLimpo_, dispatches on the kind, and the chosen
 * check reports a refusal by writing msgErro_; an empty message means valid. Checks that use the
 * shared calcDigito_ must set its weights, formula and text before Calcular, since it keeps the
 * values of earlier runs. State registrations go to the table-driven check, which calls back into
 * ValidarDocumento to test the UF. The free functions wrap a temporary validator or calculator, or
 * place characters into a mask.
 */
#include "fiscal/model/validadores/validador.h"

#include <algorithm>
#include <array>
#include <vector>

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/validadores/validador_ie.h"
#include "platform/exception.h"

namespace zorv::fiscal {

namespace {

// The UTF-8 text split into its characters (code points).
std::vector<std::string_view> caracteres(std::string_view s) {
    // The returned views point into s, so the text behind it must outlive the vector.
    std::vector<std::string_view> r;
    std::size_t i = 0;
    while (i < s.size()) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so "é" (C3 A9) becomes one entry
        // of two bytes. Splitting by byte would cut such characters apart when a mask is filled.
        std::size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
        r.push_back(s.substr(i, n));
        i += n;
    }
    return r;
}

// Empty text gives false, and testing that first keeps s[0] from being read on it.
bool todosIguais(std::string_view s) { return !s.empty() && s.find_first_not_of(s[0]) == std::string_view::npos; }

// Holds for 0 to 9 only; a larger value would yield a character that is not a digit.
char digitoChar(int d) { return static_cast<char>('0' + d); }

// An inclusive range of postal codes and its UF. The bounds are eight-digit texts, so comparing
// them as text orders them as numbers.
struct FaixaCEP {
    std::string_view de, ate, uf;
};

// A UF may own several ranges (AM, DF and GO do). The search in validarCEP is linear, so the rows
// need no particular order.
constexpr std::array<FaixaCEP, 30> kFaixasCEP = {{
    {"01000000", "19999999", "SP"}, {"20000000", "28999999", "RJ"}, {"29000000", "29999999", "ES"},
    {"30000000", "39999999", "MG"}, {"40000000", "48999999", "BA"}, {"49000000", "49999999", "SE"},
    {"50000000", "56999999", "PE"}, {"57000000", "57999999", "AL"}, {"58000000", "58999999", "PB"},
    {"59000000", "59999999", "RN"}, {"60000000", "63999999", "CE"}, {"64000000", "64999999", "PI"},
    {"65000000", "65999999", "MA"}, {"66000000", "68899999", "PA"}, {"68900000", "68999999", "AP"},
    {"69000000", "69299999", "AM"}, {"69300000", "69399999", "RR"}, {"69400000", "69899999", "AM"},
    {"69900000", "69999999", "AC"}, {"70000000", "72799999", "DF"}, {"72800000", "72999999", "GO"},
    {"73000000", "73699999", "DF"}, {"73700000", "76799999", "GO"}, {"77000000", "77999999", "TO"},
    {"78000000", "78899999", "MT"}, {"76800000", "76999999", "RO"}, {"79000000", "79999999", "MS"},
    {"80000000", "87999999", "PR"}, {"88000000", "89999999", "SC"}, {"90000000", "99999999", "RS"},
}};

// Supplies the kind's name for the message that refuses an empty number.
std::string_view nomeTipo(TZorvValTipoDocto tipo) {
    switch (tipo) {
        case TZorvValTipoDocto::docCPF:
            return "CPF";
        case TZorvValTipoDocto::docCNPJ:
            return "CNPJ";
        case TZorvValTipoDocto::docUF:
            return "UF";
        case TZorvValTipoDocto::docInscEst:
            return "Inscrição Estadual";
        case TZorvValTipoDocto::docNumCheque:
            return "Número de Cheque";
        case TZorvValTipoDocto::docPIS:
            return "PIS";
        case TZorvValTipoDocto::docCEP:
            return "CEP";
        case TZorvValTipoDocto::docCartaoCredito:
            return "Número de Cartão";
        case TZorvValTipoDocto::docSuframa:
            return "SUFRAMA";
        case TZorvValTipoDocto::docGTIN:
            return "GTIN";
        case TZorvValTipoDocto::docRenavam:
            return "Renavam";
        case TZorvValTipoDocto::docEmail:
            return "E-Mail";
        case TZorvValTipoDocto::docCNH:
            return "Carteira Nacional de Habilitação";
    }
    // Reached only by a value outside the enumerators, such as one cast from an unknown ordinal.
    return "Documento";
}

}  // namespace

// Restores the settings only; Documento and the results of the last calculation stay.
void TZorvCalcDigito::Reset() {
    PesoInicial = 2;
    PesoFinal = 9;
    Formula = 0;
}

// With weights 2 to 9 and formula 0, "261533" sums 3*2 + 3*3 + 5*4 + 1*5 + 6*6 + 2*7 = 90; 90 % 11
// is 2, so Digito is 9. Formula 1 takes the same path as 0.
void TZorvCalcDigito::Calcular() {
    Soma = 0;
    Digito = 0;
    Resto = 0;
    // A final weight below the initial one makes the weights count down instead of up, and the
    // wrap test below turns round with it.
    const bool sobe = PesoFinal >= PesoInicial;
    int peso = PesoInicial;
    for (auto it = Documento.rbegin(); it != Documento.rend(); ++it) {
        // A character that is not a digit adds nothing but still uses up a weight, so the
        // positions to its left keep theirs.
        int produto = (CaractereDigito(*it) ? *it - '0' : 0) * peso;
        // Modulo 10 adds the digits of a two-digit product: 8 * 2 = 16 counts as 7.
        if (Formula == 2 && produto > 9) produto = produto / 10 + produto % 10;
        Soma += produto;
        peso += sobe ? 1 : -1;
        if (sobe ? peso > PesoFinal : peso < PesoFinal) peso = PesoInicial;
    }
    if (Formula == 2) {
        Resto = Soma % 10;
        Digito = Resto == 0 ? 0 : 10 - Resto;
    } else {
        Resto = Soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become
        // 0.
        Digito = Resto <= 1 ? 0 : 11 - Resto;
    }
}

TZorvValidador::TZorvValidador() = default;

// Setting the same text again returns early and keeps the message and digit of the last check.
void TZorvValidador::setDocumento(std::string_view documento) {
    if (documento == documento_) return;
    documento_ = documento;
    msgErro_ = "Função Validar não foi chamada";
    digitoCalculado_.clear();
    limparDocumento();
}

// Conversion happens on reading; the handler and the exception in Validar get msgErro_ as stored.
std::string TZorvValidador::MsgErro() const { return TextoNativo(msgErro_); }

void TZorvValidador::limparDocumento() {
    // An e-mail is only trimmed, because removing "." or "-" or changing case would alter the
    // address.
    if (tipoDocto_ == TZorvValTipoDocto::docEmail) {
        documentoLimpo_ = Aparar(documento_);
        return;
    }
    // Comparing whole characters lets ignorarChar_ hold multi-byte ones without removing single
    // bytes of other characters.
    const auto ignorar = caracteres(ignorarChar_);
    std::string limpo;
    for (auto c : caracteres(documento_))
        if (std::find(ignorar.begin(), ignorar.end(), c) == ignorar.end()) limpo += c;
    documentoLimpo_ = detail::maiusculasAparado(limpo);
}

// The text is cleaned again here because the kind or the ignored characters may have changed since
// setDocumento. This also undoes any zero filling left by an earlier run. The checks called below
// can rely on documentoLimpo_ not being empty.
bool TZorvValidador::Validar() {
    msgErro_.clear();
    digitoCalculado_.clear();
    limparDocumento();
    if (documentoLimpo_.empty()) {
        if (permiteVazio_) return true;
        msgErro_ = std::string(nomeTipo(tipoDocto_)) + " não pode ser vazio.";
    } else {
        switch (tipoDocto_) {
            case TZorvValTipoDocto::docCPF:
                validarCPF();
                break;
            case TZorvValTipoDocto::docCNPJ:
                validarCNPJ();
                break;
            case TZorvValTipoDocto::docUF:
                validarUF();
                break;
            case TZorvValTipoDocto::docInscEst:
                validarInscEst();
                break;
            case TZorvValTipoDocto::docNumCheque:
                validarNumCheque();
                break;
            case TZorvValTipoDocto::docPIS:
                validarPIS();
                break;
            case TZorvValTipoDocto::docCEP:
                validarCEP();
                break;
            case TZorvValTipoDocto::docCartaoCredito:
                validarCartaoCredito();
                break;
            case TZorvValTipoDocto::docSuframa:
                validarSuframa();
                break;
            case TZorvValTipoDocto::docGTIN:
                validarGTIN();
                break;
            case TZorvValTipoDocto::docRenavam:
                validarRenavam();
                break;
            case TZorvValTipoDocto::docEmail:
                validarEmail();
                break;
            case TZorvValTipoDocto::docCNH:
                validarCNH();
                break;
        }
    }
    if (msgErro_.empty()) return true;
    // The handler runs before the exception is thrown, so it is told of the refusal in both modes.
    if (onMsgErro_) onMsgErro_(msgErro_);
    if (raiseExcept_) throw platform::Exception(msgErro_);
    return false;
}

// Only a shorter number is filled: a longer one keeps its length and fails the length test.
void TZorvValidador::ajustar(int tamanho) {
    if (ajustarTamanho_ && documentoLimpo_.size() < static_cast<std::size_t>(tamanho))
        documentoLimpo_.insert(0, static_cast<std::size_t>(tamanho) - documentoLimpo_.size(), '0');
}

// digitoCalculado_ must be set before this call, since it is appended after sufixo when the caller
// asked for the correct digit.
void TZorvValidador::invalido(std::string mensagem, std::string_view sufixo) {
    if (exibeDigitoCorreto_ && !sufixo.empty()) {
        mensagem += sufixo;
        mensagem += digitoCalculado_;
    }
    msgErro_ = std::move(mensagem);
}

// Two digits are computed over the first nine. For 123456789 the sum is 210, remainder 1, digit 0;
// with that 0 appended the sum is 255, remainder 2, digit 9, so the number ends in 09.
void TZorvValidador::validarCPF() {
    ajustar(11);
    if (documentoLimpo_.size() != 11 || !TextoSoDigitos(documentoLimpo_)) {
        msgErro_ = "CPF deve ter 11 dígitos. (Apenas números)";
        return;
    }
    // Repeated digits can satisfy the arithmetic (eleven 1s give 11 as check digits), so they are
    // refused beforehand.
    if (todosIguais(documentoLimpo_)) {
        msgErro_ = "CPF inválido !";
        return;
    }
    // The weights run to 11 without wrapping over the ten digits of the second pass, so the
    // defaults of Reset do not fit here.
    calcDigito_.PesoInicial = 2;
    calcDigito_.PesoFinal = 11;
    calcDigito_.Formula = 0;
    calcDigito_.Documento = documentoLimpo_.substr(0, 9);
    calcDigito_.Calcular();
    digitoCalculado_ = digitoChar(calcDigito_.Digito);
    // The second digit also covers the first one computed, not the one entered.
    calcDigito_.Documento += digitoCalculado_;
    calcDigito_.Calcular();
    digitoCalculado_ += digitoChar(calcDigito_.Digito);
    if (documentoLimpo_.substr(9) != digitoCalculado_) invalido("CPF inválido.", ".. Dígito calculado: ");
}

// Same two passes as the CPF, but with weights that wrap after 9. For 112223330001 the sum is 102,
// remainder 3, digit 8; with the 8 appended it is 120, remainder 10, digit 1, giving 81.
void TZorvValidador::validarCNPJ() {
    ajustar(14);
    if (documentoLimpo_.size() != 14 || !TextoSoDigitos(documentoLimpo_)) {
        msgErro_ = "CNPJ deve ter 14 dígitos. (Apenas números)";
        return;
    }
    // All zeros sum to 0 and would yield the matching digits 00, so the arithmetic alone would
    // accept them.
    if (documentoLimpo_ == "00000000000000") {
        msgErro_ = "CNPJ inválido.";
        return;
    }
    calcDigito_.Reset();
    calcDigito_.Documento = documentoLimpo_.substr(0, 12);
    calcDigito_.Calcular();
    digitoCalculado_ = digitoChar(calcDigito_.Digito);
    calcDigito_.Documento += digitoCalculado_;
    calcDigito_.Calcular();
    digitoCalculado_ += digitoChar(calcDigito_.Digito);
    if (documentoLimpo_.substr(12) != digitoCalculado_) invalido("CNPJ inválido.", ".. Digito calculado: ");
}

void TZorvValidador::validarUF() {
    if (!ValidarUF(documentoLimpo_)) msgErro_ = "UF inválido: " + documentoLimpo_;
}

// documentoLimpo_ goes by reference, so zeros filled in by the state check show up in
// DocumentoLimpo afterwards.
void TZorvValidador::validarInscEst() {
    auto r = detail::validarInscricaoEstadual(documentoLimpo_, complemento_, ajustarTamanho_, exibeDigitoCorreto_);
    msgErro_ = std::move(r.msgErro);
    digitoCalculado_ = std::move(r.digitoCalculado);
}

void TZorvValidador::validarNumCheque() {
    if (!TextoSoDigitos(documentoLimpo_)) {
        msgErro_ = "Digite apenas os números do Cheque";
        return;
    }
    calcDigito_.Reset();
    // The last character is the check digit and stays out of the sum. For a one-digit number
    // nothing is left to sum, and the expected digit is 0.
    calcDigito_.Documento = documentoLimpo_.substr(0, documentoLimpo_.size() - 1);
    calcDigito_.Calcular();
    digitoCalculado_ = std::to_string(calcDigito_.Digito);
    if (documentoLimpo_.back() != digitoChar(calcDigito_.Digito))
        invalido("Número de Cheque inválido.", ".. Dígito correto: ");
}

// The ten digits before the check digit take weights 2 to 9 from the right, then 2 and 3 again for
// the two leftmost.
void TZorvValidador::validarPIS() {
    ajustar(11);
    if (documentoLimpo_.size() != 11 || !TextoSoDigitos(documentoLimpo_)) {
        msgErro_ = "PIS deve ter 11 dígitos. (Apenas números)";
        return;
    }
    calcDigito_.Reset();
    calcDigito_.Formula = 1;
    calcDigito_.Documento = documentoLimpo_.substr(0, 10);
    calcDigito_.Calcular();
    digitoCalculado_ = std::to_string(calcDigito_.Digito);
    if (documentoLimpo_[10] != digitoChar(calcDigito_.Digito)) invalido("PIS inválido.", ".. Dígito calculado: ");
}

// Without a UF, a code in any range is accepted; with one, the code must lie in a range of that
// UF. For instance 69350000 is accepted for RR but refused for AM.
void TZorvValidador::validarCEP() {
    ajustar(8);
    if (documentoLimpo_.size() != 8 || !TextoSoDigitos(documentoLimpo_)) {
        msgErro_ = "CEP deve ter 8 dígitos. (Apenas números)";
        return;
    }
    // The UF is compared upper-cased, so "sp" is SP.
    const std::string uf = detail::maiusculasAparado(complemento_);
    if (!uf.empty() && !ValidarUF(uf)) {
        msgErro_ = "UF inválido: " + uf;
        return;
    }
    // A matching range returns with msgErro_ still empty, which means valid; falling out of the
    // loop is the refusal.
    for (const auto& f : kFaixasCEP)
        if (documentoLimpo_ >= f.de && documentoLimpo_ <= f.ate && (uf.empty() || f.uf == uf)) return;
    msgErro_ = uf.empty() ? std::string("CEP inválido !") : "CEP inválido para " + uf + " !";
}

// Luhn digit: weight 2 on the digit next to the check digit, alternating 2, 1 to the left.
void TZorvValidador::validarCartaoCredito() {
    if (!TextoSoDigitos(documentoLimpo_)) {
        msgErro_ = "Cartão deve ter apenas Números";
        return;
    }
    int soma = 0;
    int peso = 2;
    // The signed index lets a single-digit number start at -1 and skip the loop.
    for (auto i = static_cast<int>(documentoLimpo_.size()) - 2; i >= 0; --i) {
        int produto = (documentoLimpo_[static_cast<std::size_t>(i)] - '0') * peso;
        // For the body 7992739871 the digit sums add up to 67, so the expected check digit is 3.
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    // The outer % 10 turns 10 into 0 when the sum is already a multiple of ten.
    const int digito = (10 - soma % 10) % 10;
    digitoCalculado_ = std::to_string(digito);
    if (documentoLimpo_.back() != digitoChar(digito)) invalido("Numero do Cartão Inválido.", ".. Dígito calculado: ");
}

void TZorvValidador::validarSuframa() {
    if (documentoLimpo_.size() < 9 || !TextoSoDigitos(documentoLimpo_)) {
        msgErro_ = "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)";
        return;
    }
    calcDigito_.Reset();
    // The eight digits take each of the weights 2 to 9 once, and the ninth digit is compared with
    // the result.
    calcDigito_.Documento = documentoLimpo_.substr(0, 8);
    calcDigito_.Calcular();
    digitoCalculado_ = std::to_string(calcDigito_.Digito);
    if (documentoLimpo_[8] != digitoChar(calcDigito_.Digito))
        invalido("Número SUFRAMA inválido.", " Dígito calculado: ");
}

void TZorvValidador::validarGTIN() {
    if (!TextoSoDigitos(documentoLimpo_)) {
        msgErro_ = "Código GTIN inválido, o código GTIN deve conter somente números.";
        return;
    }
    const auto n = documentoLimpo_.size();
    if (n != 8 && n != 12 && n != 13 && n != 14) {
        msgErro_ = "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.";
        return;
    }
    // Filling the body to 13 puts its last digit at index 12 for every accepted length, so the
    // digit next to the check digit has weight 3. For 12345670 the body sums to 60, which gives
    // digit 0.
    const std::string corpo = PreencherEsquerda(documentoLimpo_.substr(0, n - 1), 13, '0');
    int soma = 0;
    for (std::size_t p = 0; p < corpo.size(); ++p) soma += (corpo[p] - '0') * (p % 2 == 0 ? 3 : 1);
    const int digito = (10 - soma % 10) % 10;
    digitoCalculado_ = std::to_string(digito);
    if (documentoLimpo_.back() != digitoChar(digito)) invalido("Código GTIN inválido.", " Dígito calculado: ");
}

void TZorvValidador::validarRenavam() {
    ajustar(11);
    if (documentoLimpo_.size() != 11 || !TextoSoDigitos(documentoLimpo_)) {
        msgErro_ = "RENAVAM deve ter 11 dígitos. (Apenas números)";
        return;
    }
    // One weight per digit from the left: 3 and 2 on the first two, then 9 down to 2.
    static constexpr std::string_view pesos = "3298765432";
    int soma = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i) soma += (documentoLimpo_[i] - '0') * (pesos[i] - '0');
    // Multiplying by 10 before the remainder gives the modulo 11 digit without a subtraction: the
    // body 1000000000 sums to 3, and 30 % 11 is 8. A result of 10 becomes 0.
    int digito = soma * 10 % 11;
    if (digito == 10) digito = 0;
    digitoCalculado_ = std::to_string(digito);
    if (documentoLimpo_[10] != digitoChar(digito)) invalido("RENAVAM inválido.", ".. Dígito calculado: ");
}

// The rules look at the text only: exactly one "@", at least one dot, no dot at either end or
// beside the "@", and none of the listed characters.
void TZorvValidador::validarEmail() {
    const std::string_view email = documento_;
    if (email.empty()) {
        msgErro_ = "e-mail não pode ser vazio!";
        return;
    }
    // Length is counted in characters, so an accented letter counts once despite its two bytes.
    if (caracteres(email).size() < 8) {
        msgErro_ = "e-mail não pode conter menos do que 8 caracteres!";
        return;
    }
    static constexpr std::string_view proibidos[] = {
        "à", "â", "ê", "ô", "û", "ã", "õ", "á", "é", "í", "ó", "ú", "ç", "ü", "ñ", "ý",  "À", "Â", "Ê", "Ô",
        "Û", "Ã", "Õ", "Á", "É", "Í", "Ó", "Ú", "Ç", "Ü", "Ñ", "Ý", "*", ";", ":", "\\", "|", "#", "$", "%",
        "&", "§", "!", "(", ")", "]", "[", "{", "}", "<", ">", "˜", "ˆ", "´", "ª", "º",  "+", "¹", "²", "³"};
    const auto arroba = email.find('@');
    bool ok = arroba != std::string_view::npos && email.find('@', arroba + 1) == std::string_view::npos &&
              email.find('.') != std::string_view::npos;
    if (ok) {
        const char primeiro = email.front(), ultimo = email.back();
        // The tests that the first and last characters are not "@" must come before the two index
        // reads; they keep arroba - 1 and arroba + 1 inside the text.
        ok = primeiro != '.' && primeiro != '@' && ultimo != '.' && ultimo != '@' && email[arroba + 1] != '.' &&
             email[arroba - 1] != '.';
    }
    // The search compares byte sequences, so multi-byte entries are found as whole characters.
    for (auto p : proibidos)
        if (ok && email.find(p) != std::string_view::npos) ok = false;
    if (!ok) msgErro_ = "e-mail inválido!";
}

// The nine leading digits are summed twice, with weights 9 down to 1 for the first check digit and
// 1 up to 9 for the second. For 100000000 the sums are 9 and 1, so the number ends in 91.
void TZorvValidador::validarCNH() {
    if (documentoLimpo_.size() != 11 || !TextoSoDigitos(documentoLimpo_)) {
        msgErro_ = "C.N.H. deve ter 11 dígitos. (Apenas números)";
        return;
    }
    if (todosIguais(documentoLimpo_)) {
        msgErro_ = "C.N.H. não deve conter números repetidos !";
        return;
    }
    int s1 = 0, s2 = 0;
    for (int i = 1; i <= 9; ++i) {
        const int d = documentoLimpo_[static_cast<std::size_t>(i - 1)] - '0';
        s1 += d * (10 - i);
        s2 += d * i;
    }
    int d1 = s1 % 11;
    // A first remainder of 10 is written as 0 and lowers the second digit by 2. For 100000001 both
    // sums are 10, so the digits are 0 and 10 - 2 = 8.
    const int correcao = d1 == 10 ? -2 : 0;
    if (d1 > 9) d1 = 0;
    int d2 = s2 % 11 + correcao;
    // The correction can push a remainder of 0 or 1 below zero, so 11 brings it back into range.
    if (d2 < 0) d2 += 11;
    if (d2 > 9) d2 = 0;
    if (documentoLimpo_[9] != digitoChar(d1) || documentoLimpo_[10] != digitoChar(d2)) msgErro_ = "C.N.H. Inválida !!";
}

// Raising is switched off so that a refusal comes back as text, and an empty number is always
// refused.
std::string ValidarDocumento(TZorvValTipoDocto tipo, std::string_view documento, std::string_view complemento) {
    TZorvValidador v;
    v.setRaiseExcept(false);
    v.setPermiteVazio(false);
    v.setTipoDocto(tipo);
    v.setDocumento(documento);
    v.setComplemento(complemento);
    return v.Validar() ? std::string() : v.MsgErro();
}

std::string ValidarCPF(std::string_view cpf) { return ValidarDocumento(TZorvValTipoDocto::docCPF, cpf, {}); }

std::string ValidarCNPJ(std::string_view cnpj) { return ValidarDocumento(TZorvValTipoDocto::docCNPJ, cnpj, {}); }

std::string ValidarIE(std::string_view ie, std::string_view uf) {
    return ValidarDocumento(TZorvValTipoDocto::docInscEst, ie, uf);
}

// A pesoFinal below pesoInicial counts the weights down, as in Calcular.
std::string CalcularModulo11(std::string_view documento, int pesoInicial, int pesoFinal) {
    TZorvCalcDigito calc;
    calc.PesoInicial = pesoInicial;
    calc.PesoFinal = pesoFinal;
    calc.Formula = 0;
    calc.Documento = documento;
    calc.Calcular();
    return std::to_string(calc.Digito);
}

// Formats without checking the digits: "123" becomes "000.000.001-23". The filling also keeps the
// substr positions within the text.
std::string FormatarCPF(std::string_view cpf) {
    const auto d = PreencherEsquerda(SomenteNumeros(cpf), 11, '0');
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string FormatarCNPJ(std::string_view cnpj) {
    const auto d = PreencherEsquerda(SomenteNumeros(cnpj), 14, '0');
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
}

// Up to five digits are taken as the old short code: "1234" becomes "01234-000". Six or seven are
// taken as a full code that lost leading zeros: "1234567" becomes "01234-567".
std::string FormatarCEP(std::string_view cep) {
    auto d = SomenteNumeros(cep);
    if (d.size() < 5) d = PreencherEsquerda(d, 5, '0');
    if (d.size() == 5)
        d += "000";
    else
        d = PreencherEsquerda(d, 8, '0');
    return d.substr(0, 5) + "-" + d.substr(5, 3);
}

std::string FormatarCEPInteiro(std::int64_t cep) { return FormatarCEP(std::to_string(cep)); }

// "ISENTO" has to be caught before the mask, which would otherwise spread its letters over the
// positions of a number.
std::string FormatarIE(std::string_view ie, std::string_view uf) {
    if (detail::maiusculasAparado(ie) == "ISENTO") return std::string(ie);
    return AplicarMascara(ie, MascaraIE(ie, uf));
}

// Where a UF has two formats, the length of ie picks the mask; for SP it is a leading "P". The
// length counts punctuation, so ie is expected as bare characters.
std::string MascaraIE(std::string_view ie, std::string_view uf) {
    const std::string u = detail::maiusculasAparado(uf);
    const auto tamanho = caracteres(ie).size();
    if (u == "AC") return "**.***.***/***-**";
    if (u == "AL" || u == "AP" || u == "ES" || u == "MA" || u == "PI") return "*********";
    if (u == "AM" || u == "GO" || u == "MS" || u == "SE") return "**.***.***-*";
    if (u == "BA") return "*******-**";
    if (u == "CE" || u == "PB" || u == "RR") return "********-*";
    if (u == "DF") return "***********-**";
    if (u == "MT") return "**********-*";
    if (u == "MG") return "***.***.***/****";
    if (u == "PA") return "**-******-*";
    if (u == "PR") return "***.*****-**";
    if (u == "PE") return tamanho > 9 ? "**.*.***.*******-*" : "*******-**";
    if (u == "RJ") return "**.***.**-*";
    if (u == "RN") return tamanho > 9 ? "**.*.***.***-*" : "**.***.***-*";
    if (u == "RS") return "***/*******";
    if (u == "RO") return tamanho >= 14 ? "*************-*" : "***.*****-*";
    if (u == "SC") return "***.***.***";
    if (u == "SP") return tamanho > 1 && ie.front() == 'P' ? "*-********.*/***" : "***.***.***.***";
    if (u == "TO") return tamanho == 11 ? "**.**.******-*" : "**.***.***-*";
    // One '*' per character of the trimmed IE, so it comes back as it is.
    return std::string(caracteres(Aparar(ie)).size(), '*');
}

// Filling from the right keeps the final digits in place: "1234" in "**.***" gives "01.234". A
// value with more characters than the mask has "*" loses its leftmost ones.
std::string AplicarMascara(std::string_view valor, std::string_view mascara) {
    // The copy must stay in a named variable, because chars holds views into it.
    const std::string limpo = Aparar(valor);
    const auto chars = caracteres(limpo);
    const auto mask = caracteres(mascara);
    std::vector<std::string_view> saida(mask.size());
    auto j = chars.size();
    for (auto i = mask.size(); i-- > 0;) {
        if (mask[i] == "*")
            saida[i] = j > 0 ? chars[--j] : std::string_view("0");
        else
            saida[i] = mask[i];
    }
    std::string r;
    for (auto s : saida) r += s;
    return r;
}

// Leading zeros are dropped first, then the digit count alone picks the mask, except for numbers
// of the 0800 form.
std::string FormatarFone(std::string_view fone, std::string_view dddPadrao) {
    std::string n = SomenteNumeros(fone);
    // Remembered before the zeros go, because the 0800 case below depends on it.
    const bool comecaZero = !n.empty() && n[0] == '0';
    // For text of zeros only, find_first_not_of returns npos; the min turns that into the full
    // length and everything is erased.
    n.erase(0, std::min(n.find_first_not_of('0'), n.size()));
    if (n.empty()) return {};
    const std::string ddd = SomenteNumeros(dddPadrao);
    // Up to nine digits means no area code was given, so the first two digits of the default one
    // go in front.
    if (n.size() <= 9 && !ddd.empty()) n = ddd.substr(0, 2) + n;
    // With more than 12 digits the first two are taken as the country code, and zeros between it
    // and the area code are dropped: 55011987654321 becomes +55(11)98765-4321.
    if (n.size() > 12) {
        const auto fim = std::min(n.find_first_not_of('0', 2), n.size());
        n.erase(2, fim - 2);
    }
    std::string_view mascara;
    switch (n.size()) {
        case 9:
            mascara = "*****-****";
            break;
        case 10:
            // "08001234567" has lost its zero by now and has ten digits. The mask has eleven "*",
            // so AplicarMascara supplies the zero again: 0800-123-4567.
            mascara = comecaZero && n.substr(1, 2) == "00" ? "****-***-****" : "(**)****-****";
            break;
        case 11:
            mascara = "(**)*****-****";
            break;
        case 12:
            mascara = "+**(**)****-****";
            break;
        default:
            mascara = n.size() > 12 ? "+**(**)*****-****" : "****-****";
            break;
    }
    return AplicarMascara(n, mascara);
}

// Text made only of zeros, like empty text, gives an empty result.
std::string RemoverZerosEsquerda(std::string_view texto) {
    const auto i = texto.find_first_not_of('0');
    return i == std::string_view::npos ? std::string() : std::string(texto.substr(i));
}

}  // namespace zorv::fiscal
