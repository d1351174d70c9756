/*
 * Defines seven small record windows on top of TfrmCadastroChave, which does the work they share.
 * Each passes a constant definition with its table, key, captions and messages to the base, builds
 * its fields through Monta, and tells the base what to store through Colunas and Valores, two
 * lists in the same order. Windows with a second field create it in a callback given to Monta and
 * override Limpa to reset it. The Abre functions open the windows through the shared pointers,
 * using the inclusion caption of the same definition.
 */
#include "registries/frmregistrossimples.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>

#include "app/mensagens.h"
#include "app/rotinas.h"
#include "platform/ui/formulario.h"

namespace zorv::registries {

namespace {

using app::DefinicaoCadastroChave;

// The definitions are filled by position: window name, title, table, key column, captions for
// inclusion and alteration, then the error messages for each. Swapping two strings still compiles,
// so the order needs care.
const DefinicaoCadastroChave kContato{"frmContato",
                                      "Contatos",
                                      "Contato",
                                      "ID_CONTATO",
                                      "Inclusão de Contato",
                                      "Alteração de Contato",
                                      "Erro ao incluir um novo contato !!!",
                                      "Erro ao alterar o Contato !!!"};
const DefinicaoCadastroChave kReferencia{"frmReferencia",
                                         "Referência",
                                         "Referencia",
                                         "ID_REFERENCIA",
                                         "Inclusão de Referência",
                                         "Alteração de Referência",
                                         "Erro ao incluir uma nova referência !!!",
                                         "Erro ao alterar a referência !!!"};
// The only definition that gives two further texts, the success messages; the others leave these
// members at their defaults.
const DefinicaoCadastroChave kCartCred{"frmCartCred",
                                       "Cartão de Crédito",
                                       "CartaoCred",
                                       "ID_ADMINISTRADORA",
                                       "Inclusão de Cartão de Crédito",
                                       "Alteração de Carão de Crédito",
                                       "Erro ao incluir um novo Cartão de Crédito !!!",
                                       "Erro ao alterar o cartão de crédito !!!",
                                       "Gravado com sucesso !",
                                       "Gravado com sucesso !"};
const DefinicaoCadastroChave kProfissao{"frmProfissao",
                                        "Profissão",
                                        "Profissao",
                                        "ID_PROFISSAO",
                                        "Inclusão de Profissão",
                                        "Alteração de Profissão",
                                        "Erro ao incluir uma nova Profissão !!!",
                                        "Erro ao alterar a profissão !!!"};
const DefinicaoCadastroChave kServicos{"frmServicos",
                                       "Serviços",
                                       "PDVServico",
                                       "id_pdvservico",
                                       "Inclusão de Serviços",
                                       "Alteração de Serviços",
                                       "Erro ao incluir um novo serviço !!!",
                                       "Erro ao alterar o serviço !!!"};
const DefinicaoCadastroChave kPais{"frmPais",
                                   "Países",
                                   "Pais",
                                   "ID_PAIS",
                                   "Inclusão de País",
                                   "Alteração de País",
                                   "Erro ao incluir um novo país !!!",
                                   "Erro ao alterar o País !!!"};
// The null stands where the other definitions have the alteration caption, so there is no text to
// switch to after an insertion.
const DefinicaoCadastroChave kEstadoCivil{"frmEstadoCivil",
                                          "Estado Civil",
                                          "ESTADOCIVIL",
                                          "ID_CIVIL",
                                          "Inclusão de Estado Civil",
                                          nullptr,
                                          "Erro ao incluir um novo Estado Civil !!!",
                                          "Erro ao alterar o Estado Civil !!!"};

const QString kDescricao = QStringLiteral("Descrição");

// Gives the field's text as UTF-8, spaces included.
std::string texto(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

TfrmContato::TfrmContato(QWidget* owner, platform::Conexao* conexao) : TfrmCadastroChave(kContato, owner, conexao) {
    // Called from this constructor's body, where virtual calls already reach this class's
    // overrides; the base constructor would not see them.
    Monta(kDescricao, 40, "edtDescricao");
}
// Column names for Valores, matched by position: a column added here needs its value at the same
// place there. The other windows follow the same rule.
std::vector<std::string> TfrmContato::Colunas() const { return {"DS_CONTATO"}; }
std::vector<app::Valor> TfrmContato::Valores() const { return {texto(edtDescricao)}; }

TfrmReferencia::TfrmReferencia(QWidget* owner, platform::Conexao* conexao)
    : TfrmCadastroChave(kReferencia, owner, conexao) {
    Monta(kDescricao, 40, "edtDescricao");
}
std::vector<std::string> TfrmReferencia::Colunas() const { return {"DS_REFERENCIA"}; }
std::vector<app::Valor> TfrmReferencia::Valores() const { return {texto(edtDescricao)}; }

TfrmCartCred::TfrmCartCred(QWidget* owner, platform::Conexao* conexao) : TfrmCadastroChave(kCartCred, owner, conexao) {
    // The callback adds the check box to the form that Monta is building. The pointer has no
    // initial value in the class, so nothing may read it before this has run.
    Monta(kDescricao, 40, "edtDescricao", [this](platform::ui::Formulario& f) {
        f.cria(ZORV_MEMBRO(cbControleObrigatorio), QStringLiteral("Número de controle obrigatório"));
        f.linha(cbControleObrigatorio);
    });
}
std::vector<std::string> TfrmCartCred::Colunas() const { return {"NM_ADMINISTRADORA", "SN_CONTROLEOBRIGATORIO"}; }
std::vector<app::Valor> TfrmCartCred::Valores() const {
    // The flag is stored as the letter S or N, never as a null, in the place of
    // SN_CONTROLEOBRIGATORIO.
    return {texto(edtDescricao), cbControleObrigatorio->isChecked() ? "S" : "N"};
}
// The base clears the fields it knows; the check box is this class's own and would otherwise carry
// its tick into the next record.
void TfrmCartCred::Limpa() {
    TfrmCadastroChave::Limpa();
    cbControleObrigatorio->setChecked(false);
}

TfrmProfissao::TfrmProfissao(QWidget* owner, platform::Conexao* conexao)
    : TfrmCadastroChave(kProfissao, owner, conexao) {
    Monta(kDescricao, 40, "edtDescricao");
}
std::vector<std::string> TfrmProfissao::Colunas() const { return {"DS_PROFISSAO"}; }
std::vector<app::Valor> TfrmProfissao::Valores() const { return {texto(edtDescricao)}; }

TfrmServicos::TfrmServicos(QWidget* owner, platform::Conexao* conexao) : TfrmCadastroChave(kServicos, owner, conexao) {
    Monta(kDescricao, 40, "edtDescricao", [this](platform::ui::Formulario& f) {
        f.cria(ZORV_MEMBRO(edtValor), QStringLiteral("0,00"));
        f.linha(QStringLiteral("Valor"), edtValor);
    });
    // Monta must have run the callback before it returns, as edtValor is used from here on.
    app::InstalaFiltroDecimal(edtValor);
    // Qt calls the filter installed last first, so this window sees the field's events before
    // filters put on it earlier.
    edtValor->installEventFilter(this);
}
std::vector<std::string> TfrmServicos::Colunas() const { return {"ds_servico", "vlr_valor"}; }
// The amount goes through ValorSQL instead of being stored as displayed. It is read from the field
// as it stands, whether or not the focus has left it.
std::vector<app::Valor> TfrmServicos::Valores() const { return {texto(edtDescricao), app::ValorSQL(texto(edtValor))}; }
void TfrmServicos::Limpa() {
    TfrmCadastroChave::Limpa();
    // Same text the field is created with, so a cleared record starts from zero and not from an
    // empty amount.
    edtValor->setText(QStringLiteral("0,00"));
}
// Rewrites the amount in its display form when the focus leaves the field. The event is not
// consumed: it still goes on to the base filter and the field itself.
bool TfrmServicos::eventFilter(QObject* o, QEvent* e) {
    if (o == edtValor && e->type() == QEvent::FocusOut) {
        // The field may already hold text formatted by an earlier focus loss, so RetiraPontos runs
        // before it is formatted again.
        const std::string v = app::FormataValor(app::RetiraPontos(texto(edtValor)), app::CopiaFormataValor::Cadastro);
        edtValor->setText(QString::fromStdString(v));
    }
    return TfrmCadastroChave::eventFilter(o, e);
}

TfrmPais::TfrmPais(QWidget* owner, platform::Conexao* conexao) : TfrmCadastroChave(kPais, owner, conexao) {
    Monta(kDescricao, 50, "edtDescricao", [this](platform::ui::Formulario& f) {
        f.cria(ZORV_MEMBRO(edtSigla))->setMaxLength(3);
        f.linha(QStringLiteral("Sigla"), edtSigla);
    });
    // Upper-cases the abbreviation while it is typed. setText emits textChanged again, but the
    // nested call finds the text already in upper case and stops there.
    connect(edtSigla, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString u = t.toUpper();
        if (u != t) {
            // setText moves the cursor to the end, so its place is kept. Typing x after the B of
            // BR gives BxR with the cursor at 2; the text becomes BXR and the cursor returns from
            // 3 to 2.
            const int pos = edtSigla->cursorPosition();
            edtSigla->setText(u);
            edtSigla->setCursorPosition(pos);
        }
        // Needed because Preenchido also depends on this field, so a change here can decide
        // whether the record may be saved.
        HabilitaGravar();
    });
}
std::vector<std::string> TfrmPais::Colunas() const { return {"DS_PAIS", "DS_SIGLA"}; }
std::vector<app::Valor> TfrmPais::Valores() const {
    // Upper-cases once more, so the stored value does not depend on the textChanged handler having
    // run.
    return {texto(edtDescricao), edtSigla->text().toUpper().toStdString()};
}
// Asks for the abbreviation on top of what the base requires; one made only of spaces counts as
// empty.
bool TfrmPais::Preenchido() const { return TfrmCadastroChave::Preenchido() && !edtSigla->text().trimmed().isEmpty(); }
void TfrmPais::Limpa() {
    TfrmCadastroChave::Limpa();
    // Clearing a filled field also runs the textChanged handler and so re-evaluates
    // HabilitaGravar.
    edtSigla->clear();
}

TfrmEstadoCivil::TfrmEstadoCivil(QWidget* owner, platform::Conexao* conexao)
    : TfrmCadastroChave(kEstadoCivil, owner, conexao) {
    Monta(kDescricao, 40, "edtDescricao");
}
std::vector<std::string> TfrmEstadoCivil::Colunas() const { return {"DS_CIVIL"}; }
std::vector<app::Valor> TfrmEstadoCivil::Valores() const { return {texto(edtDescricao)}; }

// Takes the caption from the definition the constructor uses, so the two cannot drift apart, and
// passes on the result of AbreCadastroChave. The other openers differ only in their window pointer
// and definition, which must belong together.
int AbreContato(QWidget* owner) {
    return app::AbreCadastroChave(frmContato, owner, QString::fromUtf8(kContato.captionInclusao));
}
int AbreReferencia(QWidget* owner) {
    return app::AbreCadastroChave(frmReferencia, owner, QString::fromUtf8(kReferencia.captionInclusao));
}
int AbreCartCred(QWidget* owner) {
    return app::AbreCadastroChave(frmCartCred, owner, QString::fromUtf8(kCartCred.captionInclusao));
}
int AbreProfissao(QWidget* owner) {
    return app::AbreCadastroChave(frmProfissao, owner, QString::fromUtf8(kProfissao.captionInclusao));
}
int AbreServicos(QWidget* owner) {
    return app::AbreCadastroChave(frmServicos, owner, QString::fromUtf8(kServicos.captionInclusao));
}
int AbrePais(QWidget* owner) {
    return app::AbreCadastroChave(frmPais, owner, QString::fromUtf8(kPais.captionInclusao));
}
int AbreEstadoCivil(QWidget* owner) {
    return app::AbreCadastroChave(frmEstadoCivil, owner, QString::fromUtf8(kEstadoCivil.captionInclusao));
}

}  // namespace zorv::registries
