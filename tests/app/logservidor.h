#pragma once
#include <QSqlQuery>
#include <string>
#include <vector>

#include "platform/db/conexao.h"

namespace zorv::test {

// Turns the server's general log on (into the mysql.general_log table).
inline void LigaLogGeral(platform::Conexao& c) {
    c.Executar(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
    c.Executar(QStringLiteral("SET GLOBAL general_log = 1"));
}

// The statement texts (Prepare and Query entries) the server logged for this connection.
inline std::vector<std::string> TextosDoLog(platform::Conexao& c) {
    std::vector<std::string> r;
    QSqlQuery q = c.Consultar(QStringLiteral(
        "SELECT CONVERT(argument USING utf8mb4) FROM mysql.general_log WHERE thread_id = CONNECTION_ID() "
        "AND command_type IN ('Prepare', 'Query')"));
    while (q.next()) r.push_back(q.value(0).toString().toStdString());
    return r;
}

}  // namespace zorv::test
