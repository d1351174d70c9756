/*
 * Saves one row of a code-and-name table through a window whose table, columns and texts come from
 * its definition. Tag picks the path in btnGravaClick: 0 goes to Insere, 1 to Altera, and a good
 * insertion turns Tag to 1 so that the next save updates the same row. Codigo is the key shared by
 * Altera and ChaveAtual, so it has to change together with Tag. Monta has to run before
 * AbreAlteracao, which uses the widgets it creates.
 */
#include "app/frmcadastromodo.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/erropadrao.h"
#include "app/frmcadastrochave.h"
#include "app/geracodigo.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/exception.h"
#include "platform/ui/formulario.h"

namespace zorv::app {

TfrmCadastroModo::TfrmCadastroModo(const DefinicaoCadastroModo& d, QWidget* owner, platform::Conexao* conexao)
    : QDialog(owner), def_(d), conexao_(conexao) {
    setObjectName(QLatin1String(d.nome));
}

void TfrmCadastroModo::Monta(const std::function<void(platform::ui::Formulario&)>& extras) {
    namespace ui = platform::ui;
    ui::Formulario f(this, ui::Rotulos::Acima);
    f.cria(ZORV_MEMBRO(edtNome))->setMaxLength(50);
    f.linha(QString::fromUtf8(def_.rotuloNome), edtNome);
    if (extras) extras(f);
    f.estica();
    BotoesCadastro(f, btnGrava, BtnNovo, btnCancela);
    // Disabled until a name is typed; textChanged then enables it through HabilitaGravar.
    BtnNovo->setEnabled(false);
    resize(420, 120);
    connect(edtNome, &QLineEdit::textChanged, this, [this] { HabilitaGravar(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { BtnNovoClick(); }); });
    connect(btnGrava, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { btnGravaClick(); }); });
}

platform::Conexao& TfrmCadastroModo::conexao() { return conexao_ ? *conexao_ : ConexaoMySQL(); }

void TfrmCadastroModo::AbreInclusao(const QString& caption) {
    Tag = 0;
    Codigo.clear();
    setWindowTitle(caption);
}

void TfrmCadastroModo::AbreAlteracao(const QString& caption, const std::string& codigo, const std::string& nome) {
    Tag = 1;
    Codigo = codigo;
    // A non-empty name fires textChanged, which enables both buttons through HabilitaGravar.
    edtNome->setText(QString::fromStdString(nome));
    setWindowTitle(caption);
    BtnNovo->hide();
}

void TfrmCadastroModo::HabilitaGravar() {
    const bool ok = !edtNome->text().isEmpty();
    btnGrava->setEnabled(ok);
    BtnNovo->setEnabled(ok);
}

void TfrmCadastroModo::BtnNovoClick() {
    setWindowTitle(QString::fromUtf8(def_.captionNovo));
    Tag = 0;
    Codigo.clear();
    // Clearing a typed name fires textChanged, so both buttons are disabled again until something
    // is typed.
    edtNome->clear();
    DefineFoco(edtNome);
}

bool TfrmCadastroModo::Insere() {
    const std::string codigo = std::to_string(GeraCodigo(conexao(), def_.tabela, def_.chave));
    if (!InsereRegistro(conexao(), def_.tabela, {def_.chave, def_.descricao}, {codigo, edtNome->text().toStdString()}))
        return false;
    // Kept only after the row is in the table; a failed insertion leaves Codigo as it was.
    Codigo = codigo;
    return true;
}

bool TfrmCadastroModo::Altera() {
    return AlteraRegistro(conexao(), def_.tabela, {def_.descricao}, {edtNome->text().toStdString()},
                          SqlCond(std::string(def_.chave) + " = ?", {Codigo}), "");
}

ChaveLinha TfrmCadastroModo::ChaveAtual() const { return {{def_.chave, QString::fromStdString(Codigo)}}; }

void TfrmCadastroModo::btnGravaClick() {
    if (Tag == 0) {
        if (!Insere()) {
            Mensagem(def_.erroInclusao, tmErro);
            // Leaving here keeps Tag at 0, so the next click tries the insertion again, and skips
            // the list refresh below.
            throw platform::EAbort();
        }
        Tag = 1;
        setWindowTitle(QString::fromUtf8(def_.captionAposInclusao));
    } else if (!Altera()) {
        Mensagem(def_.erroAlteracao, tmErro);
        throw platform::EAbort();
    }
    if (lista_) lista_->Atualiza(ChaveAtual());
}

}  // namespace zorv::app
