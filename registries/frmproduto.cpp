/*
 * Lets the user view, add or change one product, found by its typed code. Showing the window or
 * leaving the code field runs CarregaProduto, which fills the fields and decides between insert
 * and update by enabling or disabling edtCodigo; btnGravaClick relies on that state. Changing a
 * unit, brand, group or sub-group code looks up its description at once, and HabilitaGravar takes
 * a non-empty description as proof that the code exists. CodigoProduto names the wanted product
 * and carregado_ the one last loaded, which prevents reloading over typed data. Setting a field
 * from code fires the same handlers as typing.
 */
#include "registries/frmproduto.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "app/erropadrao.h"
#include "app/frmprocurar.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/ui/formulario.h"
#include "registries/produto.h"

namespace zorv::registries {

namespace {

// Trimmed, so a field holding only spaces counts as empty and " 12 " is looked up as "12".
std::string textoDe(const QLineEdit* e) { return e->text().trimmed().toStdString(); }

// Typed text shown upper-cased (the change then runs again with the new text); true when changed.
bool maiusculas(QLineEdit* e) {
    const QString m = e->text().toUpper();
    if (m == e->text()) return false;
    const int cursor = e->cursorPosition();
    // setText emits textChanged before it returns, so the caller's handler runs nested with the
    // upper-case text, finds nothing to change and does the full work. That is why callers stop
    // when this returns true. The cursor is put back because setText moves it to the end.
    e->setText(m);
    e->setCursorPosition(cursor);
    return true;
}

// The search window over a lookup table; the chosen code goes into the edit.
void pesquisa(QLineEdit* edit, app::PartesProcura partes) {
    auto r = app::Procurar(partes, {}, {}, edit->window());
    // Setting the code fires the edit's change handler, which fetches the description. When the
    // search returns no result the edit stays as it was.
    if (r) edit->setText(QString::fromStdString(r->codigo));
}

}  // namespace

TfrmProduto::TfrmProduto(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmProduto"));
    setWindowTitle(QStringLiteral("Produtos"));
    namespace ui = platform::ui;
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(edtCodigo));
    f.linha(QStringLiteral("Código"), edtCodigo);
    f.cria(ZORV_MEMBRO(edtDescricao))->setMaxLength(100);
    f.linha(QStringLiteral("Descrição do Produto *"), edtDescricao);
    QFont negrito = font();
    negrito.setBold(true);
    // Builds one lookup row: code edit, "..." button and sunken description label. The pointers
    // are taken by reference because the widgets are created here and stored in the members.
    const auto consulta = [&](const QString& rotulo, QLineEdit*& edit, const char* nomeEdit, QPushButton*& botao,
                              const char* nomeBotao, QLabel*& rotuloDescricao, const char* nomeRotulo) {
        f.cria(edit, nomeEdit)->setMaximumWidth(110);
        // Without a focus policy, a click on the button leaves the focus in the field where the
        // user was.
        f.cria(botao, nomeBotao, QStringLiteral("..."))->setFocusPolicy(Qt::NoFocus);
        botao->setFixedWidth(32);
        f.cria(rotuloDescricao, nomeRotulo);
        rotuloDescricao->setFrameShape(QFrame::Panel);
        rotuloDescricao->setFrameShadow(QFrame::Sunken);
        rotuloDescricao->setFont(negrito);
        rotuloDescricao->setMinimumWidth(220);
        f.linha(rotulo, {edit, botao, rotuloDescricao});
        // Lets eventFilter turn F3 in this edit into a click on its search button.
        edit->installEventFilter(this);
    };
    consulta(QStringLiteral("Unidade *"), ZORV_MEMBRO(edtUnidade), ZORV_MEMBRO(btnPesqUnidade),
             ZORV_MEMBRO(lblUnidade));
    // The unit's description stays hidden, keeping its place so the rows line up.
    QSizePolicy guarda = lblUnidade->sizePolicy();
    guarda.setRetainSizeWhenHidden(true);
    lblUnidade->setSizePolicy(guarda);
    // Though hidden, the label still receives the description, and HabilitaGravar needs it to
    // accept the unit.
    lblUnidade->hide();
    edtUnidade->setMaxLength(6);
    consulta(QStringLiteral("Marca *"), ZORV_MEMBRO(edtMarca), ZORV_MEMBRO(btnPesqMarca), ZORV_MEMBRO(lblMarca));
    consulta(QStringLiteral("Grupo *"), ZORV_MEMBRO(edtGrupo), ZORV_MEMBRO(btnPesqGrupo), ZORV_MEMBRO(lblGrupo));
    consulta(QStringLiteral("Sub-Grupo *"), ZORV_MEMBRO(edtGrupoSub), ZORV_MEMBRO(btnPesqGrupoSub),
             ZORV_MEMBRO(lblGrupoSub));
    f.cria(ZORV_MEMBRO(edtQuantMaxima));
    f.cria(ZORV_MEMBRO(edtQuantMinima));
    f.cria(ZORV_MEMBRO(edtVenda));
    f.cria(ZORV_MEMBRO(edtMargem));
    f.colunas({{QStringLiteral("Quant. Máxima:"), edtQuantMaxima},
               {QStringLiteral("Quant. Mínima:"), edtQuantMinima},
               {QStringLiteral("Venda R$:"), edtVenda},
               {QStringLiteral("Margem de Lucro"), edtMargem}});
    f.cria(ZORV_MEMBRO(cbManipulaValor), QStringLiteral("Manipular o valor na venda"));
    f.linha(cbManipulaValor);
    {
        ui::Formulario g = f.grupo(gbUltimaCompra, "gbUltimaCompra", QStringLiteral("ÚLTIMA COMPRA"));
        g.cria(ZORV_MEMBRO(edtVlrUltCompra));
        g.cria(ZORV_MEMBRO(edtDtUltCompra));
        g.cria(ZORV_MEMBRO(edtFornUltCompra));
        for (QLineEdit* e : {edtVlrUltCompra, edtDtUltCompra, edtFornUltCompra}) e->setReadOnly(true);
        g.colunas({{QStringLiteral("Valor"), edtVlrUltCompra},
                   {QStringLiteral("Data"), edtDtUltCompra},
                   {QStringLiteral("Fornecedor"), edtFornUltCompra, 1}});
        g.cria(ZORV_MEMBRO(lblMsgCompra), QStringLiteral("Não existe compra registrada para este produto !"));
        g.linha(lblMsgCompra);
    }
    f.estica();
    f.botoes({{btnGrava, "btnGrava", QStringLiteral("&Gravar")},
              {btnNovo, "btnNovo", QStringLiteral("&Novo")},
              {btnCancela, "btnCancela", QStringLiteral("&Cancelar")}});
    f.concluir();
    // Both stay hidden until mostraUltimaCompra knows whether the product has a purchase.
    lblMsgCompra->hide();
    gbUltimaCompra->hide();
    btnGrava->setEnabled(false);
    // The kind LimpaCampos empties each number to.
    edtVenda->setProperty("tag", 2);
    for (QLineEdit* e : {edtQuantMaxima, edtQuantMinima, edtMargem}) e->setProperty("tag", 3);
    edtQuantMaxima->setText(QStringLiteral("0,000"));
    edtQuantMinima->setText(QStringLiteral("0,000"));
    edtVenda->setText(QStringLiteral("0,00"));
    edtMargem->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {edtCodigo, edtMarca, edtGrupo, edtGrupoSub}) app::InstalaFiltroNumero(e);
    for (QLineEdit* e : {edtQuantMaxima, edtQuantMinima, edtVenda, edtMargem}) {
        app::InstalaFiltroDecimal(e);
        // Qt calls the filter installed last first, so this window sees the event ahead of filters
        // put on the edit earlier.
        e->installEventFilter(this);
    }
    edtCodigo->installEventFilter(this);
    resize(620, 420);

    // Wraps a member function so that it runs inside app::ProtegeEvento. The resulting lambda
    // takes no arguments, so it fits both clicked and textChanged; Qt drops the arguments a slot
    // does not take.
    const auto protege = [this](void (TfrmProduto::*m)()) {
        return [this, m] { app::ProtegeEvento([this, m] { (this->*m)(); }); };
    };
    connect(edtCodigo, &QLineEdit::textChanged, this, protege(&TfrmProduto::HabilitaGravar));
    connect(edtDescricao, &QLineEdit::textChanged, this, [this] {
        // When the text was changed to upper case, the nested run has already called
        // HabilitaGravar.
        if (!maiusculas(edtDescricao)) HabilitaGravar();
    });
    connect(edtUnidade, &QLineEdit::textChanged, this, protege(&TfrmProduto::edtUnidadeChange));
    connect(edtMarca, &QLineEdit::textChanged, this, protege(&TfrmProduto::edtMarcaChange));
    connect(edtGrupo, &QLineEdit::textChanged, this, protege(&TfrmProduto::edtGrupoChange));
    connect(edtGrupoSub, &QLineEdit::textChanged, this, protege(&TfrmProduto::edtGrupoSubChange));
    connect(btnPesqUnidade, &QPushButton::clicked, this, protege(&TfrmProduto::btnPesqUnidadeClick));
    connect(btnPesqMarca, &QPushButton::clicked, this, protege(&TfrmProduto::btnPesqMarcaClick));
    connect(btnPesqGrupo, &QPushButton::clicked, this, protege(&TfrmProduto::btnPesqGrupoClick));
    connect(btnPesqGrupoSub, &QPushButton::clicked, this, protege(&TfrmProduto::btnPesqGrupoSubClick));
    connect(btnNovo, &QPushButton::clicked, this, protege(&TfrmProduto::btnNovoClick));
    connect(btnGrava, &QPushButton::clicked, this, protege(&TfrmProduto::btnGravaClick));
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmProduto::~TfrmProduto() {
    // Another product window may have taken over the global, so it is emptied only if it still
    // names this one.
    if (frmProduto == this) frmProduto = nullptr;
}

