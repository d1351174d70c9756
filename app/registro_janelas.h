#pragma once
#include <functional>
#include <memory>

class QWidget;

namespace zorv::app {

// Windows of the libraries above app that the main window and the login open.
enum class Janela {
    Venda,             // TfrmVenda, modal
    AdministradorBD,   // TfrmAdministradorBD (SQL console), modal
    ProdutoSelecao,    // TfrmCadastroApoio.SelecionarProduto, modal
    GeradorRelatorio,  // TfrmGeradorRelatorio, modal
    ClienteSelecao,    // TfrmClienteSelecao, MDI child
    GrupoSelecao,      // TfrmGrupoSelecao, MDI child
    GrupoSubSelecao,   // TfrmGrupoSubSelecao, MDI child
    MarcaSelecao,      // TfrmMarcaSelecao, MDI child
};

// Creates a modal window with that owner, shows it, releases it and empties its global; returns
// the dialog result.
using FabricaModal = std::function<int(QWidget* owner)>;
// Creates an MDI child's window (the main window puts it in its work area). The window frees
// itself when closed; a failure throws and the main window shows nothing.
using FabricaMdi = std::function<QWidget*(QWidget* owner)>;

// Components the main window owns for the whole program (fiscal component, DANFCe printers,
// receipt-printer driver); their libraries derive their holders from this.
class Componente {
public:
    virtual ~Componente() = default;
};
enum class TipoComponente { NFCe, DANFeESCPOS, DANFCeFortes, PosPrinter };
using FabricaComponente = std::function<std::unique_ptr<Componente>()>;

// Registration, done by the program entry before the main window is made.
void RegistraModal(Janela j, FabricaModal f);
void RegistraMdi(Janela j, FabricaMdi f);
void RegistraComponente(TipoComponente t, FabricaComponente f);
// Removes every registration (tests).
void LimpaRegistro();

// Whether a window is registered.
bool JanelaDisponivel(Janela j);
// Opens a modal window; without one registered shows "Módulo não disponível" (tmAviso) and
// returns 0.
int AbreModal(Janela j, QWidget* owner);
// The MDI child factory, or an empty function.
FabricaMdi FabricaDe(Janela j);
// A new component of that type, or nullptr when none is registered.
std::unique_ptr<Componente> CriaComponente(TipoComponente t);

// "Módulo não disponível"
inline constexpr const char* kMsgModuloIndisponivel = "Módulo não disponível";

}  // namespace zorv::app
