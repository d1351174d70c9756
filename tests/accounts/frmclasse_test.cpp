/*
 * Runs the two classification windows and the report composition window against a database,
 * comparing their state, the messages shown and the rows stored. The windows are modal, so each
 * answer is queued through `ui::teste` before the click, trigger or opener that needs it, and an
 * answer may queue others for windows opened from inside it. Company 1 is the running one; rows of
 * company 2 reveal a statement that leaves the company out. One test repeats a script over a table
 * of two cases, the other takes a single tree through inclusions, removals and refusals, where
 * every step starts from the tree the last one left.
 */
#include "accounts/frmclasse.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "accounts/frmcomposicaorelgerencial.h"
#include "app/frmprocurar.h"
#include "app/globais.h"
#include "platform/ui/dialogs.h"
#include "tests/app/registros.h"

namespace ac = zorv::accounts;
namespace ui = zorv::platform::ui;

namespace {

// Classifications of two companies; no demo rows.
class ClasseDb : public zorv::test::Registros {
protected:
    void SetUp() override {
        Registros::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to stop by
        // itself before it uses the database.
        if (IsSkipped()) return;
        // Company 2 already holds code 1 in both tables, the same code company 1 gets for its
        // first row, so numbering or updates that ignored the company would show.
        db_->ExecutarScript(
            "DELETE FROM relatoriogerencialcomposicao;"
            "INSERT INTO classe VALUES (2, 1, 1, 'OUTRA EMPRESA', 'C');"
            "INSERT INTO classesub VALUES (2, 1, 1, 'OUTRA EMPRESA', 'C');");
    }
    static std::vector<std::string> arvore(QTreeWidget* t) {
        // One string per section: its text and a colon, then a blank and the text of each child,
        // as in "COMPRAS: 1-REVENDA". A section without children gives just "VENDAS:".
        std::vector<std::string> r;
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* s = t->topLevelItem(i);
            std::string linha = s->text(0).toStdString() + ":";
            for (int k = 0; k < s->childCount(); ++k) linha += " " + s->child(k)->text(0).toStdString();
            r.push_back(linha);
        }
        return r;
    }
    // Answers the next search window by picking the row whose description starts with `nome`.
    static void escolhe(const QString& nome) {
        // `nome` is captured by value because the answer runs after this function has returned.
        // The cast is unchecked, so the next modal window has to be a TfrmProcurar.
        ui::teste::ResponderModal([nome](QDialog& d) {
            auto& p = static_cast<zorv::app::TfrmProcurar&>(d);
            p.show();
            p.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(nome);
            p.DBGrid1DblClick();
            return p.result();
        });
    }
};

// One window with its table, titles and messages. Table and column names are pasted into the SQL
// of the test, so they have to be plain identifiers.
struct CasoClasse {
    const char* janela;
    // The second argument is the initial type: the test passes 1, reads it back through Tipo() and
    // finds it stored as 'F'.
    std::function<int(QWidget*, int)> abre;
    const char* tabela;
    const char* chave;
    const char* descricao;
    const char* caption;
    // Title once BtnNovo was clicked; `caption` is the one shown from the opening through the
    // first insertion.
    const char* captionNovo;
    const char* erroInclusao;
    const char* erroAlteracao;
    bool composicao;  // a new row opens the report composition
};

const CasoClasse kCasosClasse[] = {
    {"frmClasse", ac::AbreClasse, "classe", "id_classe", "ds_classe", "Inclusão de Classificações",
     "Inclusão de Classificação", "Erro ao incluir uma nova classe !!!", "Erro ao alterar a classe !!!", false},
    {"frmClasseSub", ac::AbreClasseSub, "classesub", "id_classesub", "ds_classesub", "Inclusão de Sub-Classificações",
     "Inclusão de Sub-Classificação", "Erro ao incluir uma nova sub-classe !!!", "Erro ao alterar a sub-classe !!!",
     true},
};

