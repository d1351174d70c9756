#pragma once
#include "app/frmcadastrochave.h"

class QCheckBox;

namespace zorv::registries {

// The small registries shared by every company: one key-text record window each, opened in
// insertion mode by the inclusion handlers of the windows that look the table up.

// "Contatos": contact types (Contato).
class TfrmContato : public app::TfrmCadastroChave {
    Q_OBJECT
public:
    explicit TfrmContato(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

protected:
    std::vector<std::string> Colunas() const override;
    std::vector<app::Valor> Valores() const override;
};

// "Referência": reference types (Referencia).
class TfrmReferencia : public app::TfrmCadastroChave {
    Q_OBJECT
public:
    explicit TfrmReferencia(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

protected:
    std::vector<std::string> Colunas() const override;
    std::vector<app::Valor> Valores() const override;
};

// "Cartão de Crédito": card administrators (CartaoCred), with "Número de controle obrigatório".
class TfrmCartCred : public app::TfrmCadastroChave {
    Q_OBJECT
public:
    explicit TfrmCartCred(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

protected:
    std::vector<std::string> Colunas() const override;
    std::vector<app::Valor> Valores() const override;
    void Limpa() override;

private:
    QCheckBox* cbControleObrigatorio;
};

// "Profissão": professions (Profissao).
class TfrmProfissao : public app::TfrmCadastroChave {
    Q_OBJECT
public:
    explicit TfrmProfissao(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

protected:
    std::vector<std::string> Colunas() const override;
    std::vector<app::Valor> Valores() const override;
};

// "Serviços": point-of-sale services (PDVServico) with their value.
class TfrmServicos : public app::TfrmCadastroChave {
    Q_OBJECT
public:
    explicit TfrmServicos(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

protected:
    std::vector<std::string> Colunas() const override;
    std::vector<app::Valor> Valores() const override;
    void Limpa() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* edtValor;
};

// "Países": countries (Pais), with their abbreviation in upper case.
class TfrmPais : public app::TfrmCadastroChave {
    Q_OBJECT
public:
    explicit TfrmPais(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

protected:
    std::vector<std::string> Colunas() const override;
    std::vector<app::Valor> Valores() const override;
    bool Preenchido() const override;
    void Limpa() override;

private:
    QLineEdit* edtSigla;
};

// "Estado Civil": civil states (ESTADOCIVIL); the caption stays after an insertion.
class TfrmEstadoCivil : public app::TfrmCadastroChave {
    Q_OBJECT
public:
    explicit TfrmEstadoCivil(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

protected:
    std::vector<std::string> Colunas() const override;
    std::vector<app::Valor> Valores() const override;
};

inline TfrmContato* frmContato = nullptr;
inline TfrmReferencia* frmReferencia = nullptr;
inline TfrmCartCred* frmCartCred = nullptr;
inline TfrmProfissao* frmProfissao = nullptr;
inline TfrmServicos* frmServicos = nullptr;
inline TfrmPais* frmPais = nullptr;
inline TfrmEstadoCivil* frmEstadoCivil = nullptr;

// The openers of the inclusion handlers: each window in insertion mode with its caption, modal.
int AbreContato(QWidget* owner);
int AbreReferencia(QWidget* owner);
int AbreCartCred(QWidget* owner);
int AbreProfissao(QWidget* owner);
int AbreServicos(QWidget* owner);
int AbrePais(QWidget* owner);
int AbreEstadoCivil(QWidget* owner);

}  // namespace zorv::registries
