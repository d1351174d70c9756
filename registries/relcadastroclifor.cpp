/*
 * Asks for a filter in a dialog and previews a register of clients that match it.
 * RelatorioCadastral drives the sequence: it creates the dialog, sets TipoCadastro before showing
 * it, copies the choices with Filtro, frees the dialog and then builds the report from that copy.
 * The ids of the radio buttons are cast straight to the filter's enums, so captions and
 * enumerators must keep the same order. The SQL text and its parameters grow side by side and must
 * be extended in the same order.
 */
#include "registries/relcadastroclifor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>

#include "app/erropadrao.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "platform/db/conexao.h"
#include "platform/report/controles.h"
#include "platform/report/impressao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace zorv::registries {

namespace rp = platform::report;
namespace ui = platform::ui;

app::InstrucaoSQL MontaConsultaRelCadastral(const FiltroRelCadastral& f) {
    // The suffix switches table, key and description together, for example Classe and id_classe to
    // ClasseSub and id_classeSub. The description is renamed to ds_classe in both cases, so the
    // report reads one field name.
    const QString sub = f.subClassificacao ? QStringLiteral("Sub") : QString();
    app::InstrucaoSQL i;
    QString sql =
        QStringLiteral(
            "Select C.*, CC.ds_classe%1 as ds_classe, F.numero \rFrom Cli_For C \r  Left join Classe%1 CC on \r"
            "     C.id_classe%1 = CC.id_classe%1")
            .arg(sub);
    // A classification belongs to a company and store: matched in the client's own (unless shared).
    if (!f.compartilhado)
        sql += QStringLiteral(" and CC.id_empresa = C.id_empresa and CC.id_almoxarifado = C.id_almoxarifado");
    // Up to here the text is still inside the "on" clause of the class join, so the company and
    // store test has to be added before this line. As part of a left join it only leaves ds_classe
    // empty; in the where clause it would drop the client.
    sql += QStringLiteral(" \r  Left join Cli_ForFone F on \r     C.id_clifor = F.id_clifor \rWhere id_tipo in(1,2,4)");
    // With any other value of situacao neither test is added. A client whose sn_cancelado is NULL
    // satisfies neither comparison, so it is listed only in that case.
    if (f.situacao == SituacaoCliente::Ativo) sql += QStringLiteral(" and C.sn_cancelado <> 'S'");
    if (f.situacao == SituacaoCliente::Inativo) sql += QStringLiteral(" and C.sn_cancelado = 'S'");
    // No ticked class means no restriction, which also avoids an empty "in ()", an SQL error.
    if (!f.classes.empty()) {
        QStringList marcas;
        for (const std::string& c : f.classes) {
            marcas << QStringLiteral("?");
            i.params.emplace_back(QString::fromStdString(c));
        }
        // Two ticked classes give "C.id_classe in (?, ?)". Their values were added first, so this
        // condition must stay ahead of the range below.
        sql += QStringLiteral(" and C.id_classe%1 in (%2)").arg(sub, marcas.join(QStringLiteral(", ")));
    }
    // An empty start turns the whole range off, even when an end was typed.
    if (!f.inicial.empty()) {
        const QString coluna = f.por == FiltroRelCadastral::Por::Codigo ? QStringLiteral("C.id_clifor")
                               : f.por == FiltroRelCadastral::Por::Nome ? QStringLiteral("C.nm_cliente")
                                                                        : QStringLiteral("C.ds_cidade");
        i.params.emplace_back(QString::fromStdString(f.inicial));
        if (f.por == FiltroRelCadastral::Por::Codigo && f.final.empty()) {
            sql += QStringLiteral(" and %1 >= ?").arg(coluna);  // no upper bound given
        } else {
            sql += QStringLiteral(" and %1 between ? and ?").arg(coluna);
            // The added "Z" lets the end cover names that begin with it: from "A" to "C" the bound
            // is "CZ", so "CARLOS" is included, while a bare "C" would shut it out. With no end
            // typed, the bound is "Z" alone. Codes are used as typed.
            i.params.emplace_back(
                QString::fromStdString(f.por == FiltroRelCadastral::Por::Codigo ? f.final : f.final + "Z"));
        }
    }
    // The phone join returns a row for each number, so a client with three phones would be listed
    // three times. Grouping leaves one row, with one of the numbers.
    sql += QStringLiteral(" \rGroup by C.id_clifor ");
    switch (f.ordem) {
        case FiltroRelCadastral::Ordem::Codigo:
            sql += QStringLiteral(" Order by C.id_clifor ");
            break;
        case FiltroRelCadastral::Ordem::Nome:
            sql += QStringLiteral(" Order by C.nm_cliente ");
            break;
        case FiltroRelCadastral::Ordem::Classificacao:
            // Sorting goes by the class code, not by its description, and uses the same suffix as
            // the join.
            sql += QStringLiteral(" Order by C.id_classe") + sub;
            break;
        case FiltroRelCadastral::Ordem::Cidade:
            sql += QStringLiteral(" Order by C.ds_cidade");
            break;
    }
    i.sql = sql;
    return i;
}