// The whole script sits in the queued answer and runs inside `caso.abre`: insert, save again,
// insert a second row, then a refused update and a refused insertion. Messages and tables are
// compared after the window has closed.
TEST_F(ClasseDb, RecordWindowsInsertThenAlterPerCompanyAndReportTheirErrors) {
    for (const CasoClasse& caso : kCasosClasse) {
        SCOPED_TRACE(caso.janela);
        const std::string t = caso.tabela, k = caso.chave, ds = caso.descricao;
        // concat_ws skips NULL arguments, so ifnull spells them out and every row keeps three
        // fields.
        const auto linhas = [&] {
            return valor("select group_concat(concat_ws('|', " + k + ", ifnull(" + ds +
                         ", 'NULL'), cf_tipo) order by " + k + " separator ' ') from " + t + " where id_empresa = 1");
        };
        int composicoes = 0;
        const auto grava = [&](QDialog& d, bool abreComposicao) {
            // The composition window opens inside click(), which returns only after it has closed,
            // so its answer must be queued first. The references it captures are still alive at
            // that moment.
            if (abreComposicao)
                ui::teste::ResponderModal([&](QDialog& c) {
                    ++composicoes;
                    EXPECT_EQ(c.objectName(), QStringLiteral("frmComposicaoRelGerencial"));
                    EXPECT_EQ(c.parentWidget(), &d);
                    return int(QDialog::Rejected);
                });
            d.findChild<QPushButton*>(QStringLiteral("btnGrava"))->click();
        };
        // Drops what the previous case recorded, because the message list below is compared whole.
        ui::teste::Limpar();
        ui::teste::ResponderModal([&](QDialog& d) {
            auto& f = static_cast<ac::TfrmClasse&>(d);
            auto* descricao = f.findChild<QLineEdit*>(QStringLiteral("edtDescricao"));
            auto* tipo = f.findChild<QGroupBox*>(QStringLiteral("rgTipo"));
            auto* novo = f.findChild<QPushButton*>(QStringLiteral("BtnNovo"));
            EXPECT_EQ(f.objectName().toStdString(), caso.janela);
            EXPECT_EQ(f.windowTitle().toStdString(), caso.caption);
            EXPECT_TRUE(f.Codigo.empty());
            EXPECT_EQ(f.Tipo(), 1);  // the opener chose "Fornecedor"
            EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("btnGrava"))->isEnabled());
            EXPECT_TRUE(novo->isEnabled());

            // A blank description is stored NULL; the code is this company's first.
            descricao->setText(QStringLiteral("   "));
            grava(f, caso.composicao);
            // Company 2's code 1 does not count, as codes are numbered per company.
            EXPECT_EQ(f.Codigo, "1");
            EXPECT_EQ(f.windowTitle().toStdString(), caso.caption);
            EXPECT_FALSE(tipo->isEnabled());
            // Saved again: the same row changes, its type stays.
            descricao->setText(QStringLiteral("ATACADO"));
            // The flag is false for both windows: changing an existing row opens no composition.
            grava(f, false);
            EXPECT_EQ(linhas(), "1|ATACADO|F");

            novo->click();
            EXPECT_EQ(f.windowTitle().toStdString(), caso.captionNovo);
            EXPECT_TRUE(f.Codigo.empty());
            EXPECT_TRUE(descricao->text().isEmpty());
            EXPECT_TRUE(tipo->isEnabled());
            // The new row starts with the type of the one before. DefineTipo(0) then turns it into
            // 'C', so the two stored rows differ in type.
            EXPECT_EQ(f.Tipo(), 1);
            f.DefineTipo(0);
            descricao->setText(QStringLiteral("VAREJO"));
            grava(f, caso.composicao);
            EXPECT_EQ(f.Codigo, "2");

            // An update the server refuses keeps the old description.
            c().Executar(
                QString::fromStdString("alter table " + t + " add constraint sem_x check (" + ds + " <> 'X')"));
            // The window still holds code 2, so VAREJO is the description that must survive. The
            // rows stored so far satisfy the check, which is why it can be added at this point.
            descricao->setText(QStringLiteral("X"));
            ui::teste::ResponderBotao(ui::idOK);
            grava(f, false);
            // An insertion the server refuses writes nothing and leaves insertion mode.
            c().Executar(QString::fromStdString("alter table " + t + " add constraint ate_2 check (" + k + " < 3)"));
            // Codes 1 and 2 are taken, so this row would get 3, which the check refuses. The flag
            // is false for classesub too, since a refused insertion opens no composition.
            novo->click();
            descricao->setText(QStringLiteral("REVENDA"));
            ui::teste::ResponderBotao(ui::idOK);
            grava(f, false);
            EXPECT_TRUE(f.Codigo.empty());
            return int(QDialog::Rejected);
        });
        caso.abre(nullptr, 1);
        // The global window pointers are null again after closing, and Pendentes() at 0 shows that
        // no queued answer was left unused.
        EXPECT_EQ(ac::frmClasse, nullptr);
        EXPECT_EQ(ac::frmClasseSub, nullptr);
        EXPECT_EQ(ac::frmComposicaoRelGerencial, nullptr);
        EXPECT_EQ(ui::teste::Pendentes(), 0u);
        // For classesub the insertions of codes 1 and 2 open it once each; the repeated save and
        // the two refusals add nothing.
        EXPECT_EQ(composicoes, caso.composicao ? 2 : 0);
        EXPECT_EQ(mensagens(), (std::vector<std::string>{caso.erroAlteracao, caso.erroInclusao}));
        EXPECT_EQ(linhas(), "1|ATACADO|F 2|VAREJO|C");
        // Company 1's code 1 became ATACADO, while the same code in company 2 keeps its text.
        EXPECT_EQ(valor("select concat_ws('|', " + k + ", " + ds + ") from " + t + " where id_empresa = 2"),
                  "1|OUTRA EMPRESA");
    }
}

