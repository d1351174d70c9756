/*
 * Turns typed values into XML text and, when a layout is loaded, into TXT lines. Callers open a
 * group, write its fields and close it; a field is converted to text by its type, measured, then
 * appended to the outputs, while problems go to the alert list. Groups set the state that fields
 * rely on: IDNivel picks the TXT lines to fill, TagNivel names the place in alerts and
 * NivelIdentacao sets the margin. GerarArquivoTXT comes last, since it strips the marks by which
 * lines are found.
 */
#include "fiscal/model/xml/gerador.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/util/utf8.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/geradorinterno.h"
#include "fiscal/model/xml/textoxml.h"
#include "platform/arredondamento.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

using namespace detail::xmlprim;

const char* const kSemValor = "Nenhum valor informado";
const char* const kMenor = "Tamanho menor que o mínimo permitido";
const char* const kMaior = "Tamanho maior que o máximo permitido";
const char* const kInvalido = "Conteúdo inválido";
// Two bytes in UTF-8, which is why GerarArquivoTXT skips and erases by 2.
const char* const kPlaceholderEnd = "\xC2\xA8";  // "¨"

// Size limits count characters, and bytes equal characters only in pure ASCII, so other text goes
// through contarCaracteres.
int comprimento(std::string_view s) {
    const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return static_cast<int>(ascii ? s.size() : detail::contarCaracteres(s));
}

// Text already at the minimum is left alone; "7" with a minimum of 3 becomes "007".
void padZeros(std::string& s, int min) {
    const int len = comprimento(s);
    if (len < min) s.insert(0, static_cast<std::size_t>(min - len), '0');
}

std::string two(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

std::string four(int v) {
    std::string s = std::to_string(v);
    return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

// Decimal text of the value rounded half away from zero to the places (an amount by its exact
// digits, a double by its 18 significant digits, as the format masks); also tells whether
// digits beyond the places were non-zero.
std::string formatDecimal(const Variant& v, int places, char sep, bool& excess) {
    // An amount has four decimal digits, so nothing can be cut at four places or more. For 1.2345
    // at two places the digits are "2345", and the "45" from index 2 on sets excess.
    if (v.kind() == Variant::Kind::Money) {
        const platform::Currency c = v.AsCurrency();
        excess = places < 4 && Arredondar(c, 4).decimais.find_first_not_of('0', static_cast<std::size_t>(places)) !=
                                   std::string::npos;
        return Arredondar(c, places).texto(sep);
    }
    // The caller must have seen TryFloat succeed, because the result is dereferenced unchecked.
    const double d = *v.TryFloat();
    // Excess digits are those of the shortest text that reads back as the value.
    char buf[400];
    // Fixed notation keeps exponents out, so the digits after the point can be counted directly.
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    const std::string_view digits(buf, r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - buf) : 0);
    const auto dot = digits.find('.');
    const std::string_view fp = dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
    const auto casas = static_cast<std::size_t>(places);
    // 0.125 at two places has "125" after the point, and the "5" at index 2 sets excess; 0.1 has a
    // single digit and does not.
    excess = fp.size() > casas && fp.find_first_not_of('0', casas) != std::string_view::npos;
    return Arredondar(d, platform::Digitos::Mascara, places).texto(sep);
}

// Indentation of the current level, before an element (nothing unless IdentarXML).
void recuar(std::string& xml, const TGeradorOpcoes& o) {
    // The level can drop below zero when more tags lower it than raise it; without the clamp a
    // negative count would become a huge size_t.
    if (o.IdentarXML) xml.append(static_cast<std::size_t>(std::max(0, o.TamanhoIdentacao * o.NivelIdentacao)), ' ');
}

// Line end after an element of an indented document.
void terminarLinha(std::string& xml, const TGeradorOpcoes& o) {
    if (o.IdentarXML) xml += "\r\n";
}

}  // namespace

bool DataNula(int year, int month, int day) { return year == 1899 && month == 12 && day == 30; }

