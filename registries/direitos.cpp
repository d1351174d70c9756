/*
 * Grants rights to user categories "M" and "S" alone; VerificaDireitos also shows a warning when
 * it refuses.
 */
#include "registries/direitos.h"

#include "app/globais.h"
#include "app/mensagens.h"

namespace zorv::registries {

bool UsuarioComDireitos() { return app::CategoriaUsuario == "M" || app::CategoriaUsuario == "S"; }

bool VerificaDireitos() {
    if (UsuarioComDireitos()) return true;
    app::Mensagem(kMsgUsuarioRestrito, app::tmAtencao);
    return false;
}

}  // namespace zorv::registries