TEST_F(ClasseDb, CompositionSectionsAddedOnceAndRemovedPerSection) {
    // In the composition rows the third value is the section and the fourth the
    // sub-classification: (1, 1, 2, 1) puts company 1's REVENDA under COMPRAS.
    db_->ExecutarScript(
        "insert into classesub values (1, 1, 1, 'REVENDA', 'C'), (1, 1, 2, 'CONSUMIDOR', 'C'),"
        " (2, 1, 3, 'SO OUTRA', 'C');"
        "insert into relatoriogerencialcomposicao values (1, 1, 2, 1), (2, 1, 1, 3);");
    ac::TfrmComposicaoRelGerencial f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Composição de Relatório"));
    auto* t = f.findChild<QTreeWidget*>(QStringLiteral("tvArvore"));
    // Company 2's code 1 is not shown beside ours, nor its own composition row.
    EXPECT_EQ(arvore(t), (std::vector<std::string>{"VENDAS:", "COMPRAS: 1-REVENDA", "IMPOSTOS:"}));
    // The level is 3 before the test selects anything, 1 on a section and 2 on a
    // sub-classification below it.
    EXPECT_EQ(f.NivelComposicao, 3);
    auto* incluir = f.findChild<QAction*>(QStringLiteral("IncluirSubClassificao1"));
    auto* excluir = f.findChild<QAction*>(QStringLiteral("ExcluirSubClassificao1"));

    t->setCurrentItem(t->topLevelItem(0));
    EXPECT_EQ(f.NivelComposicao, 1);
    // On a section only the inclusion is offered; on a child, further down, it is the other way
    // round.
    f.PopupMenu1Popup();
    EXPECT_TRUE(incluir->isEnabled());
    EXPECT_FALSE(excluir->isEnabled());
    std::string caption;
    ui::teste::ResponderModal([&](QDialog& d) {
        caption = d.windowTitle().toStdString();
        auto& p = static_cast<zorv::app::TfrmProcurar&>(d);
        // A child of a hidden window is never visible, so the check on BtnNovo means something
        // only after show().
        p.show();
        EXPECT_FALSE(p.findChild<QPushButton*>(QStringLiteral("BtnNovo"))->isVisible());
        p.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("REV"));
        p.DBGrid1DblClick();
        return p.result();
    });
    incluir->trigger();
    EXPECT_EQ(caption, "Inserir ítem em [VENDAS]");
    EXPECT_TRUE(t->topLevelItem(0)->isExpanded());
    // REVENDA is already under VENDAS, so picking it again brings a message, which takes the
    // second queued answer.
    escolhe(QStringLiteral("REVENDA"));
    ui::teste::ResponderBotao(ui::idOK);
    incluir->trigger();
    EXPECT_EQ(mensagens(), (std::vector<std::string>{"Sub-Classificação já existente !"}));
    // Cancelling the search changes nothing.
    ui::teste::ResponderModal([](QDialog&) { return int(QDialog::Rejected); });
    incluir->trigger();
    // The same sub-classification may stand in several sections; it is a repeat within one section
    // that is refused.
    t->setCurrentItem(t->topLevelItem(2));
    escolhe(QStringLiteral("REVENDA"));
    incluir->trigger();
    EXPECT_EQ(arvore(t), (std::vector<std::string>{"VENDAS: 1-REVENDA", "COMPRAS: 1-REVENDA", "IMPOSTOS: 1-REVENDA"}));

    // The items follow the selection; the shortcut of a disabled one does nothing.
    t->setCurrentItem(t->topLevelItem(1)->child(0));
    EXPECT_EQ(f.NivelComposicao, 2);
    EXPECT_FALSE(incluir->isEnabled());
    EXPECT_TRUE(excluir->isEnabled());
    ui::teste::Limpar();
    incluir->trigger();
    EXPECT_EQ(ui::teste::Pendentes(), 0u);
    EXPECT_TRUE(ui::teste::Mostrados().empty());
    // Answering No must keep the item, otherwise the second trigger would have nothing to ask
    // about. Two equal questions followed by one removal show that both answers were obeyed.
    ui::teste::ResponderBotao(ui::idNo);
    excluir->trigger();
    ui::teste::ResponderBotao(ui::idYes);
    excluir->trigger();
    EXPECT_EQ(mensagens(),
              (std::vector<std::string>{"Deseja excluir o ítem '1-REVENDA' ?", "Deseja excluir o ítem '1-REVENDA' ?"}));
    EXPECT_EQ(arvore(t), (std::vector<std::string>{"VENDAS: 1-REVENDA", "COMPRAS:", "IMPOSTOS: 1-REVENDA"}));
    // COMPRAS is section 2, so 1 and 3 remain for company 1, and company 2's row is still there.
    EXPECT_EQ(valor("select group_concat(id_nivel order by id_nivel) from relatoriogerencialcomposicao "
                    "where id_empresa = 1"),
              "1,3");
    EXPECT_EQ(valor("select count(*) from relatoriogerencialcomposicao where id_empresa = 2"), "1");

    // Refusals by the server leave the tree as it was.
    db_->ExecutarScript(
        "CREATE TRIGGER composicao_sem_exclusao BEFORE DELETE ON relatoriogerencialcomposicao FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado';"
        "ALTER TABLE relatoriogerencialcomposicao ADD CONSTRAINT so_vendas_impostos CHECK (id_nivel <> 2);");
    // Section 2 has just been emptied, so no stored row breaks the new check. The removal is tried
    // under VENDAS and the inclusion under COMPRAS, where the check refuses it.
    t->setCurrentItem(t->topLevelItem(0)->child(0));
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idYes);
    ui::teste::ResponderBotao(ui::idOK);
    excluir->trigger();
    t->setCurrentItem(t->topLevelItem(1));
    escolhe(QStringLiteral("CONSUMIDOR"));
    ui::teste::ResponderBotao(ui::idOK);
    incluir->trigger();
    const auto m = mensagens();
    // back() on an empty vector is undefined, so the test stops here if no message was recorded.
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back(), "Não foi possível inserir um novo ítem !");
    EXPECT_NE(std::find(m.begin(), m.end(), "Não foi possível efetuar a exclusão\rOperação Cancelada."), m.end());
    EXPECT_EQ(arvore(t), (std::vector<std::string>{"VENDAS: 1-REVENDA", "COMPRAS:", "IMPOSTOS: 1-REVENDA"}));

    // The search lists only the running company's sub-classifications.
    std::vector<std::string> listados;
    ui::teste::ResponderModal([&](QDialog& d) {
        auto& p = static_cast<zorv::app::TfrmProcurar&>(d);
        p.show();
        auto* grade = p.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        for (int i = 0; i < p.Linhas(); ++i) {
            // Campo reads the current row, so the grid's current index has to move before each
            // reading.
            grade->setCurrentIndex(grade->model()->index(i, 0));
            listados.push_back(p.Campo("Descricao") + "/" + p.Campo("Tipo"));
        }
        return static_cast<int>(QDialog::Rejected);
    });
    incluir->trigger();
    // SO OUTRA of company 2 is absent, and the stored type 'C' is listed as Cliente.
    EXPECT_EQ(listados, (std::vector<std::string>{"CONSUMIDOR/Cliente", "REVENDA/Cliente"}));

    // BitBtn2 collapses the tree and BitBtn1 expands it again.
    f.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_FALSE(t->topLevelItem(0)->isExpanded());
    f.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    EXPECT_TRUE(t->topLevelItem(2)->isExpanded());
}

}  // namespace
