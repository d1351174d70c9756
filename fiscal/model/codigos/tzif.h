#pragma once
// Internal: UTC offsets of an IANA zone read from the system's tz database (TZif files).
#include <cstdint>
#include <optional>
#include <string>

namespace zorv::fiscal::detail {

// Offset east of UTC, in seconds, of the zone at a UTC instant (seconds since 1970); nullopt when unknown.
std::optional<int> deslocamentoUTC(const std::string& zona, std::int64_t instanteUTC);
// Offset of the zone at a local wall-clock time (seconds since 1970 as if it were UTC).
std::optional<int> deslocamentoLocal(const std::string& zona, std::int64_t horaLocal);

}  // namespace zorv::fiscal::detail
