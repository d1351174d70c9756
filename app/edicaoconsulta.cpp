/*
 * Keeps a code edit, its description label and a dependent control in step with one database row.
 * A text change, whether typed or written by the search window, reaches Atualiza through
 * textChanged, so Pesquisa only sets the chosen code and leaves the check to that lookup. These
 * handlers run inside ProtegeEvento, so a database exception ends in an error box and does not
 * escape into Qt's event loop.
 */
#include "app/edicaoconsulta.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include "app/erropadrao.h"
#include "app/funcoesbd.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/db/conexao.h"

namespace zorv::app {

ManipuladorInclusao InclusaoPorJanela(std::function<int(QWidget* owner)> abreJanela) {
    return [abreJanela = std::move(abreJanela)](app::TfrmProcurar& procura) {
        if (abreJanela) abreJanela(&procura);
    };
}

EdicaoConsulta::EdicaoConsulta(QLineEdit* codigo, QAbstractButton* pesquisa, QLabel* descricao, DefinicaoConsulta def,
                               QObject* parent)
    : QObject(parent), codigo_(codigo), pesquisa_(pesquisa), descricao_(descricao), def_(std::move(def)) {
    // These names are joined into the SQL text, where a bound parameter cannot stand for a table
    // or column.
    app::ConfereNomeSQL(def_.tabela);
    app::ConfereNomeSQL(def_.chave);
    app::ConfereNomeSQL(def_.descricao);
    app::InstalaFiltroNumero(codigo_);
    codigo_->installEventFilter(this);
    if (pesquisa_) {
        // A click on the button then leaves the keyboard focus where it was.
        pesquisa_->setFocusPolicy(Qt::NoFocus);
        connect(pesquisa_, &QAbstractButton::clicked, this, [this] { app::ProtegeEvento([this] { Pesquisa(); }); });
    }
    connect(codigo_, &QLineEdit::textChanged, this, [this] { app::ProtegeEvento([this] { Atualiza(); }); });
}

platform::Conexao& EdicaoConsulta::conexao() { return conexao_ ? *conexao_ : app::ConexaoMySQL(); }

void EdicaoConsulta::DefineDependente(QWidget* w) {
    dependente_ = w;
    if (dependente_) dependente_->setEnabled(valido_);
}

bool EdicaoConsulta::Atualiza() {
    // The reset comes before the query: if that throws, the code stays invalid, the label empty
    // and the dependent control disabled, and Mudou is not emitted.
    valido_ = false;
    if (dependente_) dependente_->setEnabled(false);
    if (descricao_) descricao_->clear();
    const QString codigo = codigo_->text().trimmed();
    if (!codigo.isEmpty()) {
        std::string sql = "select " + def_.descricao + " from " + def_.tabela + " where " + def_.chave + " = ?";
        std::vector<QVariant> valores{codigo};
        if (conferePelaCondicao_ && !def_.where.vazia()) {
            // The parentheses keep an "or" inside the condition from bypassing the key test; its
            // values follow the code because placeholders bind by position.
            sql += " and (" + def_.where.SemWhere().texto + ")";
            for (const auto& v : def_.where.valores) valores.push_back(app::ParametroCondicao(v));
        }
        QSqlQuery q = conexao().Consultar(QString::fromStdString(sql), valores);
        if (q.next()) {
            valido_ = true;
            if (descricao_) descricao_->setText(q.value(0).toString());
        }
    }
    if (dependente_) dependente_->setEnabled(valido_);
    Q_EMIT Mudou(valido_);
    return valido_;
}

void EdicaoConsulta::Pesquisa() {
    app::PartesProcura partes{"Select " + def_.chave + " as Codigo,        " + def_.descricao + " as Descricao" +
                                  (colunas_.empty() ? std::string(" ") : ",        " + colunas_ + " "),
                              "From " + def_.tabela, def_.where,
                              "Order By " + (ordem_.empty() ? def_.descricao : ordem_)};
    QWidget* owner = codigo_->window();
    auto r = app::Procurar(partes, def_.caption, incluir_, owner, conexao_);
    // Choosing the code already in the edit emits no textChanged, hence no new lookup.
    if (r) codigo_->setText(QString::fromStdString(r->codigo));
}

bool EdicaoConsulta::eventFilter(QObject* obj, QEvent* e) {
    if (obj == codigo_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        // click() does nothing on a disabled button, so F3 obeys its state.
        if (pesquisa_)
            pesquisa_->click();
        else
            app::ProtegeEvento([this] { Pesquisa(); });
        return true;
    }
    return QObject::eventFilter(obj, e);
}

}  // namespace zorv::app
