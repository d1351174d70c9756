#include "pos/frmconsumidor.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/ui/dialogs.h"
#include "registries/cadastroapoio.h"
#include "registries/frmconsultaibge.h"

namespace zorv::pos {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

const QString kMascaraCPF = QStringLiteral("999.999.999-99;_");
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;_");

// The masked text, or empty when no digit was typed.
std::string textoMascarado(const QLineEdit* e) {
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

    auto* g = new QGridLayout(this);
    int linha = 0;
    auto rotulo = [&](const QString& t, int col = 0) {
        auto* l = new QLabel(t, this);
        g->addWidget(l, linha, col);
        return l;
    };
    auto edit = [&](const char* nome, int max) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        if (max > 0) e->setMaxLength(max);
        return e;
    };

    cbPessoa = new QComboBox(this);
    cbPessoa->setObjectName(QStringLiteral("cbPessoa"));
    cbPessoa->addItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    rotulo(QStringLiteral("Pessoa"));
    g->addWidget(cbPessoa, linha, 1);
    btnPesq = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesq->setObjectName(QStringLiteral("btnPesq"));
    g->addWidget(btnPesq, linha++, 2);

    Label3 = rotulo(QStringLiteral("C.P.F."));
    Label3->setObjectName(QStringLiteral("Label3"));
    edtCpfCgc = edit("edtCpfCgc", 0);
    edtCpfCgc->setInputMask(kMascaraCPF);
    g->addWidget(edtCpfCgc, linha++, 1, 1, 2);

    struct Campo {
        QLineEdit** e;
        const char* nome;
        const char* rotulo;
        int max;
    };
    const Campo campos[] = {
        {&edtNome, "edtNome", "Nome", 50},        {&edtEndereco, "edtEndereco", "Endereço", 40},
        {&edtNumero, "edtNumero", "Número", 40},  {&edtComplemento, "edtComplemento", "Complemento", 40},
        {&edtBairro, "edtBairro", "Bairro", 40},  {&edtCep, "edtCep", "CEP", 0},
        {&edtCidade, "edtCidade", "Cidade *", 40}};
    for (const Campo& c : campos) {
        rotulo(QString::fromUtf8(c.rotulo));
        *c.e = edit(c.nome, c.max);
        g->addWidget(*c.e, linha++, 1, 1, 2);
    }
    edtCep->setInputMask(QStringLiteral("99.999-999;_"));

    rotulo(QStringLiteral("UF"));
    edtUF = new QComboBox(this);
    edtUF->setObjectName(QStringLiteral("edtUF"));
    edtUF->setEditable(true);
    edtUF->setInsertPolicy(QComboBox::NoInsert);
    edtUF->addItem(QString());
    for (const auto& uf : registries::SiglasUF()) edtUF->addItem(q(uf));
    edtUF->setCurrentIndex(0);
    edtUF->lineEdit()->setMaxLength(2);
    connect(edtUF->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            int pos = edtUF->lineEdit()->cursorPosition();
            edtUF->lineEdit()->setText(t.toUpper());
            edtUF->lineEdit()->setCursorPosition(pos);
        }
    });
    g->addWidget(edtUF, linha++, 1);

    rotulo(QStringLiteral("Código do município (informe se for necessário endereço)"));
    edtIBGE = edit("edtIBGE", 0);
    app::InstalaFiltroNumero(edtIBGE);
    edtIBGE->installEventFilter(this);
    g->addWidget(edtIBGE, linha, 1);
    btnPesqIBGE = new QPushButton(QStringLiteral("..."), this);
    btnPesqIBGE->setObjectName(QStringLiteral("btnPesqIBGE"));
    g->addWidget(btnPesqIBGE, linha++, 2);
    lblIBGE = new QLabel(this);
    lblIBGE->setObjectName(QStringLiteral("lblIBGE"));
    g->addWidget(lblIBGE, linha++, 1, 1, 2);

    auto* botoes = new QHBoxLayout();
    BitBtn1 = new QPushButton(QStringLiteral("&Gravar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    g->addLayout(botoes, linha, 0, 1, 3);

    // Handlers show their errors and keep the window open.
    auto protege = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const platform::EAbort&) {
        } catch (const std::exception& e) {
            app::Mensagem(e.what(), app::tmErro);
        }
    };
    connect(cbPessoa, &QComboBox::activated, this, [this, protege](int) { protege([this] { cbPessoaSelect(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this, protege] { protege([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPesq, &QPushButton::clicked, this, [this, protege] { protege([this] { btnPesqClick(); }); });
    connect(btnPesqIBGE, &QPushButton::clicked, this, [this, protege] { protege([this] { btnPesqIBGEClick(); }); });
    connect(edtIBGE, &QLineEdit::textChanged, this, [this, protege] { protege([this] { edtIBGEChange(); }); });
}

TfrmVendaCliente::~TfrmVendaCliente() {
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
    if (auto falha = ValidaConsumidor(c, s(lblIBGE->text()))) {
        app::Mensagem(falha->mensagem, falha->tipo);
        app::DefineFoco(falha->campo == CampoConsumidor::Documento ? edtCpfCgc : edtIBGE);
        return;
    }
    edtNumero->setText(q(NumeroPredial(s(edtNumero->text()))));
    accept();
}

void TfrmVendaCliente::btnPesqClick() {
    std::string codigo, nome;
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
    if (!frmVendaCliente) propria = std::make_unique<TfrmVendaCliente>(owner);
    if (platform::ui::ExecModal(*frmVendaCliente) != QDialog::Accepted) return std::nullopt;
    return GravaConsumidorNFCe(app::ConexaoMySQL(), idVenda, frmVendaCliente->Consumidor());
}

}  // namespace zorv::pos