void TfrmProduto::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Loading then would overwrite what the user has typed.
    if (!e->spontaneous()) app::ProtegeEvento([this] { CarregaProduto(); });
}

// Handles two kinds of event. On a key press, F3 opens the search of the field, and in the unit
// field printable characters other than letters and digits are swallowed, space included;
// Backspace and other control keys pass. On focus loss, the code is loaded or a number is
// reformatted.
bool TfrmProduto::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const std::pair<QObject*, QPushButton*> pesquisas[] = {{edtUnidade, btnPesqUnidade},
                                                               {edtMarca, btnPesqMarca},
                                                               {edtGrupo, btnPesqGrupo},
                                                               {edtGrupoSub, btnPesqGrupoSub}};
        if (k->key() == Qt::Key_F3)
            for (const auto& [edit, botao] : pesquisas)
                if (o == edit) {
                    botao->click();
                    // Returning true consumes the key, so the edit does not see F3 as well.
                    return true;
                }
        // The unit takes letters and digits.
        if (o == edtUnidade && !k->text().isEmpty() && k->text().at(0).isPrint() &&
            !(k->text().at(0).isLetter() || k->text().at(0).isDigit()))
            return true;
    } else if (e->type() == QEvent::FocusOut) {
        // Switching to another window or opening a popup menu is not leaving the field, so neither
        // triggers a load or reformats a half-typed number.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            app::ProtegeEvento([this, o] {
                if (o == edtCodigo) edtCodigoExit();
                // Quantities are formatted with 3 and the price and margin below with 2, in line
                // with the starting texts "0,000" and "0,00".
                for (QLineEdit* q : {edtQuantMaxima, edtQuantMinima})
                    if (o == q) q->setText(QString::fromStdString(FormataNumeroProduto(q->text().toStdString(), 3)));
                for (QLineEdit* v : {edtVenda, edtMargem})
                    if (o == v) v->setText(QString::fromStdString(FormataNumeroProduto(v->text().toStdString(), 2)));
            });
        }
    }
    // Focus events are passed on even after being handled, because the edit needs them for its own
    // state.
    return QDialog::eventFilter(o, e);
}