// TagNivel, the indentation level and the options carry over, so groups must be balanced before
// the next document begins.
void TGerador::LimparArquivos() {
    ArquivoFormatoXML.clear();
    ArquivoFormatoTXT.clear();
    ListaDeAlertas.clear();
}

// Fills the placeholders one after the other, so later passes also scan text inserted earlier; the
// description goes last and is not scanned again. With the default format, path "<ide>", ID "B02",
// tag "cUF" and description "UF" give "TAG:<ide> ID:B02/cUF(UF) - " followed by the message and a
// full stop.
void TGerador::AdicionarAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                               std::string_view Alerta) {
    if (platform::aparadoControles(Alerta).empty()) return;
    std::string s = Opcoes.FormatoAlerta;
    s = detail::trocarTudo(s, "%TAGNIVEL%", TagNivel);
    s = detail::trocarTudo(s, "%TAG%", TAG);
    s = detail::trocarTudo(s, "%ID%", ID);
    s = detail::trocarTudo(s, "%MSG%", Alerta);
    s = detail::trocarTudo(s, "%DESCRICAO%", platform::aparadoControles(Descricao));
    ListaDeAlertas.push_back(s);
}

void TGerador::EscreverGrupo(const std::string& TAG, const std::string& ID, bool Identar) {
    // Must come first: it sets IDNivel and adds the lines that the attribute below is written
    // into.
    SelecionarLinhaTXT(ID);
    if (!LayoutArquivoTXT.empty()) {
        // An attribute of the group is a TXT field.
        auto eq = TAG.find("=\"");
        if (eq == std::string::npos) eq = TAG.find("= \"");
        if (eq != std::string::npos) {
            // Only the first attribute is taken: infNFe versao="4.00" gives the field "versao"
            // with the value "4.00". A tag without a blank before the attribute gives none.
            auto blank = TAG.find(' ');
            auto q1 = TAG.find('"');
            if (blank != std::string::npos && q1 != std::string::npos) {
                auto eqAfter = TAG.find('=', blank);
                auto q2 = TAG.find('"', q1 + 1);
                if (eqAfter != std::string::npos && q2 != std::string::npos)
                    AdicionarCampoTXT(TAG.substr(blank + 1, eqAfter - blank - 1), TAG.substr(q1 + 1, q2 - q1 - 1));
            }
        }
    }
    const bool closing = !TAG.empty() && TAG[0] == '/';
    if (!TagNaLista(TAG, TagsForaDoNivel)) {
        if (!closing) {
            TagNivel += '<';
            TagNivel += TAG;
            TagNivel += '>';
        } else {
            const std::string_view name = std::string_view(TAG).substr(1);
            if (name.starts_with("det")) {
                // Such a group may be opened with an attribute, so its path entry need not be
                // "<det>". The path is cut from the first "<det" to its end, taking along whatever
                // is still open inside.
                auto p = TagNivel.find("<det");
                if (p != std::string::npos) TagNivel.erase(p);
            } else {
                // Takes out just the first entry that matches the name exactly; deeper entries
                // stay.
                const std::string t = "<" + std::string(name) + ">";
                auto p = TagNivel.find(t);
                if (p != std::string::npos) TagNivel.erase(p, t.size());
            }
        }
    }
    // Lowering before a closing tag and raising after an opening one puts both at the same margin.
    // Identar must therefore be the same in both calls, or the level drifts.
    if (closing && Identar) --Opcoes.NivelIdentacao;
    // Applies whatever Identar says. It offsets the raise left by a preceding empty element, whose
    // trailing "/" is not seen as closing.
    if (TagNaLista(TAG, TagsSemIdentacao)) --Opcoes.NivelIdentacao;
    recuar(ArquivoFormatoXML, Opcoes);
    ArquivoFormatoXML += '<';
    ArquivoFormatoXML += TAG;
    ArquivoFormatoXML += '>';
    terminarLinha(ArquivoFormatoXML, Opcoes);
    if (!closing && Identar) ++Opcoes.NivelIdentacao;
}

