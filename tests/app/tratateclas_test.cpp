/*
 * Checks which Qt controls keep their own keys, and that the key handler moves the focus for the
 * others. The first test asks the two predicates about a table of controls. The second sends key
 * events to a shown window, with EnterComoTab on and then off; that flag outlives the test, so it
 * is left off at the end.
 */
#include "app/tratateclas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using zorv::app::ControleGuardaSetas;
using zorv::app::ControleGuardaTeclas;

TEST(TrataTeclasTest, TableOfControlsThatKeepTheirKeys) {
    QWidget w;
    auto* grupo = new QGroupBox(&w);
    auto* radioDoGrupo = new QRadioButton(grupo);
    new QRadioButton(grupo);
    auto* combo = new QComboBox(&w);
    // Only an editable combo has an inner line edit; without this, lineEdit() in the table below
    // would be null.
    combo->setEditable(true);
    struct Caso {
        const char* nome;
        QWidget* controle;
        bool guardaTudo;
        bool guardaSetas;
    };
    const Caso casos[] = {
        {"edit", new QLineEdit(&w), false, false},
        {"memo", new QTextEdit(&w), true, false},
        {"memo simples", new QPlainTextEdit(&w), true, false},
        {"grade", new QTableWidget(&w), true, false},
        {"botao", new QPushButton(&w), true, false},
        {"radio de grupo", radioDoGrupo, true, true},
        {"radio solto", new QRadioButton(&w), false, true},
        {"combo", combo, false, true},
        {"edit do combo", combo->lineEdit(), false, true},
        {"lista", new QListWidget(&w), false, true},
        {"arvore", new QTreeWidget(&w), false, true},
        {"menu", new QMenu(&w), true, false},
        {"barra de menus", new QMenuBar(&w), true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ControleGuardaTeclas(c.controle), c.guardaTudo);
        // The arrows are asked about only when the control does not keep every key, so guardaSetas
        // is not checked in rows where guardaTudo is true.
        if (!c.guardaTudo) {
            EXPECT_EQ(ControleGuardaSetas(c.controle), c.guardaSetas);
        }
    }
}

TEST(TrataTeclasTest, EnterAndArrowsMoveTheFocus) {
    zorv::app::InstalaTrataTeclas();
    zorv::app::EnterComoTab = true;
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* e1 = new QLineEdit(&w);
    auto* memo = new QPlainTextEdit(&w);
    auto* e2 = new QLineEdit(&w);
    auto* combo = new QComboBox(&w);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* e3 = new QLineEdit(&w);
    for (QWidget* x : {static_cast<QWidget*>(e1), static_cast<QWidget*>(memo), static_cast<QWidget*>(e2),
                       static_cast<QWidget*>(combo), static_cast<QWidget*>(e3)})
        l->addWidget(x);
    w.show();
    w.activateWindow();
    // QApplication::focusWidget() follows the active window, so the focus checks below mean
    // nothing until this one is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int enterDoEdit = 0;
    // Stays at 0 while Enter acts as Tab and reaches 1 once the flag is off, which shows whether
    // the key got to the edit.
    QObject::connect(e1, &QLineEdit::returnPressed, [&] { ++enterDoEdit; });

    e1->setFocus();
    QTest::keyClick(e1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(enterDoEdit, 0);  // the edit never sees the Enter
    // The memo keeps Enter: it gains a line break and the focus stays.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText().toStdString(), "\n");
    e2->setFocus();
    QTest::keyClick(e2, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    // The combo keeps its arrows: Down moves the index from 0 to 1 instead of moving the focus on
    // to e3.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    e3->setFocus();
    // Up goes backwards in the tab order, from e3 to the combo.
    QTest::keyClick(e3, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), combo);

    zorv::app::EnterComoTab = false;
    e1->setFocus();
    QTest::keyClick(e1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e1);
    EXPECT_EQ(enterDoEdit, 1);
    // The handler stays installed in this test program: leave it off for the other tests.
}
