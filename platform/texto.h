#pragma once
#include <string>
#include <string_view>

namespace zorv::platform {

// The text without leading and trailing spaces and tabs.
std::string trim(std::string_view s);
// The text with ASCII letters in upper case (other bytes unchanged).
std::string upper(std::string s);
// Two hexadecimal digits per byte, upper or lower case.
std::string hex(std::string_view bytes, bool maiusculas);

}  // namespace zorv::platform
