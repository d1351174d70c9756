/*
 * Turns a state and a local date-time into UTC offset text. FusoHorarioUF follows the process-wide
 * TimeZoneConf() setting: the manual text, the machine's offset, or the state's zone found by
 * ZonaIANADaUF and read by DeslocamentoZona. When the zone yields no offset, a fixed rule takes
 * over, with a daylight-saving season computed from the calendar: Easter gives Carnival, which can
 * move the closing Sunday.
 */
#include "fiscal/model/codigos/fusohorario.h"

#include <array>
#include <cmath>
#include <ctime>
#include <utility>

#include "fiscal/model/codigos/tzif.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "platform/exception.h"

namespace zorv::fiscal {

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kZonas{{
    {"AC", "America/Rio_Branco"},  {"AL", "America/Maceio"},    {"AP", "America/Belem"},
    {"AM", "America/Manaus"},      {"BA", "America/Bahia"},     {"CE", "America/Fortaleza"},
    {"DF", "America/Sao_Paulo"},   {"ES", "America/Sao_Paulo"}, {"GO", "America/Sao_Paulo"},
    {"MA", "America/Fortaleza"},   {"MT", "America/Cuiaba"},    {"MS", "America/Campo_Grande"},
    {"MG", "America/Sao_Paulo"},   {"PA", "America/Belem"},     {"PB", "America/Fortaleza"},
    {"PR", "America/Sao_Paulo"},   {"PE", "America/Recife"},    {"PI", "America/Fortaleza"},
    {"RJ", "America/Sao_Paulo"},   {"RN", "America/Fortaleza"}, {"RS", "America/Sao_Paulo"},
    {"RO", "America/Porto_Velho"}, {"RR", "America/Boa_Vista"}, {"SC", "America/Sao_Paulo"},
    {"SP", "America/Sao_Paulo"},   {"SE", "America/Maceio"},    {"TO", "America/Araguaina"},
}};

bool naLista(std::string_view uf, std::initializer_list<std::string_view> lista) {
    for (auto u : lista)
        if (u == uf) return true;
    return false;
}

// The sign is taken off first so that quotient and remainder are both positive: -210 gives '-', 3
// and 30, hence "-03:30".
std::string textoDeslocamento(int minutos) {
    const char sinal = minutos < 0 ? '-' : '+';
    const int m = std::abs(minutos);
    return sinal + InteiroParaTextoZeros(m / 60, 2) + ":" + InteiroParaTextoZeros(m % 60, 2);
}

// Offset by the old fixed rule (used when the tz database lacks the zone).
std::string deslocamentoPelaRegra(std::string_view uf, platform::TDateTime data) {
    const bool v = HorarioVeraoUF(uf, data);
    if (naLista(uf, {"AM", "RR", "RO"})) return "-04:00";
    if (naLista(uf, {"MT", "MS"})) return v ? "-03:00" : "-04:00";
    if (naLista(uf, {"GO", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"})) return v ? "-02:00" : "-03:00";
    if (uf == "AC") return "-05:00";
    return "-03:00";
}

// Returns seFalhar for empty text, a lone sign or a non-digit. Callers pass 99, outside both
// accepted ranges, so one range check also catches unreadable text. There is no overflow check:
// callers pass at most three characters.
int lerInteiroOu(std::string_view s, int seFalhar) {
    std::size_t i = 0;
    int sinal = 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) sinal = s[i++] == '-' ? -1 : 1;
    if (i == s.size()) return seFalhar;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return seFalhar;
        v = v * 10 + (s[i] - '0');
    }
    return sinal * v;
}
}  // namespace

void TTimeZoneConf::Assign(const TTimeZoneConf& outro) {
    modo_ = outro.modo_;
    texto_ = outro.texto_;
}

// Keeps the text empty outside tzManual and filled inside it. Setting the current mode again
// changes nothing, so a manual offset survives.
void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao modo) {
    if (modo == modo_) return;
    modo_ = modo;
    if (modo_ != tzManual)
        texto_.clear();
    else if (texto_.empty())
        texto_ = FusoHorarioSistema();
}

