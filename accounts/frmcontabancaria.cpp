/*
 * Runs the window that records or alters one bank account of an owner. Typing a bank or reduced
 * code looks up its name into a label, and HabilitaGravar reads those labels as proof that the
 * codes exist. Tag decides what saving does: 0 inserts, any other value updates, and both a loaded
 * account and a successful insertion set it to 1 and lock the key fields. AbreContaBancaria
 * creates the window, lets the caller prepare it, assigns the owner and releases it after the
 * modal run.
 */
#include "accounts/frmcontabancaria.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "accounts/frmbancos.h"
#include "accounts/frmplanocontaselecao.h"
#include "app/direitos.h"
#include "app/erropadrao.h"
#include "app/frmcadastrochave.h"
#include "app/frmprocurar.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/texto.h"
#include "platform/ui/conversao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace zorv::accounts {

namespace {
using platform::ui::q;
using platform::ui::s;

// Gives the lookup labels a sunken frame and a minimum width, so an empty one still shows as a
// field; returns the same label to allow nesting around its creation.
QLabel* painel(QLabel* l) {
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(180);
    return l;
}
bool preenchido(const QLineEdit* e) { return !platform::trim(s(e)).empty(); }
}  // namespace

TfrmContaBancaria::TfrmContaBancaria(QWidget* owner, platform::Conexao* conexao) : QDialog(owner), conexao_(conexao) {
    setObjectName(QStringLiteral("frmContaBancaria"));
    setWindowTitle(QStringLiteral("Cadastro de Contas Bancárias"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    namespace ui = platform::ui;
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(edtBanco))->setMaximumWidth(70);
    // Without focus of its own the button stays out of the Tab order, and a click leaves the
    // cursor in the bank field.
    f.cria(ZORV_MEMBRO(btnProcura), QStringLiteral("..."))->setFocusPolicy(Qt::NoFocus);
    btnProcura->setMaximumWidth(28);
    painel(f.cria(ZORV_MEMBRO(lblNmBanco)));
    f.linha(QStringLiteral("Banco *"), {edtBanco, btnProcura, lblNmBanco});
    f.cria(ZORV_MEMBRO(edtAgencia))->setMaxLength(20);
    f.cria(ZORV_MEMBRO(edtAgenciaDigito))->setMaxLength(20);
    edtAgenciaDigito->setMaximumWidth(50);
    auto* digito = f.cria<QLabel>("Label4", QStringLiteral("Dig."));
    digito->setBuddy(edtAgenciaDigito);
    f.linha(QStringLiteral("Agência"),
            {edtAgencia, f.cria<QLabel>("Label3", QStringLiteral("-")), digito, edtAgenciaDigito});
    f.cria(ZORV_MEMBRO(edtContaCorrente))->setMaxLength(25);
    f.linha(QStringLiteral("Conta Corrente"), edtContaCorrente);
    f.cria(ZORV_MEMBRO(edtTitular))->setMaxLength(40);
    f.linha(QStringLiteral("Titular"), edtTitular);
    f.cria(ZORV_MEMBRO(edtContacx))->setMaximumWidth(70);
    f.cria(ZORV_MEMBRO(BitBtn1), QStringLiteral("..."))->setFocusPolicy(Qt::NoFocus);
    BitBtn1->setMaximumWidth(28);
    painel(f.cria(ZORV_MEMBRO(lblContacx)));
    f.linha(QStringLiteral("Cód Reduzido*"), {edtContacx, BitBtn1, lblContacx});
    f.cria(ZORV_MEMBRO(edtCodigoContabil))->setMaxLength(10);
    f.linha(QStringLiteral("Cód Contábil:"), edtCodigoContabil);
    f.cria(ZORV_MEMBRO(cbPrincipal), QStringLiteral("Conta Principal ?"));
    f.linha(cbPrincipal);
    // The mask keeps its slashes even when nothing was typed, which is why HabilitaGravar looks
    // for digits and not for an empty text.
    f.cria(ZORV_MEMBRO(edtAbertura))->setInputMask(QStringLiteral("99/99/9999;_"));
    edtAbertura->setMaximumWidth(100);
    f.linha(QStringLiteral("Dt Abertura"), edtAbertura);
    f.estica();
    app::BotoesCadastro(f, btnGrava, BtnNovo, btnCancela);
    BtnNovo->setEnabled(false);  // one opening records at most one new account

    app::InstalaFiltroNumero(edtBanco);
    app::InstalaFiltroNumero(edtAgencia);
    // Lets eventFilter catch F3 in the bank field.
    edtBanco->installEventFilter(this);
    connect(edtBanco, &QLineEdit::textChanged, this, [this] { app::ProtegeEvento([this] { edtBancoChange(); }); });
    connect(edtContacx, &QLineEdit::textChanged, this, [this] { app::ProtegeEvento([this] { edtContacxChange(); }); });
    // These fields need no lookup and go straight to HabilitaGravar; bank and reduced code reach
    // it through their own handlers, after their labels are updated.
    for (QLineEdit* e : {edtAgencia, edtContaCorrente, edtTitular, edtAbertura})
        connect(e, &QLineEdit::textChanged, this, [this] { HabilitaGravar(); });
    connect(btnProcura, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { btnProcuraClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BitBtn1Click(); }); });
    connect(btnGrava, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { btnGravaClick(); }); });
}

