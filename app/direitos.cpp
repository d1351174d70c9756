/*
 * Decides by the logged-in user's category, with one silent test and one that also tells the user
 * when refused.
 */
#include "app/direitos.h"

#include "app/globais.h"
#include "app/mensagens.h"

namespace zorv::app {

bool UsuarioComDireitos() { return app::CategoriaUsuario == "M" || app::CategoriaUsuario == "S"; }

bool VerificaDireitos() {
    if (UsuarioComDireitos()) return true;
    app::Mensagem(kMsgUsuarioRestrito, app::tmAtencao);
    return false;
}

}  // namespace zorv::app
