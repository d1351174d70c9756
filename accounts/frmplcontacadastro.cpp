/*
 * Enters a new node of the chart of accounts or alters an existing one. The caller runs
 * AbreInclusao or AbreAlteracao before showing the window, and FormShow then proposes the next
 * code or loads the node's share rows. Whether edtCodigo is enabled is the mode itself, and
 * validation, saving and the focus check all go by it. The typed code reaches IdPlano only through
 * edtCodigoExit, which therefore has to succeed before an insertion.
 */
#include "accounts/frmplcontacadastro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/erropadrao.h"
#include "app/existencia.h"
#include "app/frmcadastrochave.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/planocontas.h"
#include "platform/texto.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace zorv::accounts {

namespace {

// The text as a whole number, when it is one.
std::optional<long long> inteiro(const QString& texto) {
    // Surrounding spaces are accepted; an empty text, "12a", "3.5" or a number too large for long
    // long gives no value.
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto, bool negrito) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(true);
    if (negrito) {
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
    }
    return c;
}

}  // namespace

TfrmPlContaCadastro::TfrmPlContaCadastro(QWidget* owner, platform::Conexao* conexao)
    : QDialog(owner), conexao_(conexao) {
    setObjectName(QStringLiteral("frmPlContaCadastro"));
    setWindowTitle(QStringLiteral("Nível do Plano de Contas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    namespace ui = platform::ui;
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(edtCodigo))->setMaxLength(50);
    f.linha(QStringLiteral("Código"), edtCodigo);
    f.cria(ZORV_MEMBRO(edtNome))->setMaxLength(50);
    f.linha(QStringLiteral("Descrição"), edtNome);
    f.cria(ZORV_MEMBRO(pnParam));
    {
        ui::Formulario p = f.parte(pnParam);
        p.semMargens();
        cbRelatorio = caixa(pnParam, "cbRelatorio", QStringLiteral("Exibir Relatório de Plano de Contas"), true);
        cbEstrutura = caixa(pnParam, "cbEstrutura", QStringLiteral("Consta na Estrutura"), true);
        cbOculta = caixa(pnParam, "cbOculta", QStringLiteral("Oculta no Materiais"), false);
        p.linha(cbRelatorio);
        p.linha(cbEstrutura);
        p.linha(cbOculta);
        ui::Formulario g = p.grupo(rgClasse, "rgClasse", QStringLiteral("Classificação"));
        // The button ids 0 to 3 are the positions in `itens`. ItemClasse and ClasseDoItem
        // translate between them and the stored class, so reordering the texts would change what
        // is saved.
        rgClasseItens = new QButtonGroup(rgClasse);
        const char* itens[] = {"RECEITA", "DESPESA FIXA", "DESPESA VARIÁVEL", "NÃO CLASSIFICADO"};
        for (int i = 0; i < 4; ++i) {
            auto* r = new QRadioButton(QString::fromUtf8(itens[i]), rgClasse);
            rgClasseItens->addButton(r, i);
            g.linha(r);
        }
        rgClasseItens->button(3)->setChecked(true);
    }
    f.linha(pnParam);
    f.estica();
    // Clicking "Gravar" runs the code check itself; "Novo" and "Cancelar" take no focus, so
    // leaving the code edit for them checks nothing.
    app::BotoesCadastro(f, btnGrava, BtnNovo, btnCancela);
    btnGrava->setFocusPolicy(Qt::TabFocus);
    resize(445, 149);

    edtCodigo->installEventFilter(this);
    // Connected only now because HabilitaGravar uses btnGrava, which BotoesCadastro has just
    // created; a text set earlier would reach an unset pointer.
    connect(edtCodigo, &QLineEdit::textChanged, this, [this] { HabilitaGravar(); });
    connect(edtNome, &QLineEdit::textChanged, this, [this] { HabilitaGravar(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BtnNovoClick(); }); });
    connect(btnGrava, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { btnGravaClick(); }); });
}

// Without a connection from the caller, the application's main one is used.
platform::Conexao& TfrmPlContaCadastro::conexao() { return conexao_ ? *conexao_ : app::ConexaoMySQL(); }

