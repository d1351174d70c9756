#pragma once
// Schema check of a written XML text with xmllint and the published schemas.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/testsupport.h"

namespace zorv::fiscal::testutil {

// Success when xmllint accepts the XML against the named schema; the failure carries its report.
inline ::testing::AssertionResult ValidaNoEsquema(const std::string& xml, const std::string& esquema) {
    test::TempDir dir;
    const auto arquivo = dir / "doc.xml";
    test::WriteFile(arquivo, xml);
    std::string saida;
    const int rc = test::RunCommand(
        "xmllint --noout --schema '" + (test::SchemaDir() / esquema).string() + "' '" + arquivo.string() + "' 2>&1",
        &saida);
    if (rc == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << saida;
}

// The text of a shared sample document.
inline std::string Amostra(const std::string& nome) { return test::ReadFile(test::SharedDir() / "samples" / nome); }

}  // namespace zorv::fiscal::testutil