void TfrmProduto::preenche(const DadosProduto& p) {
    edtDescricao->setText(QString::fromStdString(p.ds_produto));
    edtUnidade->setText(QString::fromStdString(p.id_unidade));
    edtMarca->setText(QString::fromStdString(p.id_marca));
    // The group must be set before the sub-group. Setting the group clears the sub-group, and the
    // sub-group's handler refuses a code without a valid group: with group 3 and sub-group 7 in
    // the reverse order, the 7 would be lost.
    edtGrupo->setText(QString::fromStdString(p.id_grupo));
    edtGrupoSub->setText(QString::fromStdString(p.id_gruposub));
    edtQuantMaxima->setText(QString::fromStdString(p.qt_maxima));
    edtQuantMinima->setText(QString::fromStdString(p.qt_minima));
    edtVenda->setText(QString::fromStdString(p.vlr_valor));
    edtMargem->setText(QString::fromStdString(p.per_margemlucro));
    cbManipulaValor->setChecked(p.manipulaValor);
}

void TfrmProduto::CarregaProduto() {
    // Remembered before the lookup, so a code that is not found counts as loaded too. After typing
    // 15 for a new product, leaving the code field again with 15 does not empty the other fields.
    carregado_ = CodigoProduto;
    if (CodigoProduto.empty()) {
        app::LimpaCampos(this);
        // The check box is reset apart from the call that empties the fields.
        cbManipulaValor->setChecked(false);
        edtCodigo->setEnabled(true);
        app::DefineFoco(edtCodigo);
        HabilitaGravar();
        return;
    }
    // The qualifier is needed: inside the class the plain name would find the member function,
    // which takes no arguments.
    const auto p = registries::CarregaProduto(app::ConexaoMySQL(), CodigoProduto);
    edtCodigo->setText(QString::fromStdString(CodigoProduto));
    // The enabled state is the insert or update mode. A found product locks its code, so saving
    // updates it; an unknown code stays editable and saving inserts it.
    edtCodigo->setEnabled(!p);
    // For an unknown code a default DadosProduto overwrites the fields, so nothing of the product
    // shown before is carried over.
    preenche(p.value_or(DadosProduto{}));
    mostraUltimaCompra();
    HabilitaGravar();
}

