/*
 * Lets the user identify the consumer of a sale and hands the result over to be stored. The
 * constructor builds the fields and routes the button, person kind and municipality code signals
 * through one error handler. Field contents travel as a ConsumidorNFCe: MostraConsumidor puts one
 * on screen, Consumidor reads one back, and both the saving check and IdentificaConsumidorNFCe
 * work from that reading. The global frmVendaCliente points to the latest window built, and
 * IdentificaConsumidorNFCe reuses a window found there.
 */
#include "pos/frmconsumidor.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/ui/conversao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "registries/cadastroapoio.h"
#include "registries/frmconsultaibge.h"

namespace zorv::pos {

namespace {

using platform::ui::q;
using platform::ui::s;

// In a Qt mask each 9 takes one digit, and the character after the semicolon is shown where a
// digit is still missing.
const QString kMascaraCPF = QStringLiteral("999.999.999-99;_");
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;_");

// The masked text, or empty when no digit was typed.
std::string textoMascarado(const QLineEdit* e) {
    // With a mask set, text() drops the blanks but keeps the separators, so an untouched CPF field
    // gives "..-" and isEmpty() would not detect it. A filled one comes back with its punctuation,
    // as in "111.222.333-44".
    const QString t = e->text();
    for (QChar ch : t)
        if (ch.isDigit()) return s(t);
    return {};
}

}  // namespace

TfrmVendaCliente::TfrmVendaCliente(QWidget* owner, platform::Conexao* conexao) : QDialog(owner), conexao_(conexao) {
    setObjectName(QStringLiteral("frmVendaCliente"));
    setWindowTitle(QStringLiteral("Cliente"));
    frmVendaCliente = this;

    platform::ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(cbPessoa))->addItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    f.linha(QStringLiteral("Pessoa"), {cbPessoa, f.cria(ZORV_MEMBRO(btnPesq), QStringLiteral("Pesquisar"))});
    Label3 = f.linha(QStringLiteral("C.P.F."), f.cria(ZORV_MEMBRO(edtCpfCgc)));
    Label3->setObjectName(QStringLiteral("Label3"));
    edtCpfCgc->setInputMask(kMascaraCPF);

    struct Campo {
        // A reference to the member, because the array is built before the widgets exist and cria
        // fills the pointer later, inside the loop.
        QLineEdit*& e;
        const char* nome;
        const char* rotulo;
        int max;
    };
    const Campo campos[] = {{ZORV_MEMBRO(edtNome), "Nome", 50},      {ZORV_MEMBRO(edtEndereco), "Endereço", 40},
                            {ZORV_MEMBRO(edtNumero), "Número", 40},  {ZORV_MEMBRO(edtComplemento), "Complemento", 40},
                            {ZORV_MEMBRO(edtBairro), "Bairro", 40},  {ZORV_MEMBRO(edtCep), "CEP", 0},
                            {ZORV_MEMBRO(edtCidade), "Cidade *", 40}};
    for (const Campo& c : campos) {
        f.linha(QString::fromUtf8(c.rotulo), f.cria(c.e, c.nome));
        // Zero means no explicit limit: the length of edtCep comes from the mask set after the
        // loop.
        if (c.max > 0) c.e->setMaxLength(c.max);
    }
    edtCep->setInputMask(QStringLiteral("99.999-999;_"));

