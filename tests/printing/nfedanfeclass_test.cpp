/*
 * Checks the common base of the invoice printers: print operations it does not carry out raise an
 * exception, while its number formats, PDF folder and product code rules work on a plain base
 * object. The exception tests hand an operation to one helper, which runs it on a base or derived
 * object and returns the message, so both are compared in the same way.
 */
#include "printing/nfedanfeclass.h"

#include <gtest/gtest.h>

#include <functional>

#include "fiscal/services/ezorvnfeexception.h"
#include "printing/nfedanfeescpos.h"

namespace zorv::printing {
namespace {

using Operacao = std::function<void(TZorvNFeDANFEClass&)>;

// A call that raises nothing gives an empty string and so fails the comparison with the expected
// message; exceptions outside EZorvNFeException pass through.
std::string falha(TZorvNFeDANFEClass& danfe, const Operacao& op) {
    try {
        op(danfe);
    } catch (const fiscal::EZorvNFeException& e) {
        return e.what();
    }
    return "";
}

TEST(TZorvNFeDANFEClassTest, PrintOperationsOfTheBaseRaise) {
    const std::pair<Operacao, const char*> casos[] = {
        {[](auto& d) { d.ImprimirDANFE(); }, "Imprimir"},
        {[](auto& d) { d.ImprimirDANFEResumido(); }, "ImprimirResumido"},
        {[](auto& d) { d.ImprimirDANFEPDF(); }, "ImprimirDANFEPDF"},
        {[](auto& d) { d.ImprimirDANFEResumidoPDF(); }, "ImprimirDANFEResumidoPDF"},
        {[](auto& d) { d.ImprimirEvento(); }, "Imprimir"},
        {[](auto& d) { d.ImprimirEventoPDF(); }, "ImprimirPDF"},
        {[](auto& d) { d.ImprimirInutilizacao(); }, "Imprimir"},
        {[](auto& d) { d.ImprimirInutilizacaoPDF(); }, "ImprimirPDF"},
    };
    TZorvNFeDANFEClass base;
    for (const auto& [op, nome] : casos)
        EXPECT_EQ(falha(base, op), std::string(nome) + " não implementado em: TZorvNFeDANFEClass");
}

TEST(TZorvNFeDANFEClassTest, ReceiptPrinterKeepsTheOperationsItDoesNotPrint) {
    TZorvNFeDANFeESCPOS escpos;
    // The operation raises here too, and the message names the derived class, not the base.
    EXPECT_EQ(falha(escpos, [](auto& d) { d.ImprimirInutilizacao(); }),
              "Imprimir não implementado em: TZorvNFeDANFeESCPOS");
    EXPECT_EQ(falha(escpos, [](auto& d) { d.ImprimirDANFEPDF(); }),
              "ImprimirDANFEPDF não implementado em: TZorvNFeDANFeESCPOS");
    EXPECT_EQ(falha(escpos, [](auto& d) { d.ImprimirEventoPDF(); }),
              "ImprimirPDF não implementado em: TZorvNFeDANFeESCPOS");
}

TEST(TZorvNFeDANFEClassTest, FormatsQuantitiesAndUnitPrices) {
    TZorvNFeDANFEClass d;
    struct Caso {
        double valor;
        bool forcar;
        const char* texto;
    };
    // A whole number drops its decimals unless forcar is set; 2.5 shows two places, the default.
    const Caso quantidades[] = {
        {3, false, "3"}, {3, true, "3,00"}, {2.5, false, "2,50"}, {1234.5, true, "1.234,50"}, {-1.5, false, "-1,5"},
    };
    for (const Caso& c : quantidades) EXPECT_EQ(d.FormatarQuantidade(c.valor, c.forcar), c.texto) << c.valor;
    EXPECT_EQ(d.FormatarValorUnitario(8.99), "8,99");

    d.CasasDecimais().Set_qCom(3);
    d.CasasDecimais().Set_vUnCom(0);
    EXPECT_EQ(d.FormatarQuantidade(1.25), "1,250");
    EXPECT_EQ(d.FormatarValorUnitario(8.99), "9");

    // With masks in use the mask sets the places and the grouping: 0.000 gives 1234,500 without a
    // thousands point. A whole quantity without forcar still prints bare.
    d.CasasDecimais().Formato = fiscal::tdetMascara;
    d.CasasDecimais()._Mask_qCom = "0.000";
    d.CasasDecimais()._Mask_vUnCom = "#,##0.0000";
    EXPECT_EQ(d.FormatarQuantidade(1234.5), "1234,500");
    EXPECT_EQ(d.FormatarQuantidade(7, false), "7");
    EXPECT_EQ(d.FormatarValorUnitario(1234.5), "1.234,5000");
}

TEST(TZorvNFeDANFEClassTest, DecimalPlacesOutsideTheirRangeStoreTwo) {
    TCasasDecimais c;
    // Values outside the range become 2 and are not cut to the nearest limit: 5 gives 2, not 4.
    const std::pair<int, int> qCom[] = {{0, 0}, {4, 4}, {5, 2}, {7, 2}, {-1, 2}};
    for (auto [escrito, guardado] : qCom) {
        c.Set_qCom(escrito);
        EXPECT_EQ(c._qCom(), guardado) << escrito;
    }
    const std::pair<int, int> vUnCom[] = {{10, 10}, {11, 2}, {0, 0}, {-3, 2}};
    for (auto [escrito, guardado] : vUnCom) {
        c.Set_vUnCom(escrito);
        EXPECT_EQ(c._vUnCom(), guardado) << escrito;
    }
}

TEST(TZorvNFeDANFEClassTest, PdfFolderGetsADelimiterAndIgnoresBlanks) {
    TZorvNFeDANFEClass d;
    EXPECT_EQ(d.PathPDF(), "");
    d.SetPathPDF("/tmp/pdf");
    EXPECT_EQ(d.PathPDF(), "/tmp/pdf/");
    // A blank path leaves the former folder in place.
    d.SetPathPDF("   ");
    EXPECT_EQ(d.PathPDF(), "/tmp/pdf/");
    d.SetPathPDF("/var/danfe/");
    EXPECT_EQ(d.PathPDF(), "/var/danfe/");
}

TEST(TZorvNFeDANFEClassTest, CodePrintedForAProduct) {
    TZorvNFeDANFEClass d;
    EXPECT_EQ(d.ManterCodigo(" 7891234567895 ", " 12 "), "12");
    d.UsaCodigoEanImpressao = true;
    EXPECT_EQ(d.ManterCodigo(" 7891234567895 ", " 12 "), "7891234567895");
    // An empty EAN falls back to the product's own code even with the flag set.
    EXPECT_EQ(d.ManterCodigo("", " 12 "), "12");
}

}  // namespace
}  // namespace zorv::printing
