/*
 * Builds an XML text and, when a layout is loaded, a pipe-separated text from the same calls,
 * while collecting alerts about bad values. A caller opens a group, writes its fields and closes
 * it. The group call sets IDNivel, which tells the following field calls which text lines to fill,
 * and moves the shared indentation level, so openings and closings must pair up. Alerts do not
 * stop the output, so the caller judges the result by ListaDeAlertas. GerarArquivoTXT runs last,
 * because it strips the markers the field calls search for.
 */
#include "fiscal/model/gerador.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "fiscal/model/codigosfiscais.h"
#include "fiscal/model/geradorinterno.h"
#include "fiscal/model/textoxml.h"
#include "fiscal/model/utf8.h"
#include "fiscal/model/zorvutil_texto.h"

namespace zorv::fiscal {

namespace {

using namespace detail::xmlprim;

const char* const kSemValor = "Nenhum valor informado";
const char* const kMenor = "Tamanho menor que o mínimo permitido";
const char* const kMaior = "Tamanho maior que o máximo permitido";
const char* const kInvalido = "Conteúdo inválido";
// Two bytes in UTF-8, which is why GerarArquivoTXT steps over and erases 2 positions for it.
const char* const kPlaceholderEnd = "\xC2\xA8";  // "¨"

int comprimento(std::string_view s) { return static_cast<int>(detail::contarCaracteres(s)); }

std::string padZeros(const std::string& s, int min) {
    const int len = comprimento(s);
    if (len >= min) return s;
    return std::string(static_cast<std::size_t>(min - len), '0') + s;
}

std::string two(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

std::string four(int v) {
    std::string s = std::to_string(v);
    return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

// Decimal text of the value rounded half away from zero to the places; also tells whether
// digits beyond the places were non-zero.
std::string formatDecimal(const Variant& v, int places, char sep, bool& excess) {
    // Rounding on decimal text avoids binary error: 1.005 to 2 places has the fraction 005, its
    // third digit rounds up and the result is 1.01, although the double lies slightly below 1.005.
    std::string digits;  // shortest decimal representation, "." separator
    if (v.kind() == Variant::Kind::Money) {
        digits = v.AsCurrency().toString(4);
    } else {
        // The caller must have checked TryFloat, since the result is dereferenced without a test.
        double d = *v.TryFloat();
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
        digits.assign(buf, r.ptr);
    }
    bool neg = !digits.empty() && digits[0] == '-';
    if (neg) digits.erase(0, 1);
    auto dot = digits.find('.');
    std::string ip = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string fp = dot == std::string::npos ? "" : digits.substr(dot + 1);
    // Both tests look at the digits past the places, so they must come before the resize that cuts
    // them off. 2.5000 to 2 places is no excess, as only zeros are dropped; 2.504 is excess but
    // does not round up.
    excess = fp.size() > static_cast<std::size_t>(places) &&
             fp.find_first_not_of('0', static_cast<std::size_t>(places)) != std::string::npos;
    bool roundUp = fp.size() > static_cast<std::size_t>(places) && fp[places] >= '5';
    fp.resize(static_cast<std::size_t>(places), '0');
    std::string all = ip + fp;
    // Carries through integer and fraction as one digit string: 9.995 to 2 places starts as 999,
    // each 9 turns to 0 and the inserted 1 makes 1000, later split into 10.00.
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0) {
            if (all[i] == '9') {
                all[i] = '0';
                --i;
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    std::string intPart = all.substr(0, all.size() - static_cast<std::size_t>(places));
    std::string fracPart = all.substr(all.size() - static_cast<std::size_t>(places));
    if (intPart.empty()) intPart = "0";
    // A value that rounds to zero loses its sign, so -0.001 to 2 places becomes 0.00.
    bool zero = all.find_first_not_of('0') == std::string::npos;
    std::string out = (neg && !zero ? "-" : "") + intPart;
    if (places > 0) out += sep + fracPart;
    return out;
}

std::string withIndent(const TGeradorOpcoes& o, const std::string& s) {
    if (!o.IdentarXML) return s;
    int n = std::max(0, o.TamanhoIdentacao * o.NivelIdentacao);
    return std::string(static_cast<std::size_t>(n), ' ') + s + "\r\n";
}

// Accepts CR, LF and CR LF alike, since SelecionarLinhaTXT ends lines with CR alone while join
// writes CR LF. Blank lines inside the text are kept, but none is added after the last break.
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

// Lines as a list's text: each followed by CR LF.
std::string join(const std::vector<std::string>& lines) {
    std::string r;
    for (const auto& l : lines) r += l + "\r\n";
    return r;
}

bool containsNoCase(const std::string& hay, const std::string& needle) {
    return maiusculas(hay).find(maiusculas(needle)) != std::string::npos;
}

}  // namespace

// 30 December 1899 is day zero of TDateTime, so a value of 0 or a time without a date counts as no
// date.
bool DataNula(int year, int month, int day) { return year == 1899 && month == 12 && day == 30; }

void TGerador::LimparArquivos() {
    ArquivoFormatoXML.clear();
    ArquivoFormatoTXT.clear();
    ListaDeAlertas.clear();
}

// A blank message is ignored, which lets EscreverCampo call this without testing first whether it
// found a problem.
void TGerador::AdicionarAlerta(const std::string& ID, const std::string& TAG, const std::string& Descricao,
                               const std::string& Alerta) {
    if (Aparar(Alerta).empty()) return;
    std::string s = Opcoes.FormatoAlerta;
    s = detail::trocarTudo(s, "%TAGNIVEL%", TagNivel);
    s = detail::trocarTudo(s, "%TAG%", TAG);
    s = detail::trocarTudo(s, "%ID%", ID);
    s = detail::trocarTudo(s, "%MSG%", Alerta);
    s = detail::trocarTudo(s, "%DESCRICAO%", Aparar(Descricao));
    ListaDeAlertas.push_back(s);
}

void TGerador::EscreverGrupo(const std::string& TAG, const std::string& ID, bool Identar) {
    SelecionarLinhaTXT(ID);
    auto eq = TAG.find("=\"");
    if (eq == std::string::npos) eq = TAG.find("= \"");
    if (eq != std::string::npos) {
        // Copies only the first attribute to the text output: for infNFe versao="4.00" the name
        // lies between the blank and the equals sign, the value between the quotes.
        auto blank = TAG.find(' ');
        auto q1 = TAG.find('"');
        if (blank != std::string::npos && q1 != std::string::npos) {
            auto eqAfter = TAG.find('=', blank);
            auto q2 = TAG.find('"', q1 + 1);
            if (eqAfter != std::string::npos && q2 != std::string::npos)
                AdicionarCampoTXT(TAG.substr(blank + 1, eqAfter - blank - 1), TAG.substr(q1 + 1, q2 - q1 - 1));
        }
    }
    const bool closing = !TAG.empty() && TAG[0] == '/';
    if (!TagNaLista(TAG, TagsForaDoNivel)) {
        if (!closing) {
            TagNivel += "<" + TAG + ">";
        } else {
            const std::string name = TAG.substr(1);
            // A closing name that starts with det cuts the path from the first such opening to its
            // end, so an opening with attributes, such as det nItem="1", goes too. Other names
            // must match the whole tag.
            if (name.rfind("det", 0) == 0) {
                auto p = TagNivel.find("<det");
                if (p != std::string::npos) TagNivel.erase(p);
            } else {
                const std::string t = "<" + name + ">";
                auto p = TagNivel.find(t);
                if (p != std::string::npos) TagNivel.erase(p, t.size());
            }
        }
    }
    // A closing tag steps back before it is written and an opening tag steps in afterwards, so
    // both stand in the same column. Identar must therefore be the same at both ends of a group.
    if (closing && Identar) --Opcoes.NivelIdentacao;
    // Tags in this list are written one level further left; an opening one with Identar gets the
    // level back below.
    if (TagNaLista(TAG, TagsSemIdentacao)) --Opcoes.NivelIdentacao;
    ArquivoFormatoXML += withIndent(Opcoes, "<" + TAG + ">");
    if (!closing && Identar) ++Opcoes.NivelIdentacao;
}

// Turns Valor into conteudo by field type, checks it and appends it to both outputs. Ocorrencia 1
// writes the element even when empty; otherwise an empty one is left out. Min and Max bound the
// number of characters, but breaking them only records an alert and the full text is still
// written.
void TGerador::EscreverCampo(TTipoCampo Tipo, const std::string& IDIn, const std::string& TAGIn, std::int16_t MinIn,
                             std::int16_t MaxIn, std::int16_t Ocorrencia, const Variant& Valor,
                             const std::string& Descricao, bool TratarTexto, const std::string& AtributoIn) {
    const std::string ID = Aparar(IDIn), TAG = Aparar(TAGIn), Atributo = Aparar(AtributoIn);
    int Min = MinIn, Max = MaxIn;
    std::string conteudo;
    bool vazio = false;
    // The value as given, for alerts (a date-time as the user reads it).
    std::string valorTexto = Valor.AsString();
    auto invalid = [&] { AdicionarAlerta(ID, TAG, Descricao, std::string(kInvalido) + " [" + valorTexto + "]"); };

    switch (Tipo) {
        case tcTexto:
            conteudo = Aparar(Valor.AsString());
            vazio = conteudo.empty();
            break;
        case tcInteiro: {
            // An unreadable value raises an alert and goes on as 0. Zero counts as empty only for
            // Ocorrencia 0, so a mandatory 0 is written. Padding fills up to Min: 7 with Min 3
            // becomes 007.
            auto i = Valor.TryInteger();
            if (!i) {
                invalid();
                i = 0;
            }
            conteudo = padZeros(std::to_string(*i), Min);
            vazio = *i == 0 && Ocorrencia == 0;
            break;
        }
        case tcData:
        case tcDataHora:
        case tcHora:
        case tcDataSemSeparador:
        case tcHoraSemSeparador:
        case tcDataBR: {
            auto dt = Valor.TryDateTime();
            // Unlike the number cases, a bad date has no substitute, so nothing is written to
            // either output.
            if (!dt) {
                invalid();
                return;
            }
            DateParts d = DecodeDate(*dt);
            TimeParts t = DecodeTime(*dt);
            if (Valor.kind() != Variant::Kind::Text)
                valorTexto = FormatDateTime(DateOf(*dt) == 0   ? "hh:nn:ss"
                                            : TimeOf(*dt) == 0 ? "dd/mm/yyyy"
                                                               : "dd/mm/yyyy hh:nn:ss",
                                            *dt);
            const std::string data = four(d.year) + "-" + two(d.month) + "-" + two(d.day);
            const std::string hora = two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
            const bool semData = DataNula(d.year, d.month, d.day);
            const bool semHora = t.hour == 0 && t.minute == 0 && t.second == 0;
            switch (Tipo) {
                case tcData:
                    conteudo = data;
                    vazio = semData;
                    break;
                case tcDataHora:
                    conteudo = data + "T" + hora;
                    vazio = semData;
                    break;
                case tcHora:
                    conteudo = hora;
                    vazio = semHora;
                    break;
                case tcDataSemSeparador:
                    conteudo = SomenteNumeros(data);
                    vazio = semData;
                    break;
                case tcHoraSemSeparador:
                    conteudo = SomenteNumeros(hora);
                    vazio = semHora;
                    break;
                default:
                    conteudo = two(d.day) + "/" + two(d.month) + "/" + four(d.year);
                    vazio = semData;
                    break;
            }
            break;
        }
        case tcNumerico: {
            const std::string bruto = Valor.AsString();
            vazio = bruto.empty();
            conteudo = Aparar(bruto);
            if (conteudo.empty() || conteudo.find_first_not_of("0123456789") != std::string::npos)
                AdicionarAlerta(ID, TAG, Descricao, kInvalido);
            break;
        }
        case tcDecimal2:
        case tcDecimal3:
        case tcDecimal4:
        case tcDecimal10:
        case tcDecimal6: {
            const int places = Tipo == tcDecimal2    ? 2
                               : Tipo == tcDecimal3  ? 3
                               : Tipo == tcDecimal4  ? 4
                               : Tipo == tcDecimal10 ? 10
                                                     : 6;
            // Min and Max are given without the separator, so both grow by one: Max 15 lets 16
            // characters through.
            if (!Opcoes.SuprimirDecimais) {
                ++Min;
                ++Max;
            }
            auto f = Valor.TryFloat();
            double numero = 0;
            if (!f) {
                invalid();
                conteudo = "0.00";
            } else {
                numero = *f;
                bool excess = false;
                conteudo = formatDecimal(Valor, places, Opcoes.DecimalChar, excess);
                if (excess)
                    AdicionarAlerta(ID, TAG, Descricao,
                                    "Numero máximo de casas decimais permitidas " + std::to_string(places));
                // The test uses the unrounded number: 12 is written as 12, but 11.999 to 2 places
                // stays 12.00.
                if (Opcoes.SuprimirDecimais && numero == std::trunc(numero))
                    conteudo = conteudo.substr(0, conteudo.find(Opcoes.DecimalChar));
            }
            conteudo = padZeros(conteudo, Min);
            vazio = numero == 0 && Ocorrencia == 0;
            break;
        }
    }

    const int len = comprimento(conteudo);
    // One message is chosen, and too long overrides the others. Contents of 0 or 1 characters are
    // not reported as too short. A mandatory empty field is reported only when Min is above 0, so
    // the Min 0 passed by EscreverCampoCNPJCPF raises no such alert.
    std::string msg;
    if (Ocorrencia == 1 && vazio && Min > 0)
        msg = kSemValor;
    else if (msg.empty() && len < Min && len > 1)
        msg = kMenor;
    if (len > Max) msg = kMaior;
    if (!msg.empty() && msg != kSemValor && !vazio) msg += " [" + valorTexto + "]";
    AdicionarAlerta(ID, TAG, Descricao, msg);

    if (Opcoes.SomenteValidar) return;
    // An empty value is passed on too, so its placeholder is cleared even when the XML element is
    // left out.
    AdicionarCampoTXT(TAG, vazio ? std::string() : conteudo);
    const std::string atr = Atributo.empty() ? std::string() : " " + Atributo;
    std::string elemento;
    if (Ocorrencia == 1 && vazio) {
        elemento = Opcoes.TagVaziaNoFormatoResumido ? "<" + TAG + atr + "/>" : "<" + TAG + atr + "></" + TAG + ">";
    } else if (Ocorrencia == 1 || !vazio) {
        const std::string texto =
            TratarTexto ? FiltrarTextoXML(Opcoes.RetirarEspacos, conteudo, Opcoes.RetirarAcentos) : conteudo;
        elemento = "<" + TAG + atr + ">" + texto + "</" + TAG + ">";
    } else {
        return;
    }
    ArquivoFormatoXML += withIndent(Opcoes, elemento);
}

// Chooses the element by digit count: 1 to 11 digits go out as CPF, more or none as CNPJ. With
// PreencherZeros, 9 digits get two zeros in front, and an empty mandatory value becomes 14 zeros.
void TGerador::EscreverCampoCNPJCPF(const std::string& IDCNPJ, const std::string& IDCPF, const std::string& Valor,
                                    bool Obrigatorio, bool PreencherZeros) {
    std::string v = SomenteNumeros(Aparar(Valor));
    const std::int16_t oc = Obrigatorio ? 1 : 0;
    if (!v.empty() && v.size() <= 11) {
        if (PreencherZeros && v.size() != 11) v = std::string(11 - v.size(), '0') + v;
        EscreverCampo(tcTexto, IDCPF, "CPF", 0, 11, oc, v, "", true, "");
        if (!CPFValido(v)) AdicionarAlerta(IDCPF, "CPF", "CPF", kInvalido);
    } else {
        if (PreencherZeros && v.size() != 14 && (Obrigatorio || !v.empty()) && v.size() < 14)
            v = std::string(14 - v.size(), '0') + v;
        EscreverCampo(tcTexto, IDCNPJ, "CNPJ", 0, 14, oc, v, "", true, "");
        if (!v.empty() && !CNPJValido(v)) AdicionarAlerta(IDCNPJ, "CNPJ", "CNPJ", kInvalido);
    }
    if (!v.empty() && v.size() != 11 && v.size() != 14)
        AdicionarAlerta(IDCNPJ + "-" + IDCPF, "CNPJ-CPF", "CNPJ/CPF", kInvalido);
}

void TGerador::EscreverTexto(const std::string& Texto) { ArquivoFormatoXML += Texto; }

// Makes ID the current record and appends a fresh copy of its layout lines, so a repeated group
// yields a new record each time. IDNivel changes even when there is no layout or ID is empty.
void TGerador::SelecionarLinhaTXT(const std::string& ID) {
    IDNivel = maiusculas(ID);
    if (LayoutArquivoTXT.empty() || ID.empty()) return;
    const std::string marca = "<" + IDNivel + ">";
    for (const auto& linha : LayoutArquivoTXT)
        if (containsNoCase(linha, marca)) ArquivoFormatoTXT += linha + "\r";
}

void TGerador::AdicionarCampoTXT(const std::string& TAG, const std::string& Valor) {
    if (LayoutArquivoTXT.empty()) return;
    const std::string marca = "<" + IDNivel + ">";
    // The bar and the end mark are part of the search text, so CNPJ cannot hit a longer name that
    // contains it. The layout must spell placeholders in upper case, because the replacement below
    // matches exactly.
    const std::string ph = "|" + maiusculas(Aparar(TAG)) + kPlaceholderEnd;
    auto linhas = splitLines(ArquivoFormatoTXT);
    for (auto& linha : linhas) {
        if (!containsNoCase(linha, marca) || !containsNoCase(linha, ph)) continue;
        auto p = linha.find(ph);
        if (p != std::string::npos) linha.replace(p, ph.size(), "|" + Valor);
    }
    ArquivoFormatoTXT = join(linhas);
}

void TGerador::GerarArquivoTXT(const std::string& IDDocumento) {
    if (LayoutArquivoTXT.empty()) return;
    auto linhas = splitLines(ArquivoFormatoTXT);
    std::vector<std::string> out;
    for (auto& linha : linhas) {
        // A line still equal to a layout line with placeholders had nothing filled in and is
        // dropped; fixed lines without placeholders are kept. This must run before the
        // replacements below, as it compares the raw layout text.
        bool vazia = std::any_of(LayoutArquivoTXT.begin(), LayoutArquivoTXT.end(), [&](const std::string& l) {
            return l == linha && l.find(kPlaceholderEnd) != std::string::npos;
        });
        if (vazia) continue;
        auto p = linha.find("^ID^");
        if (p != std::string::npos && p > 0) linha.replace(p, 4, IDDocumento);
        // Unfilled placeholders become bare separators.
        std::size_t pos = 0;
        // In B|CUF¨|NF¨ the first pass erases CUF and its mark, the second NF and its mark,
        // leaving B||. A mark with no bar before it stays.
        while ((pos = linha.find(kPlaceholderEnd, pos)) != std::string::npos) {
            auto bar = linha.rfind('|', pos);
            if (bar == std::string::npos) {
                pos += 2;
                continue;
            }
            linha.erase(bar + 1, pos + 2 - bar - 1);
            pos = bar + 1;
        }
        // Cuts the record marker, after which AdicionarCampoTXT could no longer find the line.
        auto gt = linha.find('>');
        if (gt != std::string::npos) linha = Aparar(linha.substr(gt + 1));
        auto bar = linha.find('|');
        std::string nome = linha.substr(0, bar);
        // Lowers the last letter of a record name longer than two characters: C02A becomes C02a,
        // while B12 and NOTA FISCAL stay as they are.
        if (nome.size() > 2 && maiusculas(nome) != "NOTA FISCAL" && !(nome.back() >= '0' && nome.back() <= '9')) {
            char& c = linha[nome.size() - 1];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        out.push_back(linha);
    }
    ArquivoFormatoTXT = join(out);
}

}  // namespace zorv::fiscal
