#pragma once
#include "app/frmcadastrochave.h"

class QButtonGroup;
class QGroupBox;

namespace zorv::accounts {

// "Classificação de Clientes": one row of Classe of the running company and store. Both buttons
// stay enabled; a blank description is stored NULL; the type is written at insertion only.
class TfrmClasse : public app::TfrmCadastroChave {
    Q_OBJECT
public:
    explicit TfrmClasse(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

    // The item of `rgTipo`: 0 "Cliente", 1 "Fornecedor".
    int Tipo() const;
    void DefineTipo(int item);
    void HabilitaGravar() override;

protected:
    TfrmClasse(const app::DefinicaoCadastroChave& d, const char* descricao, QWidget* owner, platform::Conexao* conexao);
    std::vector<std::string> Colunas() const override;
    std::vector<app::Valor> Valores() const override;
    app::SqlCond Escopo() const override;
    std::vector<std::string> ColunasInclusao() const override;
    std::vector<app::Valor> ValoresInclusao() const override;
    void AposInclusao() override;
    void Limpa() override;

private:
    const char* descricao_;  // the description column
    QGroupBox* rgTipo = nullptr;
    QButtonGroup* rgTipoItens = nullptr;
};

// "Sub-Classificação de Clientes": the same on ClasseSub; a new row opens the composition of the
// management report.
class TfrmClasseSub : public TfrmClasse {
    Q_OBJECT
public:
    explicit TfrmClasseSub(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

protected:
    void AposInclusao() override;
};

inline TfrmClasse* frmClasse = nullptr;
inline TfrmClasseSub* frmClasseSub = nullptr;

// The openers of the client window's inclusion handlers: the window in insertion mode with its
// caption and `rgTipo` at `tipo`, modal, then released.
int AbreClasse(QWidget* owner, int tipo);
int AbreClasseSub(QWidget* owner, int tipo);

}  // namespace zorv::accounts