TfrmContaBancaria::~TfrmContaBancaria() {
    // Covers a window destroyed by its Qt parent, which would otherwise leave the global pointer
    // dangling; the comparison spares another window registered there.
    if (frmContaBancaria == this) frmContaBancaria = nullptr;
}

platform::Conexao& TfrmContaBancaria::conexao() { return conexao_ ? *conexao_ : app::ConexaoMySQL(); }

void TfrmContaBancaria::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Rights are read at each showing. The buttons are hidden and not merely disabled, because
    // HabilitaGravar may enable the save button again later.
    const bool direitos = app::UsuarioComDireitos();
    BtnNovo->setVisible(direitos);
    btnGrava->setVisible(direitos);
}

bool TfrmContaBancaria::eventFilter(QObject* o, QEvent* e) {
    // F3 in the bank field acts as a click on the search button. The key is consumed even when the
    // button is disabled, so it goes no further.
    if (o == edtBanco && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        if (btnProcura->isEnabled()) btnProcura->click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmContaBancaria::edtBancoChange() {
    // Cleared before the query so that a lookup that throws does not leave the previous bank's
    // name beside the new code.
    lblNmBanco->clear();
    lblNmBanco->setText(q(NomeBancoAtivo(conexao(), s(edtBanco))));
    HabilitaGravar();
}

void TfrmContaBancaria::edtContacxChange() {
    lblContacx->clear();
    // An empty result covers a blank code, an unknown one and a chart without a table in use;
    // HabilitaGravar tells the blank case apart by looking at the field.
    lblContacx->setText(q(DescricaoContaUltimoNivel(conexao(), s(edtContacx))));
    HabilitaGravar();
}

void TfrmContaBancaria::HabilitaGravar() {
    // The label stands for the bank's validity: an inactive or unknown bank leaves it empty and
    // keeps saving disabled, however complete the other fields are.
    const bool dados = preenchido(edtBanco) && preenchido(edtAgencia) && preenchido(edtContaCorrente) &&
                       preenchido(edtTitular) && !lblNmBanco->text().isEmpty();
    // The reduced code is optional, but once typed it must have found a description. A field
    // holding only spaces is not empty and finds none, so it also blocks saving.
    const bool conta = edtContacx->text().isEmpty() || !lblContacx->text().isEmpty();
    // One digit is enough to enable the button; the date as a whole is examined in btnGravaClick.
    const bool data = !app::SoNumeros(s(edtAbertura)).empty();
    btnGrava->setEnabled(dados && conta && data);
}

// Offered to the search window as its inclusion handler; the bank form opens over that window, and
// only for a user who passes the rights check.
void TfrmContaBancaria::IncluirBanco(app::TfrmProcurar& procura) {
    if (!app::VerificaDireitos()) return;
    AbreBancos(&procura);
}

void TfrmContaBancaria::btnProcuraClick() {
    // The filter matches NomeBancoAtivo, so a bank picked here is also one the lookup accepts.
    const app::PartesProcura partes{"Select id_banco as Codigo,    nm_banco as Banco ", "From Banco ",
                                    app::SqlCond("sn_ativo = 'S'"), "Order By nm_banco "};
    const auto r = app::Procurar(
        partes, {}, [this](app::TfrmProcurar& p) { IncluirBanco(p); }, this, conexao_);
    // Setting a different code triggers edtBancoChange, which fetches the name and re-evaluates
    // the save button.
    if (r) edtBanco->setText(q(r->codigo));
}

void TfrmContaBancaria::BitBtn1Click() {
    // A cancelled selection returns no code and leaves the field as it was; a new code runs
    // edtContacxChange.
    if (const auto codigo = SelecionaContaPlano(this)) edtContacx->setText(q(*codigo));
}

ContaBancaria TfrmContaBancaria::Conta() const {
    ContaBancaria c;
    c.banco = s(edtBanco);
    c.agencia = s(edtAgencia);
    c.agenciaDigito = s(edtAgenciaDigito);
    c.contaCorrente = s(edtContaCorrente);
    c.titular = s(edtTitular);
    // The owner has no field in the window; it comes from IdCliFor, which must be set before
    // saving.
    c.clifor = IdCliFor;
    c.contacx = s(edtContacx);
    c.contabil = s(edtCodigoContabil);
    c.principal = cbPrincipal->isChecked();
    c.abertura = s(edtAbertura);
    return c;
}

// Puts an existing account on screen and turns the window to alteration. The account's owner is
// not copied, so conta.clifor is ignored here and IdCliFor keeps its role.
void TfrmContaBancaria::CarregaConta(const ContaBancaria& conta) {
    edtBanco->setText(q(conta.banco));
    edtAgencia->setText(q(conta.agencia));
    edtAgenciaDigito->setText(q(conta.agenciaDigito));
    edtContaCorrente->setText(q(conta.contaCorrente));
    edtTitular->setText(q(conta.titular));
    edtContacx->setText(q(conta.contacx));
    edtCodigoContabil->setText(q(conta.contabil));
    cbPrincipal->setChecked(conta.principal);
    edtAbertura->setText(q(conta.abertura));
    // The update finds its row by bank, branch and account, so editing them would address another
    // row or none.
    travaChave();
    Tag = 1;
    HabilitaGravar();  // unchanged texts run no change handler
}

void TfrmContaBancaria::travaChave() {
    // The search button is locked with the bank field, since picking a bank would change the code
    // even in a disabled edit.
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtBanco, btnProcura, edtContaCorrente, edtAgencia, edtAgenciaDigito})
        w->setEnabled(false);
}