void TfrmProduto::mostraUltimaCompra() {
    const auto compra = BuscaUltimaCompra(app::ConexaoMySQL(), CodigoProduto);
    gbUltimaCompra->show();
    for (QLineEdit* e : {edtVlrUltCompra, edtDtUltCompra, edtFornUltCompra}) e->setVisible(compra.has_value());
    // The captions have no members of their own, so they are reached as child labels of the box.
    // lblMsgCompra is left out because it must show exactly when the others are hidden.
    for (QLabel* l : gbUltimaCompra->findChildren<QLabel*>())
        if (l != lblMsgCompra) l->setVisible(compra.has_value());
    lblMsgCompra->setVisible(!compra);
    // With no purchase an empty record is written, so the hidden edits do not keep the previous
    // product's values.
    const UltimaCompra c = compra.value_or(UltimaCompra{});
    edtVlrUltCompra->setText(QString::fromStdString(c.valor));
    edtDtUltCompra->setText(QString::fromStdString(c.data));
    edtFornUltCompra->setText(QString::fromStdString(c.fornecedor));
}

void TfrmProduto::edtCodigoExit() {
    const std::string codigo = textoDe(edtCodigo);
    // Leaving the field with the code already loaded keeps what was typed in the others.
    if (codigo == carregado_) return;
    // This also covers a code that was erased: with 15 loaded and the field now empty,
    // CarregaProduto takes its new-product path.
    CodigoProduto = codigo;
    CarregaProduto();
}

void TfrmProduto::btnNovoClick() {
    CodigoProduto.clear();
    // Needed here because CarregaProduto with an empty code returns before it reaches the purchase
    // box.
    gbUltimaCompra->hide();
    CarregaProduto();
}

// Recomputes the button from the current fields, so it can be called after any change. A code
// whose lookup gave no description blocks saving: brand 99 with an empty lblMarca leaves the
// button disabled.
void TfrmProduto::HabilitaGravar() {
    const std::string codigo = textoDe(edtCodigo);
    bool ok = !codigo.empty() && codigo != "0" && !textoDe(edtDescricao).empty();
    const std::pair<QLineEdit*, QLabel*> consultas[] = {
        {edtUnidade, lblUnidade}, {edtMarca, lblMarca}, {edtGrupo, lblGrupo}, {edtGrupoSub, lblGrupoSub}};
    for (const auto& [edit, rotulo] : consultas)
        ok = ok && !textoDe(edit).empty() && !rotulo->text().trimmed().isEmpty();
    btnGrava->setEnabled(ok);
}

void TfrmProduto::edtUnidadeChange() {
    // The nested run with the upper-case text has already done the lookup, so stopping here avoids
    // a second query.
    if (maiusculas(edtUnidade)) return;
    lblUnidade->setText(QString::fromStdString(DescricaoUnidade(app::ConexaoMySQL(), textoDe(edtUnidade))));
    HabilitaGravar();
}

void TfrmProduto::edtMarcaChange() {
    // Runs at each change of the text, so typing 12 looks up 1 and then 12; the label shows the
    // result for the latest text.
    lblMarca->setText(QString::fromStdString(DescricaoMarca(app::ConexaoMySQL(), textoDe(edtMarca))));
    HabilitaGravar();
}

