#pragma once

namespace zorv::app {

// "Usuário com restrições\rOperação cancelada"
inline constexpr const char* kMsgUsuarioRestrito = "Usuário com restrições\rOperação cancelada";

// True when the logged-in user's category is "M" or "S".
bool UsuarioComDireitos();
// The rights check of inclusions: true for "M" and "S"; otherwise shows kMsgUsuarioRestrito
// (kind tmAtencao) and returns false.
bool VerificaDireitos();

}  // namespace zorv::app