// A result outside 1 to 6 counts as 1, so nivel() - 1 is a valid index into the six codes of
// IdPlano.
int TfrmPlContaCadastro::nivel() const {
    const int n = DigitosPlano(Nivel);
    return n >= 1 && n <= 6 ? n : 1;
}

// There is no separate flag: disabling edtCodigo for another reason would turn the next save into
// an update.
bool TfrmPlContaCadastro::insercao() const { return edtCodigo->isEnabled(); }

// `codigos` carries the codes of the row selected in the browser; the entry at this node's own
// level is replaced later by edtCodigoExit. The code edit is left alone here, since BtnNovoClick
// fills it when the window shows.
void TfrmPlContaCadastro::AbreInclusao(int nivelNo, const CodigosPlano& codigos, int digitos, bool conta) {
    Nivel = std::to_string(nivelNo);
    IdPlano = codigos;
    Digitos = digitos;
    IdContacx.clear();
    edtCodigo->setEnabled(true);
    pnParam->setVisible(conta);
}

void TfrmPlContaCadastro::AbreAlteracao(const NoPlano& no, const std::string& mascara, int digitos, bool conta) {
    Nivel = std::to_string(no.nivel);
    IdPlano = no.codigos;
    Digitos = digitos;
    IdContacx = no.contacx;
    edtCodigo->setText(QString::fromStdString(mascara));
    // Disabled before the name is set, so that the check fired by the name follows the alteration
    // rule; the mask in the code edit need not be a whole number, which the insertion rule
    // demands.
    edtCodigo->setEnabled(false);
    edtNome->setText(QString::fromStdString(platform::trimControles(no.descricao)));
    cbRelatorio->setChecked(no.relatorio);
    cbEstrutura->setChecked(no.estrutura);
    cbOculta->setChecked(no.oculta);
    rgClasseItens->button(ItemClasse(no.classe))->setChecked(true);
    pnParam->setVisible(conta);
}

void TfrmPlContaCadastro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    app::ProtegeEvento([this] { FormShow(); });
}

void TfrmPlContaCadastro::FormShow() {
    // Hidden, but still saved: an alteration writes back the values loaded from the node, and an
    // insertion writes those set by BtnNovoClick. adjustSize comes afterwards so that the window
    // shrinks to what is left.
    cbOculta->setVisible(false);
    rgClasse->setVisible(false);
    adjustSize();
    if (insercao())
        BtnNovoClick();
    else
        CarregaRateio();
}

// An insertion needs a name that isn't blank and a code above zero: "007" passes, "0" and "-3"
// don't. In an alteration the code is fixed, so it only has to be present.
void TfrmPlContaCadastro::HabilitaGravar() {
    const bool nome = !edtNome->text().trimmed().isEmpty();
    if (insercao()) {
        const auto n = inteiro(edtCodigo->text());
        btnGrava->setEnabled(nome && n && *n > 0);
    } else {
        btnGrava->setEnabled(nome && !edtCodigo->text().isEmpty());
    }
}

// The result is kept because BtnNovoClick and done check the total of the shares only when it is
// above zero.
void TfrmPlContaCadastro::CarregaRateio() { qryVinculo = LinhasRateio(conexao(), nivel(), IdPlano, IdContacx); }

bool TfrmPlContaCadastro::ValidaRateio() {
    if (RateioFechado(conexao(), nivel(), IdPlano)) return true;
    app::Mensagem("A soma do percentual de rateio diferente de 100 %", app::tmAtencao);
    return false;
}

void TfrmPlContaCadastro::BtnNovoClick() {
    // This looks at the node still in the window, so it must run before IdContacx is cleared. If
    // its shares don't close, the window stays on that node.
    CarregaRateio();
    if (qryVinculo > 0 && !ValidaRateio()) return;
    const long long codigo = ProximoCodigoNo(conexao(), nivel(), IdPlano);
    IdContacx.clear();
    // Enabling the edit turns an alteration into an insertion, and it comes before the text so
    // that the check fired by the text uses the insertion rule.
    edtCodigo->setEnabled(true);
    edtCodigo->setText(QString::fromStdString(CodigoPlano(std::to_string(codigo), Digitos)));
    edtNome->clear();
    cbRelatorio->setChecked(true);
    cbEstrutura->setChecked(true);
    cbOculta->setChecked(true);
    rgClasseItens->button(3)->setChecked(true);
    app::DefineFoco(edtNome);
}

