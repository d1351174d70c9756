/*
 * Keeps maps from window and component identifiers to the functions that create them, so that
 * callers can open a window without linking to its class. Registration fills the maps first;
 * AbreModal, FabricaDe and CriaComponente look them up later, and an absent entry gives a message,
 * an empty function or a null pointer.
 */
#include "app/registro_janelas.h"

#include <map>

#include "app/mensagens.h"

namespace zorv::app {

namespace {
struct Registro {
    std::map<Janela, FabricaModal> modais;
    std::map<Janela, FabricaMdi> mdis;
    std::map<TipoComponente, FabricaComponente> componentes;
};
// The maps are built on the first call, so registering works even during static initialisation.
Registro& registro() {
    static Registro r;
    return r;
}
}  // namespace

// Registering the same identifier again replaces the earlier factory.
void RegistraModal(Janela j, FabricaModal f) { registro().modais[j] = std::move(f); }
void RegistraMdi(Janela j, FabricaMdi f) { registro().mdis[j] = std::move(f); }
void RegistraComponente(TipoComponente t, FabricaComponente f) { registro().componentes[t] = std::move(f); }
void LimpaRegistro() { registro() = Registro{}; }

bool JanelaDisponivel(Janela j) { return registro().modais.count(j) > 0 || registro().mdis.count(j) > 0; }

int AbreModal(Janela j, QWidget* owner) {
    auto it = registro().modais.find(j);
    // An empty std::function can be registered too, and calling it would throw, so it counts as
    // absent.
    if (it == registro().modais.end() || !it->second) {
        Mensagem(kMsgModuloIndisponivel, tmAviso);
        return 0;
    }
    return it->second(owner);
}

FabricaMdi FabricaDe(Janela j) {
    auto it = registro().mdis.find(j);
    return it == registro().mdis.end() ? FabricaMdi{} : it->second;
}

std::unique_ptr<Componente> CriaComponente(TipoComponente t) {
    auto it = registro().componentes.find(t);
    if (it == registro().componentes.end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace zorv::app