namespace {

rp::Controle rotulo(const QString& nome, const QString& texto, double x, double y, double w,
                    rp::Alinhamento a = rp::Alinhamento::Esquerda) {
    return rp::Rotulo(nome, texto, QRectF(x, y, w, 16), a);
}

rp::Controle campo(const QString& nome, const QString& f, double x, double y, double w,
                   rp::Alinhamento a = rp::Alinhamento::Esquerda) {
    return rp::CampoDe(nome, f, QRectF(x, y, w, 16), a);
}

}  // namespace

std::unique_ptr<rp::Relatorio> MontaRelCadastroCliFor(platform::Conexao& c, const FiltroRelCadastral& f,
                                                      const QString& empresa, const QString& almoxarifado) {
    auto relatorio = std::make_unique<rp::Relatorio>();
    rp::Relatorio& r = *relatorio;
    r.titulo = QStringLiteral("Relatório Cadastral de Cliente/Fornecedor");
    r.pagina = rp::Pagina{297, 210, 10, 10, 10, 10};
    r.opcoes.nadaSeVazio = true;
    const app::InstrucaoSQL i = MontaConsultaRelCadastral(f);
    // The report owns its data source, and the query receives the parameters in the order in which
    // MontaConsultaRelCadastral added them.
    r.fonte = std::make_unique<rp::FonteSql>(c.db(), i.sql, i.params);

    rp::Banda cab;
    cab.nome = QStringLiteral("PageHeaderBand1");
    cab.tipo = rp::TipoBanda::CabecalhoPagina;
    cab.altura = 84;
    rp::Controle titulo =
        rotulo(QStringLiteral("lbltitulo"), QStringLiteral("Relatório de Clientes Cadastrados"), 139, 8, 500);
    titulo.fonte.negrito = true;
    cab.adiciona(titulo);
    cab.adiciona(rotulo(QStringLiteral("lblEmpresa"), QStringLiteral("Empresa: ") + empresa, 139, 30, 500));
    cab.adiciona(rotulo(QStringLiteral("lblAlmox"), QStringLiteral("Grupo: ") + almoxarifado, 139, 52, 500));
    rp::AdicionaDataHoraPagina(cab, 900, 8, 150, 22);
    r.adiciona(std::move(cab));

    // Texts are 16 high. The first line starts at 2 and ends at 18, which fits in 19; the second
    // starts at 21 and ends at 37, so it needs the 41. Titles and detail rows share this height.
    const double altura = f.linha2 ? 41 : 19;
    rp::Banda titulos;
    titulos.nome = QStringLiteral("Cabecalho");
    titulos.tipo = rp::TipoBanda::Filha;
    // The band is tied to the page header by name, so the two strings must change together.
    titulos.pai = QStringLiteral("PageHeaderBand1");
    titulos.altura = altura;
    titulos.adiciona(rotulo(QStringLiteral("QRLabel5"), QStringLiteral("Código"), 3, 2, 41, rp::Alinhamento::Direita));
    titulos.adiciona(rotulo(QStringLiteral("QRLabel6"), QStringLiteral("Nome"), 47, 2, 300));
    titulos.adiciona(rotulo(QStringLiteral("QRLabel7"), QStringLiteral("Endereço"), 371, 2, 300));
    titulos.adiciona(rotulo(QStringLiteral("QRLabel8"), QStringLiteral("Bairro"), 700, 2, 100));
    titulos.adiciona(rotulo(QStringLiteral("QRLabel9"), QStringLiteral("Cidade"), 808, 2, 110));
    titulos.adiciona(rotulo(QStringLiteral("QRLabel10"), QStringLiteral("UF"), 926, 2, 24));
    titulos.adiciona(rotulo(QStringLiteral("QRLabel11"), QStringLiteral("CEP"), 952, 2, 60));
    const QString classe = f.subClassificacao ? QStringLiteral("Sub-Classificação") : QStringLiteral("Classificação");
    for (rp::Controle ctl : {rotulo(QStringLiteral("lblCabCGC"), QStringLiteral("CGC/CPF"), 47, 21, 300),
                             rotulo(QStringLiteral("lblCabClassificacao"), classe, 371, 21, 300),
                             rotulo(QStringLiteral("lblCabFone"), QStringLiteral("Telefone"), 700, 21, 200)}) {
        // Without the second line these titles are still added, but hidden, and the lower band
        // height leaves no room for them.
        ctl.visivel = f.linha2;
        titulos.adiciona(ctl);
    }
    // Bold is set on whatever the band holds at this point, so it has to come after the last title
    // is added and before the band is moved into the report.
    for (rp::Controle& ctl : titulos.controles) ctl.fonte.negrito = true;
    r.adiciona(std::move(titulos));

    rp::Banda det;
    det.nome = QStringLiteral("Detalhe");
    det.tipo = rp::TipoBanda::Detalhe;
    det.altura = altura;
    det.fixa = true;
    // The x positions repeat those of the titles above; moving a column means changing both.
    det.adiciona(campo(QStringLiteral("QRDBText1"), QStringLiteral("id_clifor"), 3, 2, 41, rp::Alinhamento::Direita));
    det.adiciona(campo(QStringLiteral("QRDBText2"), QStringLiteral("nm_cliente"), 47, 2, 321));
    det.adiciona(campo(QStringLiteral("QRDBText3"), QStringLiteral("ds_rua"), 371, 2, 325));
    det.adiciona(campo(QStringLiteral("QRDBText4"), QStringLiteral("ds_bairro"), 700, 2, 103));
    det.adiciona(campo(QStringLiteral("QRDBText5"), QStringLiteral("ds_cidade"), 808, 2, 114));
    det.adiciona(campo(QStringLiteral("QRDBText6"), QStringLiteral("ds_uf"), 926, 2, 19));
    det.adiciona(campo(QStringLiteral("QRDBText7"), QStringLiteral("no_cep"), 952, 2, 60));
    rp::Controle cgc = campo(QStringLiteral("lblDetCGC"), QStringLiteral("cgc_cpf"), 47, 21, 300);
    // The class is a label instead of a bound field, because its text is cut to 20 characters for
    // each row just before printing.
    rp::Controle cls = rotulo(QStringLiteral("lblDetClassificacao"), QString(), 371, 21, 300);
    // The lambda keeps a reference to the report's data source. That source belongs to the same
    // report as the band, so the reference holds as long as r.fonte is not replaced.
    cls.antesImprimir = [&fonte = *r.fonte](rp::Controle& ctl) {
        ctl.texto = fonte.campo(QStringLiteral("ds_classe")).toString().left(20);
    };
    rp::Controle fone = campo(QStringLiteral("lblDetFone"), QStringLiteral("numero"), 700, 21, 200);
    for (rp::Controle* ctl : {&cgc, &cls, &fone}) {
        ctl->visivel = f.linha2;
        det.adiciona(*ctl);
    }
    r.adiciona(std::move(det));
    return relatorio;
}

