#pragma once
#include "app/frmcadastromodo.h"
#include "app/frmselecao.h"

namespace zorv::registries {

// "Marca de Produtos": the brands, an MDI child of the side panel.
class TfrmMarcaSelecao : public app::TfrmSelecao {
    Q_OBJECT
public:
    explicit TfrmMarcaSelecao(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
    ~TfrmMarcaSelecao() override;

protected:
    void Incluir() override;
    void Alterar() override;
    // A click on the lower panel (the button row) shows the window's position and size.
    void mousePressEvent(QMouseEvent* e) override;
};

// Entry of one brand.
class TfrmMarca : public app::TfrmCadastroModo {
    Q_OBJECT
public:
    explicit TfrmMarca(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
};

inline TfrmMarcaSelecao* frmMarcaSelecao = nullptr;
inline TfrmMarca* frmMarca = nullptr;

// "Grupo de Produtos": the groups, an MDI child of the side panel or the group picker.
class TfrmGrupoSelecao : public app::TfrmSelecao {
    Q_OBJECT
public:
    explicit TfrmGrupoSelecao(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
    ~TfrmGrupoSelecao() override;

protected:
    void Incluir() override;
    void Alterar() override;
};

// Entry of one group.
class TfrmGrupo : public app::TfrmCadastroModo {
    Q_OBJECT
public:
    explicit TfrmGrupo(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
};

inline TfrmGrupoSelecao* frmGrupoSelecao = nullptr;
inline TfrmGrupo* frmGrupo = nullptr;

// Registers the brand, group and sub-group lists for the side panel.
void RegistraJanelasProdutos();

}  // namespace zorv::registries