void TfrmContaBancaria::btnGravaClick() {
    // A partly typed date such as "1_/__/____" already enables the button, so the full check
    // happens here, before anything is read or written.
    if (!app::ValidaData(s(edtAbertura), true)) {
        app::DefineFoco(edtAbertura);
        return;
    }
    // One snapshot serves the duplicate test, the write and AposGravar, so the callback receives
    // the values that were saved.
    const ContaBancaria conta = Conta();
    if (Tag == 0) {
        // With an owner set, the test includes it: the same account under another owner does not
        // stop the insertion.
        if (ContaCorrenteCadastrada(conexao(), conta)) {
            app::Mensagem("Conta corrente já cadastrada !!!", app::tmErro);
            app::DefineFoco(edtContaCorrente);
            return;
        }
        if (!InsereContaBancaria(conexao(), conta)) {
            app::Mensagem("Erro ao incluir a conta bancária", app::tmErro);
            return;
        }
        app::Mensagem("Incluído com sucesso !", app::tmAviso);
        // From here the window edits the row just inserted, and a second save updates it instead
        // of inserting a duplicate. The button stays disabled until a field's handler runs
        // HabilitaGravar again.
        Tag = 1;
        travaChave();
        btnGrava->setEnabled(false);
    } else {
        if (!AlteraContaBancaria(conexao(), conta)) {
            app::Mensagem("Erro ao alterar a conta bancária", app::tmErro);
            return;
        }
        app::Mensagem("Alterado com sucesso !", app::tmAviso);
    }
    // Reached after a successful insertion or update alike; the failure paths have already
    // returned. The callback is optional.
    if (AposGravar) AposGravar(conta);
}

int AbreContaBancaria(QWidget* owner, const std::string& idCliFor,
                      const std::function<void(TfrmContaBancaria&)>& prepara, platform::Conexao* conexao) {
    // Declared before the try block, so the window is released on each way out: failed
    // preparation, normal closing or an exception during the modal run.
    struct Libera {
        ~Libera() {
            delete frmContaBancaria;
            frmContaBancaria = nullptr;
        }
    } libera;
    try {
        // A window already registered is reused with the connection it has; owner and conexao
        // matter only when one is created here.
        if (!frmContaBancaria) frmContaBancaria = new TfrmContaBancaria(owner, conexao);
        frmContaBancaria->setWindowTitle(QStringLiteral("Cadastro de Contas Bancárias"));
        if (prepara) prepara(*frmContaBancaria);
        // Set after the preparation, so this owner prevails over one the callback may have
        // assigned. A callback that loads an account with CarregaConta thus ends up altering it
        // under idCliFor.
        frmContaBancaria->IdCliFor = idCliFor;
    } catch (const std::exception&) {
        // A standard exception while creating or preparing the window is reported like a cancelled
        // dialog, with no message from here.
        return QDialog::Rejected;
    }
    return platform::ui::ExecModal(*frmContaBancaria);
}

}  // namespace zorv::accounts