TfrmFiltroRelCadastral::TfrmFiltroRelCadastral(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmFiltroRelCadastral"));
    setWindowTitle(QStringLiteral("Filtros de Relatórios  Cadastrais"));
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(pgControle));
    f.linha(pgControle, 1);
    {
        ui::Formulario p = f.pagina(pgControle, QStringLiteral("Cliente"), "tbCliFor");
        tbCliFor = p.area();
        // Makes a box of radio buttons whose ids count from 0 in the order of the captions, so
        // "Inativo" in rgSituacao gets id 1. Filtro and rgFiltroClienteClick rely on these
        // numbers, so a caption inserted in the middle shifts the meaning of those after it. The
        // first button starts ticked, and objects are named like "rgSituacao0".
        const auto grupoRadios = [&p](QButtonGroup*& grupo, const char* nome, const QString& titulo,
                                      std::initializer_list<const char*> itens) {
            QGroupBox* caixa = nullptr;
            ui::Formulario g = p.grupo(caixa, nome, titulo);
            grupo = new QButtonGroup(caixa);
            QWidget* linha = new QWidget(caixa);
            auto* l = new QHBoxLayout(linha);
            l->setContentsMargins(0, 0, 0, 0);
            int n = 0;
            for (const char* t : itens) {
                auto* b = new QRadioButton(QString::fromUtf8(t), linha);
                b->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(nome)).arg(n));
                grupo->addButton(b, n++);
                l->addWidget(b);
            }
            grupo->button(0)->setChecked(true);
            g.linha(linha);
        };
        grupoRadios(rgFiltroCliente, "rgFiltroCliente", QStringLiteral("Filtrar por"), {"Código", "Nome", "Cidade"});
        p.cria(ZORV_MEMBRO(edtFiltroI));
        p.cria(ZORV_MEMBRO(edtFiltroF));
        // The labels come back in the order of the pairs. They are kept because
        // rgFiltroClienteClick rewrites their text.
        const std::vector<QLabel*> rotulos =
            p.colunas({{QStringLiteral("Código Inicial"), edtFiltroI}, {QStringLiteral("Código Final"), edtFiltroF}});
        lblFiltroI = rotulos[0];
        lblFiltroF = rotulos[1];
        {
            ui::Formulario g = p.grupo("grpClasse", QString());
            g.cria(ZORV_MEMBRO(rbClasse), QStringLiteral("Classificação"));
            g.cria(ZORV_MEMBRO(rbClasseSub), QStringLiteral("Sub-Classificação"));
            g.linha({rbClasse, rbClasseSub});
            g.cria(ZORV_MEMBRO(clbClasse));
            g.linha(clbClasse, 1);
        }
        grupoRadios(rgSituacao, "rgSituacao", QStringLiteral("Situação"), {"Ativo", "Inativo", "Ambos"});
        grupoRadios(rgOrdemCliFor, "rgOrdemCliFor", QStringLiteral("Ordenar"),
                    {"Código", "Nome", "Classificação", "Cidade"});
        p.cria(ZORV_MEMBRO(cbExibeLinha2), QStringLiteral("Exibir CGC/CPF, Classificação e Telefone ?"));
        QFont negrito = cbExibeLinha2->font();
        negrito.setBold(true);
        cbExibeLinha2->setFont(negrito);
        cbExibeLinha2->setChecked(true);
        p.linha(cbExibeLinha2);
    }
    f.okCancelar(ZORV_MEMBRO(BitBtn1), ZORV_MEMBRO(BitBtn2));
    f.concluir();
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // These signals come from clicks, not from setChecked, which is why FormShow calls the
    // handlers itself.
    connect(rgFiltroCliente, &QButtonGroup::idClicked, this, [this] { rgFiltroClienteClick(); });
    connect(rbClasse, &QRadioButton::clicked, this, [this] { app::ProtegeEvento([this] { rbClasseClick(); }); });
    connect(rbClasseSub, &QRadioButton::clicked, this, [this] { app::ProtegeEvento([this] { rbClasseClick(); }); });
    // Without these two calls the dialog's eventFilter would not see the keys typed in the range
    // fields.
    edtFiltroI->installEventFilter(this);
    edtFiltroF->installEventFilter(this);
}

