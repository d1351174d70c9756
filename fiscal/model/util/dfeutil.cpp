/*
 * Formats access keys, checks the numbers of import, export, drawback and RECOPI documents, and
 * looks into XML text for an Id or a signature. The number checks share one path: SomenteNumeros
 * strips the punctuation, the length is tested, and only then are digits picked by position, so
 * the length test must stay first. Year and check digit tests go through yearInWindow and
 * modulo11.
 */
#include "fiscal/model/util/dfeutil.h"

#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/validadores/validador.h"
#include "fiscal/model/xml/geradorinterno.h"
#include "platform/datetime.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

// The modulo-11 digit as a number.
int modulo11(const std::string& d, int pesoInicial, int pesoFinal) {
    return std::stoi(CalcularModulo11(d, pesoInicial, pesoFinal));
}

int currentYear2() { return platform::DecodeDate(platform::Date()).year % 100; }

// Accepts last year, this year and next year by their two digits: with yy = 24, the values 23, 24
// and 25 pass.
bool yearInWindow(const std::string& two) {
    const int yy = currentYear2();
    const int v = std::stoi(two);
    return v >= yy - 1 && v <= yy + 1;
}

}  // namespace

std::string FormatarChaveAcesso(const std::string& chave) {
    const std::string d = SomenteNumeros(chave);
    std::string r;
    // The last group may be shorter, as substr stops at the end; Aparar drops the blank left after
    // it.
    for (std::size_t i = 0; i < d.size(); i += 4) r += d.substr(i, 4) + " ";
    return Aparar(r);
}

// Layout by position: a leading 2 or 4, two year digits, the sequence, and a check digit computed
// over everything before it.
bool ValidarNumeroDI(const std::string& valor) {
    const std::string d = SomenteNumeros(valor);
    if (d.size() != 11 && d.size() != 12) return false;
    if (d[0] != '2' && d[0] != '4') return false;
    if (!yearInWindow(d.substr(1, 2))) return false;
    return modulo11(d.substr(0, d.size() - 1), 2, 9) == d.back() - '0';
}

bool ValidarNumeroDIAno(const std::string& valor) {
    const std::string d = SomenteNumeros(valor);
    return d.size() == 12 && yearInWindow(d.substr(0, 2));
}

bool ValidarNumeroRE(const std::string& valor) {
    const std::string d = SomenteNumeros(valor);
    if (d.size() != 12 || !yearInWindow(d.substr(0, 2))) return false;
    // Three digits cannot exceed 999, so in effect only 000 is refused.
    const int seq = std::stoi(d.substr(9, 3));
    return seq >= 1 && seq <= 999;
}

bool ValidarNumeroDrawback(const std::string& valor) {
    std::string d = SomenteNumeros(valor);
    // Drops the two leading digits of the long form, so both forms are checked as year, sequence
    // and check digit.
    if (d.size() == 11) d = d.substr(2, 9);
    if (d.size() != 9 || !yearInWindow(d.substr(0, 2))) return false;
    return modulo11(d.substr(0, 8), 2, 9) == d[8] - '0';
}

bool ValidarNumeroRECOPI(const std::string& valor) {
    const std::string d = SomenteNumeros(valor);
    if (d.size() != 20) return false;
    // The second check digit also covers the first: 18 digits with weights 1 to 18, then 19 digits
    // with weights 1 to 19.
    return modulo11(d.substr(0, 18), 1, 18) == d[18] - '0' && modulo11(d.substr(0, 19), 1, 19) == d[19] - '0';
}

bool ValidarNVE(const std::string&) { return true; }

std::string ExtrairURI(const std::string& xml) {
    if (xml.size() < 6) return {};
    const auto id = xml.find("Id=", 5);
    if (id == std::string::npos) return {};
    // Searching from the equals sign finds the opening quote: in <infNFe Id="NFe1"> Id= is at 8
    // and the quotes at 11 and 16, giving NFe1.
    const auto q1 = xml.find('"', id + 2);
    if (q1 == std::string::npos) throw EZorvDFeException("Não encontrei inicio do URI: aspas inicial");
    const auto q2 = xml.find('"', q1 + 1);
    if (q2 == std::string::npos) throw EZorvDFeException("Não encontrei inicio do URI: aspas final");
    return xml.substr(q1 + 1, q2 - q1 - 1);
}

bool XMLAssinado(const std::string& xml) {
    return platform::lower(std::string(xml)).find("<signature") != std::string::npos;
}

}  // namespace zorv::fiscal
