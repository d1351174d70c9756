#pragma once
#include <QDialog>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/funcoesbd.h"
#include "platform/ui/dialogs.h"

class QLineEdit;
class QPushButton;

namespace zorv::platform {
class Conexao;
}
namespace zorv::platform::ui {
class Formulario;
}

namespace zorv::app {

// Ends a record window's form with its button row: "&Gravar" (the default, disabled until the
// window enables it), "&Novo" and "&Cancelar" (neither takes focus; "&Cancelar" rejects the dialog).
void BotoesCadastro(platform::ui::Formulario& f, QPushButton*& grava, QPushButton*& novo, QPushButton*& cancela);

// What makes one key-text record window: its table and key, captions and messages.
struct DefinicaoCadastroChave {
    const char* nome;  // objectName
    const char* caption;
    const char* tabela;
    const char* chave;
    const char* captionInclusao;
    const char* captionAlteracao;  // after a successful insertion; nullptr keeps the caption
    const char* erroInclusao;
    const char* erroAlteracao;
    const char* sucessoInclusao = nullptr;  // shown (tmAviso) after a successful save, when set
    const char* sucessoAlteracao = nullptr;
};

// Entry of one row of a small code table: the first "&Gravar" inserts the row with the next
// code (Codigo then holds it), every further one updates it, "&Novo" starts another insertion.
// A failed save shows the window's error and leaves the window as it was.
class TfrmCadastroChave : public QDialog {
    Q_OBJECT
public:
    TfrmCadastroChave(const DefinicaoCadastroChave& d, QWidget* owner, platform::Conexao* conexao);

    std::string Codigo;  // the key of the row; empty while inserting

    virtual void HabilitaGravar();
    void BtnNovoClick();
    void btnGravaClick();

protected:
    // The data columns and their values, in order.
    virtual std::vector<std::string> Colunas() const = 0;
    virtual std::vector<Valor> Valores() const = 0;
    // Whether the required edits are filled (default: the description, trimmed).
    virtual bool Preenchido() const;
    // Checks before a save; false (after its own message) stops it.
    virtual bool Confere() { return true; }
    // The rows the window's codes belong to (all rows when empty): the code is drawn among them
    // and an update touches only them.
    virtual SqlCond Escopo() const { return {}; }
    // The columns and values written only at insertion, besides the key and the data columns.
    virtual std::vector<std::string> ColunasInclusao() const { return {}; }
    virtual std::vector<Valor> ValoresInclusao() const { return {}; }
    // Runs after a successful insertion.
    virtual void AposInclusao() {}
    // Empties the data edits for "&Novo" (default: the description).
    virtual void Limpa();
    // Lays the window out: the description row (label, width), the rows `extras` adds, the
    // buttons. Each window's constructor calls it once.
    void Monta(const QString& rotulo, int largura, const char* nomeDescricao,
               const std::function<void(platform::ui::Formulario&)>& extras = {});
    platform::Conexao& conexao();

    const DefinicaoCadastroChave def_;
    QLineEdit* edtDescricao = nullptr;
    QPushButton* BtnNovo = nullptr;
    QPushButton* btnGrava = nullptr;
    QPushButton* btnCancela = nullptr;

private:
    platform::Conexao* conexao_;
};

// The opener's protocol of a key-text window: created into its variable when empty (owner:
// `owner`), in insertion mode with `caption`, readied by `prepara`, shown modally, then released
// and the variable emptied; returns the dialog result.
template <class W>
int AbreCadastroChave(W*& variavel, QWidget* owner, const QString& caption,
                      const std::type_identity_t<std::function<void(W&)>>& prepara = {}) {
    if (!variavel) variavel = new W(owner);
    variavel->Codigo.clear();
    variavel->setWindowTitle(caption);
    if (prepara) prepara(*variavel);
    const int r = platform::ui::ExecModal(*variavel);
    delete variavel;
    variavel = nullptr;
    return r;
}

}  // namespace zorv::app