    f.linha(QStringLiteral("UF"), f.cria(ZORV_MEMBRO(edtUF)));
    edtUF->setEditable(true);
    edtUF->setInsertPolicy(QComboBox::NoInsert);
    // The blank first entry lets the state stay unset.
    edtUF->addItem(QString());
    for (const auto& uf : registries::SiglasUF()) edtUF->addItem(q(uf));
    edtUF->setCurrentIndex(0);
    edtUF->lineEdit()->setMaxLength(2);
    // textEdited fires for typing only, so the setText below does not call this again. setText
    // also moves the cursor to the end, hence the saved position.
    connect(edtUF->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            int pos = edtUF->lineEdit()->cursorPosition();
            edtUF->lineEdit()->setText(t.toUpper());
            edtUF->lineEdit()->setCursorPosition(pos);
        }
    });

    f.linha(QStringLiteral("Código do município (informe se for necessário endereço)"),
            {f.cria(ZORV_MEMBRO(edtIBGE)), f.cria(ZORV_MEMBRO(btnPesqIBGE), QStringLiteral("..."))});
    app::InstalaFiltroNumero(edtIBGE);
    // Qt runs the filter installed last first, so F3 is seen here ahead of filters installed
    // earlier.
    edtIBGE->installEventFilter(this);
    f.linha(f.cria(ZORV_MEMBRO(lblIBGE)));
    f.okCancelar(ZORV_MEMBRO(BitBtn1), ZORV_MEMBRO(BitBtn2), QStringLiteral("&Gravar"), QStringLiteral("&Cancelar"));
    f.concluir();

    // Handlers show their errors and keep the window open.
    auto protege = [](const std::function<void()>& f) {
        // EAbort ends the handler silently and must be caught before the general case, which shows
        // the message.
        try {
            f();
        } catch (const platform::EAbort&) {
        } catch (const std::exception& e) {
            app::Mensagem(e.what(), app::tmErro);
        }
    };
    // activated fires only on a user's choice, not on setCurrentIndex. Each connection keeps its
    // own copy of protege, which is local to the constructor.
    connect(cbPessoa, &QComboBox::activated, this, [this, protege](int) { protege([this] { cbPessoaSelect(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this, protege] { protege([this] { BitBtn1Click(); }); });
    connect(btnPesq, &QPushButton::clicked, this, [this, protege] { protege([this] { btnPesqClick(); }); });
    connect(btnPesqIBGE, &QPushButton::clicked, this, [this, protege] { protege([this] { btnPesqIBGEClick(); }); });
    // textChanged also fires on setText, so codes filled in by a lookup refresh the municipality
    // name too.
    connect(edtIBGE, &QLineEdit::textChanged, this, [this, protege] { protege([this] { edtIBGEChange(); }); });
}

TfrmVendaCliente::~TfrmVendaCliente() {
    // A newer window may have taken over the global pointer, and then it must be left alone.
    if (frmVendaCliente == this) frmVendaCliente = nullptr;
}

platform::Conexao& TfrmVendaCliente::conexao() const { return conexao_ ? *conexao_ : app::ConexaoMySQL(); }

bool TfrmVendaCliente::eventFilter(QObject* obj, QEvent* e) {
    if (obj == edtIBGE && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        btnPesqIBGE->click();
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

void TfrmVendaCliente::cbPessoaSelect() {
    edtCpfCgc->clear();
    if (cbPessoa->currentIndex() == 0) {
        Label3->setText(QStringLiteral("C.P.F."));
        edtCpfCgc->setInputMask(kMascaraCPF);
    } else {
        Label3->setText(QStringLiteral("C.N.P.J"));
        edtCpfCgc->setInputMask(kMascaraCNPJ);
    }
}

void TfrmVendaCliente::BitBtn1Click() {
    const ConsumidorNFCe c = Consumidor();
    // The check receives the municipality name from the label, so it relies on edtIBGEChange
    // keeping that label in step with the code.
    if (auto falha = ValidaConsumidor(c, s(lblIBGE->text()))) {
        app::Mensagem(falha->mensagem, falha->tipo);
        app::DefineFoco(falha->campo == CampoConsumidor::Documento ? edtCpfCgc : edtIBGE);
        return;
    }
    // Rewritten before accept() because the caller reads the fields again after the window closes.
    edtNumero->setText(q(NumeroPredial(s(edtNumero->text()))));
    accept();
}

void TfrmVendaCliente::btnPesqClick() {
    std::string codigo, nome;
    // Leaving the lookup without a choice keeps the fields as they were.
    if (!registries::TfrmCadastroApoio::PesquisarCliente(codigo, nome)) return;
    if (auto cliente = LeClienteConsumidor(conexao(), codigo)) MostraConsumidor(*cliente);
    app::DefineFoco(edtCpfCgc);
}

void TfrmVendaCliente::btnPesqIBGEClick() {
    if (auto cidade = registries::ConsultaIBGE(this, &conexao())) {
        edtIBGE->setText(q(cidade->id));
        edtCidade->setText(q(cidade->municipio));
        edtUF->setEditText(q(cidade->uf));
        app::DefineFoco(edtIBGE);
    }
}

void TfrmVendaCliente::edtIBGEChange() {
    // Cleared first, so that a failing query does not leave the previous code's name on display.
    lblIBGE->clear();
    if (!edtIBGE->text().isEmpty()) lblIBGE->setText(q(NomeMunicipioIBGE(conexao(), s(edtIBGE->text()))));
}

ConsumidorNFCe TfrmVendaCliente::Consumidor() const {
    ConsumidorNFCe c;
    c.juridica = cbPessoa->currentIndex() == 1;
    c.cgc_cpf = textoMascarado(edtCpfCgc);
    c.nm_cliente = s(edtNome->text());
    c.ds_rua = s(edtEndereco->text());
    c.no_predial = s(edtNumero->text());
    c.ds_complemento = s(edtComplemento->text());
    c.no_cep = textoMascarado(edtCep);
    c.ds_bairro = s(edtBairro->text());
    c.ds_cidade = s(edtCidade->text());
    c.ds_uf = s(edtUF->currentText());
    c.id_cidade = s(edtIBGE->text());
    return c;
}

void TfrmVendaCliente::MostraConsumidor(const ConsumidorNFCe& c) {
    cbPessoa->setCurrentIndex(c.juridica ? 1 : 0);
    // Called by hand because setCurrentIndex does not emit activated. It must come before the
    // document is filled: it empties that field, and a 14-digit CNPJ would not fit the 11
    // positions of the CPF mask.
    cbPessoaSelect();
    edtNome->setText(q(c.nm_cliente));
    edtCpfCgc->setText(q(c.cgc_cpf));
    edtEndereco->setText(q(c.ds_rua));
    edtNumero->setText(q(c.no_predial));
    edtComplemento->setText(q(c.ds_complemento));
    edtBairro->setText(q(c.ds_bairro));
    edtCep->setText(q(c.no_cep));
    edtCidade->setText(q(c.ds_cidade));
    edtUF->setEditText(q(c.ds_uf));
    edtIBGE->setText(q(c.id_cidade));
}

std::optional<bool> IdentificaConsumidorNFCe(QWidget* owner, const std::string& idVenda) {
    std::unique_ptr<TfrmVendaCliente> propria;
    // The constructor sets frmVendaCliente, so it is valid below in either case. Only a window
    // created here is destroyed on return, after its fields were read; an existing one stays with
    // its owner.
    if (!frmVendaCliente) propria = std::make_unique<TfrmVendaCliente>(owner);
    if (platform::ui::ExecModal(*frmVendaCliente) != QDialog::Accepted) return std::nullopt;
    return GravaConsumidorNFCe(app::ConexaoMySQL(), idVenda, frmVendaCliente->Consumidor());
}

}  // namespace zorv::pos
