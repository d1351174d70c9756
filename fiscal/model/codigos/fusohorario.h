#pragma once
// UTC offset of fiscal date-times: machine offset, per-state time zone or a manual value.
#include <optional>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace zorv::fiscal {

enum TTimeZoneModoDeteccao : int { tzSistema, tzPCN, tzManual };

// How the offset of fiscal date-times is found.
class TTimeZoneConf {
public:
    TTimeZoneConf() = default;
    // Copies both fields as they are.
    void Assign(const TTimeZoneConf& outro);
    TTimeZoneModoDeteccao ModoDeteccao() const { return modo_; }
    const std::string& TimeZoneStr() const { return texto_; }
    // Changes the mode; outside tzManual the text is cleared, tzManual with no text takes the machine's offset.
    void SetModoDeteccao(TTimeZoneModoDeteccao modo);
    // Stores a "-03:00" offset in tzManual (blank stores the machine's); throws zorv::Exception when malformed.
    void SetTimeZoneStr(std::string_view valor);

private:
    TTimeZoneModoDeteccao modo_ = tzSistema;
    std::string texto_;
};

// The process-wide setting, created on first use (tzSistema).
TTimeZoneConf& TimeZoneConf();

// Offset text ("-03:00") of the state at the local date-time, by TimeZoneConf(); tzPCN reads the tz database.
std::string FusoHorarioUF(std::string_view uf, platform::TDateTime dataHora);
// The machine's current offset ("-03:00", UTC "+00:00").
std::string FusoHorarioSistema();
// Offset of an IANA zone at a local wall time, in minutes east of UTC; nullopt when unknown or not whole minutes.
std::optional<int> DeslocamentoZona(const std::string& zona, platform::TDateTime local);
// IANA zone of a state ("America/Sao_Paulo"); empty, "90" and "91" give DF's, unknown text empty.
std::string ZonaIANADaUF(std::string_view uf);
// Old Brazilian daylight-saving rule (before 2019): in force for the state at that moment.
bool HorarioVeraoUF(std::string_view uf, platform::TDateTime data);
platform::TDateTime InicioHorarioVerao(int ano);
platform::TDateTime FimHorarioVerao(int ano);
platform::TDateTime DataCarnaval(int ano);
platform::TDateTime DataPascoa(int ano);
platform::TDateTime TerceiroDomingo(int ano, int mes);

}  // namespace zorv::fiscal
