#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QSqlQuery>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/globais.h"
#include "platform/ui/dialogs.h"
#include "tests/support/testdb.h"

namespace zorv::test {

// A demo database as the program's connection, dialogs answered by the test, category "M".
class BancoRegistros : public ::testing::Test {
protected:
    void SetUp() override {
        ZORV_REQUIRE_DB();
        db_ = std::make_unique<TestDatabase>(true);
        app::ConexaoMySQLPtr = &db_->conexao();
        app::CategoriaUsuario = "M";
        platform::ui::teste::Ativar(true);
        platform::ui::teste::Limpar();
    }
    void TearDown() override {
        platform::ui::teste::Ativar(false);
        app::ConexaoMySQLPtr = nullptr;
        app::CategoriaUsuario.clear();
    }
    platform::Conexao& c() { return db_->conexao(); }
    template <class W = QWidget>
    static W* filho(QWidget& w, const char* nome) {
        return w.findChild<W*>(QLatin1String(nome));
    }
    // Leaves the field as Tab does.
    static void sai(QWidget* e) {
        QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(e, &ev);
    }
    // The first value the query gives: "<sem linha>" when it gives no row.
    QString campo(const std::string& sql) {
        QSqlQuery q = c().Consultar(QString::fromStdString(sql));
        return q.next() ? q.value(0).toString() : QStringLiteral("<sem linha>");
    }
    // The first value the query gives as text: "NULL" for a null, empty when it gives no row.
    std::string valor(const std::string& sql) {
        QSqlQuery q = c().Consultar(QString::fromStdString(sql));
        if (!q.next()) return {};
        return q.value(0).isNull() ? "NULL" : q.value(0).toString().toStdString();
    }
    // The texts of the dialogs shown since the last Limpar.
    std::vector<std::string> mostrados() const {
        std::vector<std::string> r;
        for (const auto& d : platform::ui::teste::Mostrados()) r.push_back(d.text.toStdString());
        return r;
    }
    // The texts of the message boxes among them.
    static std::vector<std::string> mensagens() {
        std::vector<std::string> r;
        for (const auto& d : platform::ui::teste::Mostrados())
            if (d.tipo == QStringLiteral("message")) r.push_back(d.text.toStdString());
        return r;
    }
    std::unique_ptr<TestDatabase> db_;
};

}  // namespace zorv::test