TfrmFiltroRelCadastral::~TfrmFiltroRelCadastral() = default;

void TfrmFiltroRelCadastral::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The form is reset each time it is shown, so earlier range texts and ticked classes do not
    // carry over.
    FormShow();
}

bool TfrmFiltroRelCadastral::eventFilter(QObject* o, QEvent* e) {
    // Under "Código" the range takes digits and Backspace only.
    if ((o == edtFiltroI || o == edtFiltroF) && e->type() == QEvent::KeyPress && rgFiltroCliente->checkedId() == 0) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Keys without printable text, such as arrows, Tab and Enter, pass through, so the user
        // can still move around and confirm. Returning true swallows the key before the field sees
        // it.
        if (!k->text().isEmpty() && k->key() != Qt::Key_Backspace && k->text().at(0).isPrint() &&
            !k->text().at(0).isDigit())
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmFiltroRelCadastral::FormShow() {
    rgFiltroClienteClick();
    // The button must be ticked before the handler runs, because rbClasseClick looks at
    // rbClasseSub to choose the table.
    rbClasse->setChecked(true);
    app::ProtegeEvento([this] { rbClasseClick(); });
}

void TfrmFiltroRelCadastral::rgFiltroClienteClick() {
    static const char* const nomes[] = {"Código", "Nome", "Cidade"};
    // checkedId is -1 when nothing is ticked; raising it to 0 keeps the index inside nomes.
    const int i = std::max(0, rgFiltroCliente->checkedId());
    lblFiltroI->setText(QString::fromUtf8(nomes[i]) + QStringLiteral(" Inicial"));
    lblFiltroF->setText(QString::fromUtf8(nomes[i]) + QStringLiteral(" Final"));
    const int largura = i == 0 ? 70 : 265;
    edtFiltroI->setFixedWidth(largura);
    edtFiltroF->setFixedWidth(largura);
    // The sort order follows the chosen filter until the user picks another. City is button 3
    // because button 2 is the classification, which has no filter of its own.
    rgOrdemCliFor->button(i == 0 ? 0 : i == 1 ? 1 : 3)->setChecked(true);
    // Text typed for one kind of filter is dropped on a switch, so a name does not remain as a
    // code range.
    edtFiltroI->clear();
    edtFiltroF->clear();
    edtFiltroI->setFocus();
}

void TfrmFiltroRelCadastral::rbClasseClick() {
    const bool sub = rbClasseSub->isChecked();
    // Only the caption changes; the button keeps id 2, and the query tells the two cases apart by
    // subClassificacao.
    rgOrdemCliFor->button(2)->setText(sub ? QStringLiteral("Sub-Classificação") : QStringLiteral("Classificação"));
    // Old entries and their ticks go first, since codes from Classe and ClasseSub must not mix in
    // one list.
    clbClasse->clear();
    const QString tabela = sub ? QStringLiteral("ClasseSub") : QStringLiteral("Classe");
    const QString chave = sub ? QStringLiteral("id_classeSub") : QStringLiteral("id_classe");
    const QString descricao = sub ? QStringLiteral("ds_classeSub") : QStringLiteral("ds_classe");
    QString sql = QStringLiteral("Select * from %1 where cf_tipo = ?").arg(tabela);
    std::vector<QVariant> params{QString(QLatin1Char(TipoCadastro))};
    // Follows the same rule as the class join in MontaConsultaRelCadastral: unless the register is
    // shared, only classes of the current company and store are offered.
    if (!app::CadastroCompartilhado) {
        sql += QStringLiteral(" and id_empresa = ? and id_almoxarifado = ?");
        params.emplace_back(QString::fromStdString(app::IdEmpresa));
        params.emplace_back(QString::fromStdString(app::IdAlmoxarifado));
    }
    QSqlQuery q = app::ConexaoMySQL().Consultar(sql + QStringLiteral(" Order by ") + chave + QLatin1Char(' '), params);
    while (q.next()) {
        // Filtro later reads the code back from this text, taking what stands before the first
        // hyphen. "3-Pré-venda" gives "3", so a hyphen in the description does no harm, but one in
        // the code would cut it short.
        auto* item = new QListWidgetItem(q.value(chave).toString() + QLatin1Char('-') + q.value(descricao).toString(),
                                         clbClasse);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only once the item has a check state, so the flag alone is not
        // enough.
        item->setCheckState(Qt::Unchecked);
    }
}

FiltroRelCadastral TfrmFiltroRelCadastral::Filtro() const {
    FiltroRelCadastral f;
    // The cast needs the enumerators in the order of the captions Código, Nome, Cidade; the casts
    // for situacao and ordem below depend on their own groups in the same way.
    f.por = static_cast<FiltroRelCadastral::Por>(std::max(0, rgFiltroCliente->checkedId()));
    f.inicial = edtFiltroI->text().toStdString();
    f.final = edtFiltroF->text().toStdString();
    f.subClassificacao = rbClasseSub->isChecked();
    for (int i = 0; i < clbClasse->count(); ++i)
        if (clbClasse->item(i)->checkState() == Qt::Checked)
            f.classes.push_back(clbClasse->item(i)->text().section(QLatin1Char('-'), 0, 0).toStdString());
    f.situacao = static_cast<SituacaoCliente>(std::max(0, rgSituacao->checkedId()));
    f.ordem = static_cast<FiltroRelCadastral::Ordem>(std::max(0, rgOrdemCliFor->checkedId()));
    f.linha2 = cbExibeLinha2->isChecked();
    // The setting is copied into the filter, so the query is built from this struct alone, without
    // reading globals.
    f.compartilhado = app::CadastroCompartilhado;
    return f;
}

void RelatorioCadastral(QWidget* owner) {
    if (!frmFiltroRelCadastral) frmFiltroRelCadastral = new TfrmFiltroRelCadastral(owner);
    frmFiltroRelCadastral->pgControle->setCurrentIndex(0);
    // Showing the dialog loads the class list, which filters by this letter, so it must be set
    // before ExecModal.
    frmFiltroRelCadastral->TipoCadastro = 'C';
    // Used on both ways out. Clearing the pointer matters as much as the delete, since the next
    // call tests it to decide whether to create a new dialog.
    const auto libera = [] {
        delete frmFiltroRelCadastral;
        frmFiltroRelCadastral = nullptr;
    };
    if (ui::ExecModal(*frmFiltroRelCadastral) != QDialog::Accepted) {
        libera();
        return;
    }
    // Filtro returns a copy by value, so it must be taken while the widgets still exist, before
    // libera deletes them.
    const FiltroRelCadastral filtro = frmFiltroRelCadastral->Filtro();
    libera();
    // Texts 0 and 1 of the main window's panel are printed in the page header as company and
    // group.
    const auto r =
        MontaRelCadastroCliFor(app::ConexaoMySQL(), filtro, app::TextoPainelPrincipal(0), app::TextoPainelPrincipal(1));
    rp::OpcoesImpressao o;
    o.maximizada = true;
    rp::Visualizar(r->preparar(), o);
}

}  // namespace zorv::registries
