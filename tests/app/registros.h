#pragma once
#include <QSqlQuery>
#include <string>

#include "app/globais.h"
#include "tests/registries/bancoregistros.h"

namespace zorv::test {

// The demo database, without its chart of accounts, as the program's connection, with the
// running company and user of the demo; helpers to read single values back.
class Registros : public BancoRegistros {
protected:
    void SetUp() override {
        BancoRegistros::SetUp();
        if (IsSkipped()) return;
        app::IdEmpresa = "1";
        app::IdAlmoxarifado = "1";
        app::IdUsuario = "1";
        app::CadastroCompartilhado = false;
        // These tests set up their own chart and classifications: the demo's are taken away.
        db_->ExecutarScript(
            "DELETE FROM plano1; DELETE FROM plano2; DELETE FROM plano3; DELETE FROM centrocustorateio;"
            "DELETE FROM classe; DELETE FROM classesub;"
            "UPDATE empresaalmoxarifado SET id_nivelcontabil = NULL, no_charplano1 = NULL, no_charplano2 = NULL, "
            "no_charplano3 = NULL, id_contacx = NULL, sn_cliintegracaixa = NULL, id_nivelcli1 = NULL, "
            "id_nivelcli2 = NULL, id_nivelfor1 = NULL, id_nivelfor2 = NULL;");
    }
    void TearDown() override {
        app::IdUsuario.clear();
        app::IdEmpresa = "1";
        app::IdAlmoxarifado = "1";
        app::CadastroCompartilhado = false;
        BancoRegistros::TearDown();
    }
    // The first column of the first row as text ("NULL" for a null value, "" for no row).
    std::string valor(const std::string& sql, const std::vector<QVariant>& params = {}) {
        QSqlQuery q = c().Consultar(QString::fromStdString(sql), params);
        if (!q.next()) return {};
        return q.value(0).isNull() ? "NULL" : q.value(0).toString().toStdString();
    }
    long long contagem(const std::string& tabela) { return std::stoll(valor("select count(*) from " + tabela)); }
    void ok(int n = 1) {
        for (int i = 0; i < n; ++i) platform::ui::teste::ResponderBotao(platform::ui::idOK);
    }
};

}  // namespace zorv::test
