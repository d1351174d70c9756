#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "app/frmselecao.h"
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

// What makes one mode-tag record window: its table, columns, captions and messages.
struct DefinicaoCadastroModo {
    const char* nome;  // objectName
    const char* rotuloNome;
    const char* tabela;
    const char* chave;
    const char* descricao;
    const char* captionNovo;          // "&Novo"
    const char* captionAposInclusao;  // after a successful insertion
    const char* erroInclusao;
    const char* erroAlteracao;
};

// Entry of one row of a code-and-name table, in insertion (Tag 0) or alteration (Tag 1) mode;
// after each save the list it belongs to is read again and placed on the saved row. A failed
// save shows the window's error and leaves the window as it was.
class TfrmCadastroModo : public QDialog {
    Q_OBJECT
public:
    TfrmCadastroModo(const DefinicaoCadastroModo& d, QWidget* owner, platform::Conexao* conexao);

    int Tag = 0;
    std::string Codigo;  // the key of the row held in alteration mode

    // Prepares an insertion with the opener's caption, or the alteration of a row.
    void AbreInclusao(const QString& caption);
    void AbreAlteracao(const QString& caption, const std::string& codigo, const std::string& nome);
    // The list to refresh after a save (none when not set).
    void DefineLista(TfrmSelecao* lista) { lista_ = lista; }

    virtual void HabilitaGravar();
    virtual void BtnNovoClick();
    void btnGravaClick();

protected:
    // Insert and update of the row; false on failure.
    virtual bool Insere();
    virtual bool Altera();
    // The key columns of the row held, to place the list on it.
    virtual ChaveLinha ChaveAtual() const;
    platform::Conexao& conexao();
    // Lays the window out: the name row, the rows `extras` adds, the buttons. Each window's
    // constructor calls it once.
    void Monta(const std::function<void(platform::ui::Formulario&)>& extras = {});

    const DefinicaoCadastroModo def_;
    QLineEdit* edtNome;
    QPushButton* BtnNovo;
    QPushButton* btnGrava;
    QPushButton* btnCancela;
    TfrmSelecao* lista_ = nullptr;

private:
    platform::Conexao* conexao_;
};

// Runs a record window of a list modally (created into its variable when empty, refreshing the
// list after each save), then releases it and empties the variable.
template <class W>
void AbreCadastro(W*& variavel, TfrmSelecao* lista, const std::function<void(W&)>& prepara) {
    if (!variavel) variavel = new W(lista);
    variavel->DefineLista(lista);
    prepara(*variavel);
    platform::ui::ExecModal(*variavel);
    delete variavel;
    variavel = nullptr;
}

}  // namespace zorv::app
