#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "app/frmprocurar.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// What a lookup edit looks up: the table, its key and description columns (program constants)
// and the search window's caption and condition.
struct DefinicaoConsulta {
    std::string tabela;
    std::string chave;
    std::string descricao;
    std::string caption;  // empty keeps the search window's own
    app::SqlCond where;
};

// An inclusion handler: opens the record window (owner: the search window) so that a missing
// row can be made; the search window checks the rights before and reads its list again after.
using ManipuladorInclusao = std::function<void(app::TfrmProcurar&)>;
// The inclusion handler of a record window opened through a modal factory.
ManipuladorInclusao InclusaoPorJanela(std::function<int(QWidget* owner)> abreJanela);

// The lookup edit: a digits-only code edit, a search button (also F3 in the edit) over
// TfrmProcurar and a label showing the description of the typed code. A dependent control
// (the save button) is enabled only while the code names an existing row.
class EdicaoConsulta : public QObject {
    Q_OBJECT
public:
    // Throws zorv::Exception for a table or column name outside [A-Za-z0-9_]+.
    EdicaoConsulta(QLineEdit* codigo, QAbstractButton* pesquisa, QLabel* descricao, DefinicaoConsulta def,
                   QObject* parent = nullptr);

    // The connection used (the program's when not set).
    void DefineConexao(platform::Conexao& c) { conexao_ = &c; }
    // The control enabled only while the code is valid.
    void DefineDependente(QWidget* w);
    // Makes "&Novo" of the search window visible, bound to the handler.
    void DefineInclusao(ManipuladorInclusao incluir) { incluir_ = std::move(incluir); }
    // Further columns of the search list (program text), after the description.
    void DefineColunas(std::string colunas) { colunas_ = std::move(colunas); }
    // The search list's order column (the description when not set); throws zorv::Exception for a
    // name outside [A-Za-z0-9_]+.
    void DefineOrdem(std::string coluna) {
        app::ConfereNomeSQL(coluna);
        ordem_ = std::move(coluna);
    }
    // The code's row check also applies the search window's condition.
    void ConferePelaCondicao(bool sim) { conferePelaCondicao_ = sim; }

    // The change step: empties the label, looks the code up, fills the label; true when found.
    bool Atualiza();
    // The search button: the search window; on OK the chosen code goes into the edit.
    void Pesquisa();
    // Whether the typed code names an existing row.
    bool Valido() const { return valido_; }

Q_SIGNALS:
    // The code was looked up again.
    void Mudou(bool valido);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    platform::Conexao& conexao();

    QLineEdit* codigo_;
    QAbstractButton* pesquisa_;
    QLabel* descricao_;
    QPointer<QWidget> dependente_;
    DefinicaoConsulta def_;
    ManipuladorInclusao incluir_;
    platform::Conexao* conexao_ = nullptr;
    std::string colunas_;
    std::string ordem_;
    bool conferePelaCondicao_ = false;
    bool valido_ = false;
};

}  // namespace zorv::app