void TfrmProduto::edtGrupoChange() {
    lblGrupo->clear();
    // A sub-group belongs to its group, so going from group 3 to 35 discards it. If it held a
    // code, edtGrupoSubChange runs at once, but with an empty text it asks for nothing and shows
    // no message.
    edtGrupoSub->clear();
    lblGrupo->setText(QString::fromStdString(DescricaoGrupo(app::ConexaoMySQL(), textoDe(edtGrupo))));
    HabilitaGravar();
}

void TfrmProduto::edtGrupoSubChange() {
    // Emptied first, so that if the checks below fail no old description remains to enable saving.
    lblGrupoSub->clear();
    if (!textoDe(edtGrupoSub).empty()) {
        // The missing group is tested before the unknown one, since an empty group also has an
        // empty description and would get the wrong message.
        const char* falta = textoDe(edtGrupo).empty()              ? "Informe o grupo !"
                            : lblGrupo->text().trimmed().isEmpty() ? "Grupo informado inválido !"
                                                                   : nullptr;
        if (falta) {
            app::Mensagem(falta, app::tmAtencao);
            // This re-enters the handler with an empty text, which skips the checks, so the
            // message is not repeated. The focus then goes to the group, the field to be
            // corrected.
            edtGrupoSub->clear();
            app::DefineFoco(edtGrupo);
        } else {
            // Looked up by group and sub-group together, so the same sub-group code can have
            // another description under another group.
            lblGrupoSub->setText(QString::fromStdString(
                DescricaoGrupoSub(app::ConexaoMySQL(), textoDe(edtGrupo), textoDe(edtGrupoSub))));
        }
    }
    HabilitaGravar();
}

void TfrmProduto::btnGravaClick() {
    DadosProduto p;
    p.id_produto = textoDe(edtCodigo);
    p.id_grupo = textoDe(edtGrupo);
    p.id_gruposub = textoDe(edtGrupoSub);
    p.id_marca = textoDe(edtMarca);
    p.id_unidade = textoDe(edtUnidade);
    // The description and the numbers are passed as shown, while the codes above are trimmed.
    p.ds_produto = edtDescricao->text().toStdString();
    p.qt_minima = edtQuantMinima->text().toStdString();
    p.qt_maxima = edtQuantMaxima->text().toStdString();
    p.vlr_valor = edtVenda->text().toStdString();
    p.per_margemlucro = edtMargem->text().toStdString();
    p.manipulaValor = cbManipulaValor->isChecked();
    // Must be read before the field is disabled below, because the success message depends on it
    // too.
    const bool novo = edtCodigo->isEnabled();
    // On failure the fields, the mode and carregado_ stay as they are, so the user can correct the
    // data and save again.
    if (!GravaProduto(app::ConexaoMySQL(), p, novo)) return;
    app::Mensagem(novo ? "Incluido com sucesso" : "Alterado com sucesso", app::tmAviso);
    // The product now exists, so a further save updates it instead of inserting it twice. Setting
    // both codes keeps the window in step with the stored product.
    edtCodigo->setEnabled(false);
    CodigoProduto = carregado_ = p.id_produto;
}

void TfrmProduto::btnPesqUnidadeClick() {
    // The query goes in as parts: columns, table, condition and order. The empty third part means
    // no condition, so the whole table can be searched.
    pesquisa(
        edtUnidade,
        {"Select id_unidade as Codigo,        ds_unidade as Nome ", "From UnidadeMedida ", {}, "Order By ds_unidade "});
}

void TfrmProduto::btnPesqMarcaClick() {
    pesquisa(edtMarca,
             {"Select id_marca  as Codigo,        ds_marca as Nome ", "From Marca ", {}, "Order By ds_marca "});
}

void TfrmProduto::btnPesqGrupoClick() {
    pesquisa(edtGrupo,
             {"Select id_Grupo  as Codigo,        ds_Grupo as Nome ", "From ProdutoGrupo ", {}, "Order By ds_Grupo "});
}

void TfrmProduto::btnPesqGrupoSubClick() {
    // The list is limited to the group typed in the window, bound as a parameter. The chosen code
    // passes through edtGrupoSubChange, which checks the group again before showing the
    // description.
    pesquisa(edtGrupoSub, {"Select id_grupoSub  as Codigo,        ds_grupoSub as Nome ", "From ProdutoGrupoSub ",
                           app::SqlCond("Where id_grupo = ?", {textoDe(edtGrupo)}), "Order By ds_grupoSub "});
}

}  // namespace zorv::registries