// Works in stages: convert the value and decide whether it is empty, check the length, fill the
// TXT field, then write the element. Alerts do not stop the writing, except for a date or time
// that cannot be read.
void TGerador::EscreverCampo(TTipoCampo Tipo, const std::string& IDIn, const std::string& TAGIn, std::int16_t MinIn,
                             std::int16_t MaxIn, std::int16_t Ocorrencia, const Variant& Valor,
                             const std::string& Descricao, bool TratarTexto, const std::string& AtributoIn) {
    const std::string_view ID = platform::aparadoControles(IDIn), TAG = platform::aparadoControles(TAGIn),
                           Atributo = platform::aparadoControles(AtributoIn);
    int Min = MinIn, Max = MaxIn;
    std::string conteudo;
    bool vazio = false;
    // The value as given, for alerts (a date-time as the user reads it); made only for an alert.
    std::string valorData;
    const auto valorTexto = [&] { return valorData.empty() ? Valor.AsString() : valorData; };
    auto invalid = [&] { AdicionarAlerta(ID, TAG, Descricao, std::string(kInvalido) + " [" + valorTexto() + "]"); };

    switch (Tipo) {
        case tcTexto:
            conteudo = Valor.kind() == Variant::Kind::Text ? Aparar(Valor.text()) : Aparar(Valor.AsString());
            // Judged after trimming, so a text of blanks counts as empty.
            vazio = conteudo.empty();
            break;
        case tcInteiro: {
            auto i = Valor.TryInteger();
            if (!i) {
                invalid();
                // An unreadable integer goes on as 0: left out when optional, written as zero when
                // mandatory.
                i = 0;
            }
            conteudo = std::to_string(*i);
            padZeros(conteudo, Min);
            // Tests the number, not the text, which padding may have turned into "000".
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
            if (!dt) {
                invalid();
                return;
            }
            platform::DateParts d = platform::DecodeDate(*dt);
            platform::TimeParts t = platform::DecodeTime(*dt);
            // A text value is already what the user typed; other kinds are formatted here, leaving
            // out a zero date or a zero time.
            if (Valor.kind() != Variant::Kind::Text)
                valorData = platform::FormatDateTime(platform::DateOf(*dt) == 0   ? "hh:nn:ss"
                                                     : platform::TimeOf(*dt) == 0 ? "dd/mm/yyyy"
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
                    // Emptiness rests on the date alone, so midnight on a real date is still
                    // written with "T00:00:00".
                    vazio = semData;
                    break;
                case tcHora:
                    conteudo = hora;
                    // Midnight counts as no value in the time-only types.
                    vazio = semHora;
                    break;
                case tcDataSemSeparador:
                    // Dropping the separators turns "2024-03-05" into "20240305".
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
            // Taken before trimming, so blanks alone are not empty here. Content other than digits
            // is reported but still written.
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
            if (!Opcoes.SuprimirDecimais) {
                // The limits count digits while the text also holds the separator. With a minimum
                // of 4, raised to 5, "1.00" is padded to "01.00".
                ++Min;
                ++Max;
            }
            auto f = Valor.TryFloat();
            double numero = 0;
            if (!f) {
                invalid();
                // numero stays 0, so an optional field is left out and a mandatory one is written
                // as zero.
                conteudo = "0.00";
            } else {
                numero = *f;
                bool excess = false;
                conteudo = formatDecimal(Valor, places, Opcoes.DecimalChar, excess);
                // The alert does not block the field; the rounded text is what gets written.
                if (excess)
                    AdicionarAlerta(ID, TAG, Descricao,
                                    "Numero máximo de casas decimais permitidas " + std::to_string(places));
                // Compares the value before rounding: 5 loses its decimals, but 4.999 at two
                // places stays "5.00".
                if (Opcoes.SuprimirDecimais && numero == std::trunc(numero))
                    conteudo = conteudo.substr(0, conteudo.find(Opcoes.DecimalChar));
            }
            padZeros(conteudo, Min);
            vazio = numero == 0 && Ocorrencia == 0;
            break;
        }
    }

    const int len = comprimento(conteudo);
    std::string msg;
    // A minimum of 0 allows a mandatory field to be empty. Otherwise a short text is reported from
    // two characters up; integers and decimals were already padded to the minimum.
    if (Ocorrencia == 1 && vazio && Min > 0)
        msg = kSemValor;
    else if (msg.empty() && len < Min && len > 1)
        msg = kMenor;
    // Replaces an earlier message, so a field raises at most one size alert.
    if (len > Max) msg = kMaior;
    if (!msg.empty()) {
        if (msg != kSemValor && !vazio) msg += " [" + valorTexto() + "]";
        AdicionarAlerta(ID, TAG, Descricao, msg);
    }

    // Fields stop here with their alerts recorded; EscreverGrupo has no such check and still
    // writes its tags.
    if (Opcoes.SomenteValidar) return;
    // Must precede the return for optional fields: an empty value has to clear its placeholder
    // too, or a later repetition of the group would fill it in this line.
    if (!LayoutArquivoTXT.empty()) AdicionarCampoTXT(std::string(TAG), vazio ? std::string() : conteudo);
    // An optional empty field is left out; a mandatory one is an empty element.
    if (Ocorrencia != 1 && vazio) return;
    std::string& xml = ArquivoFormatoXML;
    recuar(xml, Opcoes);
    xml += '<';
    xml += TAG;
    if (!Atributo.empty()) {
        xml += ' ';
        xml += Atributo;
    }
    if (vazio && Opcoes.TagVaziaNoFormatoResumido) {
        xml += "/>";
    } else {
        xml += '>';
        if (!vazio) {
            // With TratarTexto false the content goes in untouched, so the caller must supply text
            // that is valid inside XML.
            if (TratarTexto)
                acrescentarTextoXML(xml, conteudo, Opcoes.RetirarEspacos, Opcoes.RetirarAcentos, true);
            else
                xml += conteudo;
        }
        xml += "</";
        xml += TAG;
        xml += '>';
    }
    terminarLinha(xml, Opcoes);
}

void TGerador::EscreverCampoCNPJCPF(const std::string& IDCNPJ, const std::string& IDCPF, const std::string& Valor,
                                    bool Obrigatorio, bool PreencherZeros) {
    std::string v = SomenteNumeros(Aparar(Valor));
    const std::int16_t oc = Obrigatorio ? 1 : 0;
    // Up to 11 digits means CPF, more means CNPJ, and no digits at all falls to the CNPJ branch.
    // Ten digits such as "1234567890" are padded to "01234567890".
    if (!v.empty() && v.size() <= 11) {
        if (PreencherZeros && v.size() != 11) v = std::string(11 - v.size(), '0') + v;
        EscreverCampo(tcTexto, IDCPF, "CPF", 0, 11, oc, v, "", true, "");
        if (!CPFValido(v)) AdicionarAlerta(IDCPF, "CPF", "CPF", kInvalido);
    } else {
        // Restores lost leading zeros, 12 digits becoming 14. An empty mandatory value turns into
        // fourteen zeros, while an empty optional one stays empty and is left out.
        if (PreencherZeros && v.size() != 14 && (Obrigatorio || !v.empty()) && v.size() < 14)
            v = std::string(14 - v.size(), '0') + v;
        EscreverCampo(tcTexto, IDCNPJ, "CNPJ", 0, 14, oc, v, "", true, "");
        if (!v.empty() && !CNPJValido(v)) AdicionarAlerta(IDCNPJ, "CNPJ", "CNPJ", kInvalido);
    }
    // Reached by an odd length when filling is off, or by more than 14 digits, which are never
    // cut. It comes in addition to the alerts above.
    if (!v.empty() && v.size() != 11 && v.size() != 14)
        AdicionarAlerta(IDCNPJ + "-" + IDCPF, "CNPJ-CPF", "CNPJ/CPF", kInvalido);
}

void TGerador::EscreverTexto(const std::string& Texto) { ArquivoFormatoXML += Texto; }

// Appends a fresh copy of every layout line marked with the ID, so each repetition of a group gets
// its own lines. IDNivel changes even for an empty ID or with no layout loaded.
void TGerador::SelecionarLinhaTXT(const std::string& ID) {
    IDNivel = platform::upper(std::string(ID));
    if (LayoutArquivoTXT.empty() || ID.empty()) return;
    const std::string marca = "<" + IDNivel + ">";
    for (const auto& linha : LayoutArquivoTXT)
        if (platform::acharSemCaixa(linha, marca) != std::string::npos) ArquivoFormatoTXT += linha + "\r";
}

// Replaces "|TAG¨" by "|" and the value in the lines of the current ID. A filled line no longer
// holds the placeholder, so a repeated group's values go to its newest copy.
void TGerador::AdicionarCampoTXT(const std::string& TAG, const std::string& Valor) {
    if (LayoutArquivoTXT.empty()) return;
    const std::string marca = "<" + IDNivel + ">";
    const std::string ph = "|" + platform::upper(Aparar(TAG)) + kPlaceholderEnd;
    auto linhas = platform::linhas(ArquivoFormatoTXT);
    for (auto& linha : linhas) {
        if (platform::acharSemCaixa(linha, marca) == std::string::npos ||
            platform::acharSemCaixa(linha, ph) == std::string::npos)
            continue;
        auto p = linha.find(ph);
        if (p != std::string::npos) linha.replace(p, ph.size(), "|" + Valor);
    }
    ArquivoFormatoTXT = platform::juntaLinhas(linhas);
}

void TGerador::GerarArquivoTXT(const std::string& IDDocumento) {
    if (LayoutArquivoTXT.empty()) return;
    auto linhas = platform::linhas(ArquivoFormatoTXT);
    std::vector<std::string> out;
    for (auto& linha : linhas) {
        // A line still identical to its layout, placeholders included, had no field written and is
        // dropped. A field written empty already changed the line, so that line stays.
        bool vazia = std::any_of(LayoutArquivoTXT.begin(), LayoutArquivoTXT.end(), [&](const std::string& l) {
            return l == linha && l.find(kPlaceholderEnd) != std::string::npos;
        });
        if (vazia) continue;
        auto p = linha.find("^ID^");
        if (p != std::string::npos && p > 0) linha.replace(p, 4, IDDocumento);
        // Unfilled placeholders become bare separators.
        std::size_t pos = 0;
        // "B|cUF¨|cNF¨|" becomes "B||cNF¨|" and then "B|||", which keeps the number of columns.
        while ((pos = linha.find(kPlaceholderEnd, pos)) != std::string::npos) {
            auto bar = linha.rfind('|', pos);
            if (bar == std::string::npos) {
                // Steps over a placeholder with no bar before it; otherwise the loop would find
                // the same one forever.
                pos += 2;
                continue;
            }
            linha.erase(bar + 1, pos + 2 - bar - 1);
            pos = bar + 1;
        }
        auto gt = linha.find('>');
        // Removes the "<ID>" mark, turning "<B02>B|35|" into "B|35|". AdicionarCampoTXT can no
        // longer find the line after this.
        if (gt != std::string::npos) linha = Aparar(linha.substr(gt + 1));
        auto bar = linha.find('|');
        std::string nome = linha.substr(0, bar);
        // A record name longer than two characters that ends in a capital gets that letter in
        // lower case: "C02A" becomes "C02a". Names ending in a digit and the "NOTA FISCAL" header
        // keep their form.
        if (nome.size() > 2 && platform::upper(std::string(nome)) != "NOTA FISCAL" &&
            !(nome.back() >= '0' && nome.back() <= '9')) {
            char& c = linha[nome.size() - 1];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        out.push_back(linha);
    }
    ArquivoFormatoTXT = platform::juntaLinhas(out);
}

}  // namespace zorv::fiscal
