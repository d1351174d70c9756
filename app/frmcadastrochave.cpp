/*
 * Drives the record windows of small code tables: a derived window supplies columns, values and
 * checks, and the base class does the layout, the buttons and the saving. Codigo carries the state
 * between calls: blank means the next save inserts, filled means it updates that row. Monta must
 * run before any other method that touches the edits or buttons, since it creates them.
 */
#include "app/frmcadastrochave.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/erropadrao.h"
#include "app/geracodigo.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/exception.h"
#include "platform/texto.h"
#include "platform/ui/formulario.h"

namespace zorv::app {

void BotoesCadastro(platform::ui::Formulario& f, QPushButton*& grava, QPushButton*& novo, QPushButton*& cancela) {
    f.botoes({{grava, "btnGrava", QStringLiteral("&Gravar")},
              {novo, "BtnNovo", QStringLiteral("&Novo")},
              {cancela, "btnCancela", QStringLiteral("&Cancelar")}});
    f.concluir();
    grava->setEnabled(false);
    novo->setFocusPolicy(Qt::NoFocus);
    cancela->setFocusPolicy(Qt::NoFocus);
    // A form whose window is not a QDialog gets no connection here, and its cancel button is left
    // to the caller.
    if (auto* dialogo = qobject_cast<QDialog*>(grava->window()))
        QObject::connect(cancela, &QPushButton::clicked, dialogo, &QDialog::reject);
}

// def_ copies the pointers, not the texts, so the strings behind d must outlive the window.
TfrmCadastroChave::TfrmCadastroChave(const DefinicaoCadastroChave& d, QWidget* owner, platform::Conexao* conexao)
    : QDialog(owner), def_(d), conexao_(conexao) {
    setObjectName(QLatin1String(d.nome));
    setWindowTitle(QString::fromUtf8(d.caption));
}

void TfrmCadastroChave::Monta(const QString& rotulo, int largura, const char* nomeDescricao,
                              const std::function<void(platform::ui::Formulario&)>& extras) {
    namespace ui = platform::ui;
    ui::Formulario f(this, ui::Rotulos::Acima);
    f.cria(edtDescricao, nomeDescricao)->setMaxLength(largura);
    f.linha(rotulo, edtDescricao);
    if (extras) extras(f);
    f.estica();
    BotoesCadastro(f, btnGrava, BtnNovo, btnCancela);
    BtnNovo->setEnabled(false);
    // Only the description is watched here; a window that requires further edits must connect them
    // to HabilitaGravar itself.
    connect(edtDescricao, &QLineEdit::textChanged, this, [this] { HabilitaGravar(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { BtnNovoClick(); }); });
    connect(btnGrava, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { btnGravaClick(); }); });
}

platform::Conexao& TfrmCadastroChave::conexao() { return conexao_ ? *conexao_ : ConexaoMySQL(); }

bool TfrmCadastroChave::Preenchido() const { return !edtDescricao->text().trimmed().isEmpty(); }

void TfrmCadastroChave::HabilitaGravar() {
    const bool ok = Preenchido();
    btnGrava->setEnabled(ok);
    BtnNovo->setEnabled(ok);
}

void TfrmCadastroChave::Limpa() { edtDescricao->clear(); }

void TfrmCadastroChave::BtnNovoClick() {
    setWindowTitle(QString::fromUtf8(def_.captionInclusao));
    Codigo.clear();
    // Emptying the description fires HabilitaGravar, which by default disables both buttons until
    // text is typed.
    Limpa();
    DefineFoco(edtDescricao);
}

void TfrmCadastroChave::btnGravaClick() {
    if (!Confere()) return;
    std::vector<std::string> colunas = Colunas();
    std::vector<Valor> valores = Valores();
    const SqlCond escopo = Escopo();
    if (platform::trimControles(Codigo).empty()) {
        // The code is drawn within escopo. If this throws, Codigo is still blank and the next save
        // is again an insertion.
        Codigo = std::to_string(GeraCodigo(conexao(), def_.tabela, def_.chave, escopo));
        // Columns and values are matched by position, so both lists must grow in step: code 7 with
        // one data value x gives (key, data) and (7, x), followed by the insertion-only pairs.
        colunas.insert(colunas.begin(), def_.chave);
        valores.insert(valores.begin(), Valor(Codigo));
        for (auto& c : ColunasInclusao()) colunas.push_back(std::move(c));
        for (auto& v : ValoresInclusao()) valores.push_back(std::move(v));
        if (!InsereRegistro(conexao(), def_.tabela, colunas, valores)) {
            // Without this the next save would try to update a row that was never inserted.
            Codigo.clear();
            Mensagem(def_.erroInclusao, tmErro);
            throw platform::EAbort();
        }
        if (def_.captionAlteracao) setWindowTitle(QString::fromUtf8(def_.captionAlteracao));
        if (def_.sucessoInclusao) Mensagem(def_.sucessoInclusao, tmAviso);
        // Runs with Codigo already holding the new key, so an override can use it.
        AposInclusao();
        return;
    }
    // The scope is joined to the key because a code is drawn per scope and may occur in another
    // one too.
    if (!AlteraRegistro(conexao(), def_.tabela, colunas, valores,
                        escopo.E(SqlCond(std::string(def_.chave) + " = ?", {Codigo})), "")) {
        Mensagem(def_.erroAlteracao, tmErro);
        throw platform::EAbort();
    }
    if (def_.sucessoAlteracao) Mensagem(def_.sucessoAlteracao, tmAviso);
}

}  // namespace zorv::app
