/*
 * Shows and edits the carrier data kept in a client's Cli_For row. DadosTransportador drives it:
 * it reads the row into a DadosTransporte, fills the dialog with Preenche, runs it modally, takes
 * the edited values back with Dados and updates the same row. The dialog itself does not touch the
 * database; its buttons merely accept or reject. The user's rights are asked twice, on showing the
 * button panel and again before storing.
 */
#include "registries/frmnotafiscaltransportador.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "app/direitos.h"
#include "app/funcoesbd.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/db/conexao.h"
#include "platform/ui/conversao.h"
#include "platform/ui/dialogs.h"
#include "registries/frmconsultaibge.h"

namespace zorv::registries {

namespace {
// A max of 0 sets no limit, which suits the masked fields, whose length comes from the mask. A
// limit also cuts text set by code, not just typed text.
QLineEdit* edit(QWidget* parent, const char* nome, int max = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    if (max > 0) e->setMaxLength(max);
    return e;
}

// A mask edit's text, empty when nothing but its literals was typed.
std::string textoMascara(const QLineEdit* e) {
    // With a mask, text() drops the blanks but keeps the separators, so an untouched C.N.P.J.
    // reads "../-" and an untouched plate "-". Neither holds a letter or digit, so both give an
    // empty text. A partly typed value is returned with its separators: "12" gives "12../-".
    const QString t = e->text();
    for (QChar ch : t)
        if (ch.isLetterOrNumber()) return t.toStdString();
    return {};
}

std::string texto(const QLineEdit* e) { return e->text().toStdString(); }
using platform::ui::q;
}  // namespace

TfrmNotaFiscalTransportador::TfrmNotaFiscalTransportador(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmNotaFiscalTransportador"));
    setWindowTitle(QStringLiteral("Transportador"));
    // These flags replace the whole set, so the dialog gets a fixed size and a close button. The
    // close button matters when showEvent hides the panel with both buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* paginas = new QTabWidget(this);
    auto* pagina = new QWidget(paginas);
    paginas->addTab(pagina, QStringLiteral("Transportador"));
    auto* form = new QFormLayout(pagina);
    edtTransportador = edit(pagina, "edtTransportador", 60);
    edtEndereco = edit(pagina, "edtEndereco", 20);
    edtMunicipio = edit(pagina, "edtMunicipio", 20);
    cbUf = new QComboBox(pagina);
    cbUf->setObjectName(QStringLiteral("cbUf"));
    // Editable, so that a stored state missing from SiglasUF can still be shown and kept.
    cbUf->setEditable(true);
    for (const auto& uf : SiglasUF()) cbUf->addItem(q(uf));
    // Adding the first item to an empty combo selects it; -1 undoes that, so no state appears
    // chosen by itself.
    cbUf->setCurrentIndex(-1);
    edtCnpj = edit(pagina, "edtCnpj");
    edtCnpj->setInputMask(QStringLiteral("##.###.###/####-##;_"));
    edtIE = edit(pagina, "edtIE", 20);
    edtPlaca = edit(pagina, "edtPlaca");
    edtPlaca->setInputMask(QStringLiteral("AAA-9999;_"));
    form->addRow(QStringLiteral("Transportador"), edtTransportador);
    form->addRow(QStringLiteral("Endereço"), edtEndereco);
    form->addRow(QStringLiteral("Município"), edtMunicipio);
    form->addRow(QStringLiteral("UF"), cbUf);
    form->addRow(QStringLiteral("C.N.P.J."), edtCnpj);
    form->addRow(QStringLiteral("Inscrição Estadual"), edtIE);
    auto* veiculo = new QGroupBox(QStringLiteral("Veículo"), pagina);
    auto* vl = new QFormLayout(veiculo);
    vl->addRow(QStringLiteral("Placa"), edtPlaca);
    form->addRow(veiculo);
    auto* rgFrete = new QGroupBox(QStringLiteral("Frete por conta"), pagina);
    rgFrete->setObjectName(QStringLiteral("rgFrete"));
    auto* fl = new QVBoxLayout(rgFrete);
    rbEmitente = new QRadioButton(QStringLiteral("1 - Emitente"), rgFrete);
    rbEmitente->setObjectName(QStringLiteral("rbEmitente"));
    rbDestinatario = new QRadioButton(QStringLiteral("2 - Destinatário"), rgFrete);
    rbDestinatario->setObjectName(QStringLiteral("rbDestinatario"));
    // Radio buttons with the same parent exclude one another, so checking one is enough to clear
    // the other. This start matches the default frete of 0.
    rbEmitente->setChecked(true);
    fl->addWidget(rbEmitente);
    fl->addWidget(rbDestinatario);
    form->addRow(rgFrete);
    layout->addWidget(paginas);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* botoes = new QHBoxLayout(Panel1);
    btnGrava = new QPushButton(QStringLiteral("&Gravar"), Panel1);
    btnGrava->setObjectName(QStringLiteral("btnGrava"));
    btnCancela = new QPushButton(QStringLiteral("&Cancelar"), Panel1);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    // Keeps Enter from triggering the cancel button when it has the focus; btnGrava keeps the
    // dialog's automatic default.
    btnCancela->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(btnGrava);
    botoes->addWidget(btnCancela);
    layout->addWidget(Panel1);
    connect(btnGrava, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNotaFiscalTransportador::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Asked at every show, so the panel follows the rights in force at that moment. Without the
    // panel the dialog serves for viewing and is closed by Esc or the window's close button.
    Panel1->setVisible(app::UsuarioComDireitos());
}

// Inverse of Dados, with one narrowing: a frete other than 1 selects rbEmitente, so a stored 5
// would come back as 0.
void TfrmNotaFiscalTransportador::Preenche(const DadosTransporte& d) {
    edtTransportador->setText(q(d.transportador));
    edtEndereco->setText(q(d.endereco));
    edtMunicipio->setText(q(d.municipio));
    // The stored state is trimmed first, so "SP " finds an "SP" item. The match is exact and
    // case-sensitive; when it fails the index is -1 and the next line shows the stored text as
    // typed text.
    cbUf->setCurrentIndex(cbUf->findText(q(d.uf).trimmed()));
    if (cbUf->currentIndex() < 0) cbUf->setEditText(q(d.uf));
    edtCnpj->setText(q(d.cnpj));
    edtIE->setText(q(d.ie));
    edtPlaca->setText(q(d.placa));
    (d.frete == 1 ? rbDestinatario : rbEmitente)->setChecked(true);
}

DadosTransporte TfrmNotaFiscalTransportador::Dados() const {
    DadosTransporte d;
    d.transportador = texto(edtTransportador);
    d.endereco = texto(edtEndereco);
    d.municipio = texto(edtMunicipio);
    d.uf = cbUf->currentText().trimmed().toStdString();
    d.cnpj = textoMascara(edtCnpj);
    d.ie = texto(edtIE);
    d.placa = textoMascara(edtPlaca);
    d.frete = rbDestinatario->isChecked() ? 1 : 0;
    return d;
}

bool DadosTransportador(QWidget* owner, const std::string& idClifor, platform::Conexao* conexao) {
    // A connection given by the caller wins; otherwise the application's MySQL connection is used.
    platform::Conexao& c = conexao ? *conexao : app::ConexaoMySQL();
    auto janela = std::make_unique<TfrmNotaFiscalTransportador>(owner);
    frmNotaFiscalTransportador = janela.get();
    // Locals are destroyed in reverse order, so this guard empties the global before janela
    // deletes the dialog. It works on every return and also when the query or the dialog throws,
    // so the global is not left pointing at a deleted window.
    struct Esvazia {
        ~Esvazia() { frmNotaFiscalTransportador = nullptr; }
    } esvazia;

    // The values are read below by position, 0 to 7, so a column added or moved here must be moved
    // there too.
    QSqlQuery qry = c.Consultar(
        QStringLiteral("Select nm_transportador, id_frete, no_placa,        ds_uftransportador, "
                       "no_cnpjtransportador,        ds_enderecotransportador, ds_municipiotransportador,        "
                       "no_ietransportador from Cli_For WHERE id_clifor = ?"),
        {q(idClifor)});
    // When no row is found, d keeps its defaults and the dialog opens with empty texts and frete
    // 0. NULL columns lead to the same values, since a null QVariant converts to an empty string
    // or 0.
    DadosTransporte d;
    if (qry.next()) {
        d.transportador = qry.value(0).toString().toStdString();
        d.frete = qry.value(1).toInt();
        d.placa = qry.value(2).toString().toStdString();
        d.uf = qry.value(3).toString().toStdString();
        d.cnpj = qry.value(4).toString().toStdString();
        d.endereco = qry.value(5).toString().toStdString();
        d.municipio = qry.value(6).toString().toStdString();
        d.ie = qry.value(7).toString().toStdString();
    }
    janela->Preenche(d);
    if (platform::ui::ExecModal(*janela) != QDialog::Accepted) return false;
    // Only the categories that see the button panel may store.
    if (!app::UsuarioComDireitos()) return false;

    // accept() only closes the dialog; the object lives until this function ends, so its fields
    // can still be read.
    DadosTransporte n = janela->Dados();
    // Columns and values are paired by position, so the two lists must keep the same order and
    // length.
    bool ok =
        app::AlteraRegistro(c, "Cli_for",
                            {"nm_transportador", "id_frete", "no_placa", "ds_uftransportador", "no_cnpjtransportador",
                             "ds_enderecotransportador", "ds_municipiotransportador", "no_ietransportador"},
                            {n.transportador, n.frete, n.placa, n.uf, n.cnpj, n.endereco, n.municipio, n.ie},
                            app::SqlCond("id_clifor = ?", {idClifor}), "");
    // The dialog is already closed here, so after a failure the edited values are gone and the
    // caller gets false.
    if (!ok) {
        app::Mensagem("Não foi possível alterar informações do transportador", app::tmErro);
        return false;
    }
    app::Mensagem("Gravado com sucesso !", app::tmAviso);
    return true;
}

}  // namespace zorv::registries