bool TfrmPlContaCadastro::eventFilter(QObject* o, QEvent* e) {
    if (o == edtCodigo && e->type() == QEvent::FocusOut && edtCodigo->isEnabled()) {
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        // Losing focus to another window, such as a message box, or to a popup menu isn't leaving
        // the edit. Without this test, the message shown by edtCodigoExit could start the check
        // again.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            app::ProtegeEvento([this] { edtCodigoExit(); });
    }
    return QDialog::eventFilter(o, e);
}

bool TfrmPlContaCadastro::edtCodigoExit() {
    const auto n = inteiro(edtCodigo->text());
    if (!n || *n == 0) {
        app::Mensagem("Para prosseguir digite o código !", app::tmAtencao);
        app::DefineFoco(edtCodigo);
        return false;
    }
    const std::string codigo = CodigoPlano(platform::trimControles(edtCodigo->text().toStdString()), Digitos);
    edtCodigo->setText(QString::fromStdString(codigo));
    // The existence check searches by the whole of IdPlano, so the new code has to be stored
    // first; a node of level 2 goes into entry 1. A refused code stays there until the next check
    // overwrites it.
    IdPlano[static_cast<std::size_t>(nivel() - 1)] = codigo;
    if (app::ExisteContaPlano(conexao(), std::to_string(nivel()), IdPlano)) {
        app::Mensagem("Código já existe !", app::tmAtencao);
        app::DefineFoco(edtCodigo);
        return false;
    }
    return true;
}

NoPlano TfrmPlContaCadastro::noDaJanela() const {
    NoPlano no;
    no.nivel = nivel();
    // The codes come from IdPlano and not from edtCodigo, which holds the complete mask during an
    // alteration.
    no.codigos = IdPlano;
    no.descricao = edtNome->text().toStdString();
    no.contacx = IdContacx;
    no.relatorio = cbRelatorio->isChecked();
    no.estrutura = cbEstrutura->isChecked();
    no.oculta = cbOculta->isChecked();
    no.classe = ClasseDoItem(rgClasseItens->checkedId());
    return no;
}

bool TfrmPlContaCadastro::IncluiConta() {
    NoPlano no = noDaJanela();
    const bool ok = InsereNo(conexao(), no);
    // Taken back from the node after the insertion, so that the share check at the start of
    // BtnNovoClick looks at the node just saved.
    IdContacx = no.contacx;
    app::MostraMensagemPadrao(QString::fromUtf8(ok ? "Gravado com sucesso !" : "Erro ao gravar"));
    return ok;
}

bool TfrmPlContaCadastro::AlteraConta() {
    const bool ok = AlteraNo(conexao(), noDaJanela());
    app::MostraMensagemPadrao(QString::fromUtf8(ok ? "Gravado com sucesso !" : "Erro ao gravar"));
    return ok;
}

void TfrmPlContaCadastro::btnGravaClick() {
    if (!insercao()) {
        AlteraConta();
        return;
    }
    // Besides checking, this puts the typed code into IdPlano; without it the insertion would use
    // the code stored there before.
    if (!edtCodigoExit()) return;
    // Only a successful insertion asks for another. Answering no leaves the window open, still in
    // insertion mode.
    if (IncluiConta() && app::Confirma("Deseja gerar um novo lançamento?", app::tmPergunta, 1)) BtnNovoClick();
}

void TfrmPlContaCadastro::done(int r) {
    // A node whose stored shares do not add up is shown with a warning, but never holds the
    // user in the window (there is no way here to mend the shares).
    app::ProtegeEvento([this] {
        if (qryVinculo > 0) ValidaRateio();
    });
    QDialog::done(r);
}

}  // namespace zorv::accounts
