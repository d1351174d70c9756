#include "platform/report/mascara.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/formatos.h"

namespace zorv::platform::report {

namespace {

bool Numerico(QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

// The value rounded half away from zero to `decimais` places, from its 15-significant-digit text
// (10.235 is 10.2349999... in binary and still gives 10.24).
double Arredonda(double valor, int decimais) {
    if (!std::isfinite(valor)) return valor;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(valor));
    std::string s = buf;  // d.dddddddddddddde[+-]xx
    auto e = s.find('e');
    int expoente = std::stoi(s.substr(e + 1));
    std::string digitos = s.substr(0, 1) + s.substr(2, e - 2);  // 15 digits, the first at 10^expoente
    int manter = expoente + 1 + decimais;                       // digits kept before rounding
    if (manter < 0) return 0;
    if (manter >= static_cast<int>(digitos.size())) return valor;
    bool sobe = digitos[static_cast<std::size_t>(manter)] >= '5';
    std::string base = digitos.substr(0, static_cast<std::size_t>(manter));
    if (base.empty()) base = "0";
    long double n = std::stold(base);
    if (sobe) n += 1;
    long double r = n * std::pow(10.0L, expoente + 1 - manter);
    double out = static_cast<double>(r);
    return valor < 0 ? -out : out;
}

struct Secao {
    QString prefixo, padrao, sufixo;
};

// Splits a section into its literal text (quoted or not) around the number pattern.
Secao Ler(const QString& secao) {
    Secao s;
    bool dentro = false, viuPadrao = false;
    QChar aspa;
    for (QChar c : secao) {
        if (dentro) {
            if (c == aspa)
                dentro = false;
            else
                (viuPadrao ? s.sufixo : s.prefixo) += c;
        } else if (c == u'\'' || c == u'"') {
            dentro = true;
            aspa = c;
        } else if (Numerico(c)) {
            if (!s.sufixo.isEmpty()) continue;  // pattern characters after a literal tail are ignored
            viuPadrao = true;
            s.padrao += c;
        } else {
            (viuPadrao ? s.sufixo : s.prefixo) += c;
        }
    }
    return s;
}

QString FormatarSecao(const QString& texto, double valor) {
    Secao s = Ler(texto);
    if (s.padrao.isEmpty()) return s.prefixo + s.sufixo;
    int decimais = 0;
    qsizetype ponto = s.padrao.indexOf(u'.');
    if (ponto >= 0)
        for (qsizetype i = ponto + 1; i < s.padrao.size(); ++i)
            if (s.padrao[i] == u'0' || s.padrao[i] == u'#') ++decimais;
    return s.prefixo +
           QString::fromStdString(platform::FormatFloat(s.padrao.toStdString(), Arredonda(valor, decimais))) + s.sufixo;
}

}  // namespace

QString FormatarMascara(const QString& mascara, double valor) {
    QStringList secoes = mascara.split(u';');
    if (secoes.size() >= 3 && valor == 0 && !secoes[2].isEmpty()) return FormatarSecao(secoes[2], 0);
    if (secoes.size() >= 2 && valor < 0 && !secoes[1].isEmpty()) return FormatarSecao(secoes[1], std::fabs(valor));
    return FormatarSecao(secoes[0], valor);
}

}  // namespace zorv::platform::report
