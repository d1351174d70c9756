#include "app/geracodigo.h"

#include <QCryptographicHash>

#include "platform/db/conexao.h"
#include "platform/texto.h"

namespace zorv::app {

long long GeraCodigo(platform::Conexao& c, const std::string& tabela, const std::string& coluna,
                     const SqlCond& condicao) {
    ConfereNomeSQL(tabela);
    ConfereNomeSQL(coluna);
    const SqlCond cond = condicao.SemWhere();
    const std::string legivel = cond.Legivel();
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(legivel), QCryptographicHash::Sha256).toHex();

    // One statement reserves the code: the counter row of this table, column and condition takes
    // GREATEST(last + 1, MAX(column) + 1) under its row lock, and LAST_INSERT_ID hands it back.
    QString sql = QStringLiteral(
                      "INSERT INTO contadorcodigo (nm_tabela, nm_coluna, ds_hashcondicao, ds_condicao, id_ultimo)\r"
                      "SELECT ?, ?, ?, ?, LAST_INSERT_ID(COALESCE(MAX(%1), 0) + 1) FROM %2")
                      .arg(QString::fromStdString(coluna), QString::fromStdString(tabela));
    std::vector<QVariant> params = {QString::fromStdString(platform::lower(tabela)),
                                    QString::fromStdString(platform::lower(coluna)), QString::fromLatin1(hash),
                                    QString::fromStdString(legivel)};
    if (!cond.vazia()) {
        sql += QStringLiteral("\rWhere ") + QString::fromStdString(cond.texto);
        for (const auto& v : cond.valores) params.push_back(ParametroCondicao(v));
    }
    sql += QStringLiteral(
        "\rON DUPLICATE KEY UPDATE id_ultimo = LAST_INSERT_ID(GREATEST(contadorcodigo.id_ultimo + 1, "
        "VALUES(id_ultimo)))");

    long long codigo = 1;
    platform::ExecutarTransacao(c, [&] {
        c.Executar(sql, params);
        codigo = c.Escalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    });
    return codigo;
}

std::string ProximoNumeroEmpresa(platform::Conexao& c, const std::string& coluna) {
    ConfereNomeSQL(coluna);
    const QString col = QString::fromStdString(coluna);
    const QString sql = QStringLiteral(
                            "UPDATE EmpresaAlmoxarifado SET %1 = LAST_INSERT_ID(COALESCE(%1, 0) + 1)\r"
                            "Where id_empresa = ? and id_almoxarifado = ?")
                            .arg(col);
    long long numero = 1;
    platform::ExecutarTransacao(c, [&] {
        numero = 1;
        if (c.Executar(sql, {QString::fromStdString(IdEmpresa), QString::fromStdString(IdAlmoxarifado)}) > 0)
            numero = c.Escalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    });
    return std::to_string(numero);
}

}  // namespace zorv::app