void TTimeZoneConf::SetTimeZoneStr(std::string_view valor) {
    if (valor == texto_) return;
    // Outside tzManual the value is dropped without being validated.
    if (modo_ != tzManual) {
        texto_.clear();
        return;
    }
    if (Aparar(valor).empty()) {
        texto_ = FusoHorarioSistema();
        return;
    }
    // Comes before the other checks because they index up to position 5.
    if (valor.size() != 6) throw platform::Exception("Tamanho de TimeZone deve ser 6. Ex: -03:00");
    if (valor[0] != '+' && valor[0] != '-')
        throw platform::Exception("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
    if (valor[3] != ':') throw platform::Exception("Quarto caractere deve ser \":\". Ex: -03:00");
    const int hora = lerInteiroOu(valor.substr(0, 3), 99);
    if (hora < -11 || hora > 14) throw platform::Exception("Hora deve estar entre -11 a +14. Ex: -03:00");
    const int minuto = lerInteiroOu(valor.substr(4, 2), 99);
    // lerInteiroOu accepts a sign, so "-03:+5" would read as 5 minutes without the test on the
    // fifth character.
    if (minuto < 0 || minuto > 59 || valor[4] == '+' || valor[4] == '-')
        throw platform::Exception("Minuto deve estar entre 0 a 59. Ex: -03:00");
    texto_ = std::string(valor);
}

TTimeZoneConf& TimeZoneConf() {
    static TTimeZoneConf conf;
    return conf;
}

std::string FusoHorarioSistema() {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&agora, &local);
    return textoDeslocamento(static_cast<int>(local.tm_gmtoff / 60));
}

std::string ZonaIANADaUF(std::string_view uf) {
    if (uf.empty() || uf == "90" || uf == "91") uf = "DF";
    for (const auto& [sigla, zona] : kZonas)
        if (sigla == uf) return std::string(zona);
    return {};
}

std::optional<int> DeslocamentoZona(const std::string& zona, platform::TDateTime local) {
    // Day 25569 is 1970-01-01, so the difference in days becomes seconds since 1970: 25569.5 gives
    // 43200. Rounding absorbs the error of the binary day fraction.
    const auto segundos = static_cast<std::int64_t>(std::llround((local - 25569.0) * 86400.0));
    const auto d = detail::deslocamentoLocal(zona, segundos);
    // Local mean time (before standard zones) is not an offset the layout can carry.
    if (!d || *d % 60 != 0) return std::nullopt;
    return *d / 60;
}

std::string FusoHorarioUF(std::string_view uf, platform::TDateTime dataHora) {
    const TTimeZoneConf& conf = TimeZoneConf();
    switch (conf.ModoDeteccao()) {
        case tzManual:
            return conf.TimeZoneStr();
        case tzPCN: {
            // Repeated from ZonaIANADaUF because the fallback rule needs the replaced code too:
            // "91" is not in its daylight-saving list, "DF" is.
            if (uf.empty() || uf == "90" || uf == "91") uf = "DF";
            const std::string zona = ZonaIANADaUF(uf);
            if (zona.empty()) return "-03:00";
            if (const auto d = DeslocamentoZona(zona, dataHora)) return textoDeslocamento(*d);
            return deslocamentoPelaRegra(uf, dataHora);
        }
        case tzSistema:
            break;
    }
    // Uses the machine's offset at this moment; dataHora plays no part.
    return FusoHorarioSistema();
}

bool HorarioVeraoUF(std::string_view uf, platform::TDateTime data) {
    const platform::DateParts d = platform::DecodeDate(data);
    // The season crosses the new year, so November 2014 and January 2015 both belong to the one
    // that starts in 2014.
    const int y1 = d.month >= 10 ? d.year : d.year - 1;
    const int y2 = y1 + 1;
    if (!(InicioHorarioVerao(y1) <= data && data <= FimHorarioVerao(y2))) return false;
    return naLista(uf, {"MT", "MS", "GO", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"});
}

platform::TDateTime TerceiroDomingo(int ano, int mes) {
    platform::TDateTime d = platform::EncodeDate(ano, mes, 1);
    while (platform::DayOfWeek(d) != 1) d += 1;
    return d + 14;
}

platform::TDateTime InicioHorarioVerao(int ano) { return TerceiroDomingo(ano, 10); }

platform::TDateTime FimHorarioVerao(int ano) {
    const platform::TDateTime t = TerceiroDomingo(ano, 2);
    // Carnival is a Tuesday, two days after its Sunday. In 2015 that Sunday was 15 February, also
    // the third of the month, so the end moves to 22 February.
    const platform::TDateTime domingoCarnaval = DataCarnaval(ano) - 2;
    return domingoCarnaval == t ? t + 7 : t;
}

platform::TDateTime DataCarnaval(int ano) { return DataPascoa(ano) - 47; }

platform::TDateTime DataPascoa(int ano) {
    const int a = ano % 19, b = ano % 4, c = ano % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    // d + e counts days after 22 March, so a sum above 9 runs past 31 March. For 2015, d is 13 and
    // e is 1: 14 - 9 gives 5 April.
    if (d + e > 9) return platform::EncodeDate(ano, 4, d + e - 9);
    return platform::EncodeDate(ano, 3, d + e + 22);
}

}  // namespace zorv::fiscal
