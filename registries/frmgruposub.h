#pragma once
#include <string>

#include "app/frmcadastromodo.h"
#include "app/frmselecao.h"

class QCheckBox;
class QLabel;

namespace zorv::registries {

// "Sub-Grupo de Produtos": the sub-groups, narrowed to one group through `cbGrupo`.
class TfrmGrupoSubSelecao : public app::TfrmSelecao {
    Q_OBJECT
public:
    explicit TfrmGrupoSubSelecao(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
    ~TfrmGrupoSubSelecao() override;

    std::string CodigoGrupo;  // the group of the filter; empty for all
    void cbGrupoClick();

protected:
    app::InstrucaoSQL MontaLista() const override;
    void Incluir() override;
    void Alterar() override;
    void showEvent(QShowEvent* e) override;

private:
    QCheckBox* cbGrupo;
};

// Entry of one sub-group of a group.
class TfrmGrupoSub : public app::TfrmCadastroModo {
    Q_OBJECT
public:
    explicit TfrmGrupoSub(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

    void DefineGrupo(const std::string& grupo);
    void HabilitaGravar() override;
    void BtnNovoClick() override;
    void BitBtn3Click();

protected:
    bool Insere() override;
    bool Altera() override;
    app::ChaveLinha ChaveAtual() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void edtGrupoChange();
    QLineEdit* edtGrupo;
    QPushButton* BitBtn3;
    QLabel* lblGrupo;
    std::string grupoGravado_;
};

inline TfrmGrupoSubSelecao* frmGrupoSubSelecao = nullptr;
inline TfrmGrupoSub* frmGrupoSub = nullptr;

}  // namespace zorv::registries
