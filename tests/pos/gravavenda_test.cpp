/*
 * Checks that recording a sale is all or nothing: the sale row, its items and its stock movements
 * appear together or not at all. Items are read from the temporary table CupomTMP, which belongs
 * to one database session, so it has to be filled on the same connection that records the sale. A
 * callback invoked at each step of the recording lets the tests raise a conflict or kill the
 * connection at a chosen point. Recording leaves CupomTMP filled, which is why some tests record
 * the same items several times.
 */
#include "pos/gravavenda.h"

#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <thread>

#include "platform/db/conexao.h"
#include "pos/vendacupom.h"
#include "tests/pos/gravavenda_apoio.h"

using zorv::platform::Currency;
namespace pos = zorv::pos;
namespace platform = zorv::platform;
using zorv::test::Pagamento;
using zorv::test::Valor;

namespace {

std::string texto(platform::Conexao& c, const QString& sql) { return c.Escalar(sql).toString().toStdString(); }

// A table name cannot be a bound parameter, so it is placed in the text; pass only literals from
// the tests.
int contagem(platform::Conexao& c, const char* tabela) {
    return c.Escalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(tabela))).toInt();
}

// Gives each test three items in CupomTMP on the fixture's own connection, ready to be recorded.
class GravaVendaTest : public zorv::test::BancoGravacao {
protected:
    void SetUp() override {
        BancoGravacao::SetUp();
        if (IsSkipped()) return;
        // The temporary table must exist before the first item is inserted.
        ASSERT_TRUE(pos::CriaCupomTMP(c()));
        ASSERT_TRUE(pos::InsereItem(c(), "1", Valor("2"), Valor("24.90"), Valor("0")));
        // A fractional quantity with a discount: 1.255 x 6.99 is 8.77245, rounded to 8.77, and
        // less 0.50 it leaves 8.27.
        ASSERT_TRUE(pos::InsereItem(c(), "3", Valor("1.255"), Valor("6.99"), Valor("0.50")));
        ASSERT_TRUE(pos::InsereItem(c(), "7891000100103", Valor("3"), Valor("5.29"), Valor("0")));
    }
    // The empty fourth field is the client, so the sale has none unless a test fills it. The paid
    // and change amounts are expected back in the row as given here.
    pos::DadosVenda dados() const {
        pos::DadosVenda d{"1", "1", "1", "", Valor("80.00"), Valor("6.26"), {}};
        // Process 2 has a zero amount, so it is skipped and process 3 moves up to the second pair
        // of columns.
        d.pagamentos = {Pagamento(1, "50.00", "01"), Pagamento(2, "0", "01"), Pagamento(3, "30.00", "02")};
        return d;
    }
};

}  // namespace

// Only rows with an amount above zero are paired, and only those rows mark a document: form "01"
// asks for the fiscal one and "02" for the order.
TEST(GravaVendaParesTest, PairsNumberPaidRowsOnlyAndMarkTheDocuments) {
    struct Caso {
        std::vector<pos::LinhaPagamento> linhas;
        std::vector<int> processos;
        bool nfce, pedido;
    };
    // In the first case process 2 is zero, so its "02" does not mark the order, while process 3 is
    // paired although its blank form marks nothing. In the third, the negative row is dropped
    // together with its "01", leaving process 3 and the order. The last has no paid row, so both
    // marks stay false.
    const Caso casos[] = {
        {{Pagamento(1, "10", "01"), Pagamento(2, "0", "02"), Pagamento(3, "5", "")}, {1, 3}, true, false},
        {{Pagamento(1, "30", "02"), Pagamento(2, "20", "01")}, {1, 2}, true, true},
        {{Pagamento(1, "-5", "01"), Pagamento(3, "5", "02")}, {3}, false, true},
        {{Pagamento(1, "0.00", "01")}, {}, false, false},
    };
    for (const auto& c : casos) {
        const pos::PagamentosVenda p = pos::ParesPagamento(c.linhas);
        std::vector<int> processos;
        for (const auto& par : p.pares) processos.push_back(par.idProcesso);
        EXPECT_EQ(processos, c.processos);
        EXPECT_EQ(p.nfce, c.nfce);
        EXPECT_EQ(p.pedido, c.pedido);
    }
}

TEST_F(GravaVendaTest, RecordsTheSaleItsItemsAndStockMovements) {
    pos::DadosVenda d = dados();
    d.idCliente = "1";
    const pos::VendaGravada v = pos::GravaVenda(c(), d);
    ASSERT_EQ(v.idVenda, "1");
    // 49.80 + (8.77 - 0.50) + 15.87: each line rounded before the sum.
    EXPECT_EQ(v.vlrTotal.toString(2), "73.94");

    // concat_ws leaves out NULL values, so the unused third process is turned into the word 'null'
    // to be visible. The date and time columns are compared inside the query, which avoids fixing
    // a clock value in the expected text.
    QSqlQuery q = c().Consultar(QStringLiteral(
        "select concat_ws(';', id_empresa, id_almoxarifado, id_usuario, id_clifor, vlr_total, vlr_pago, vlr_troco, "
        "id_processo1, vlr_processo1, id_processo2, vlr_processo2, coalesce(id_processo3, 'null'), "
        "dt_emissao = current_date, dt_insert = current_date, hr_insert is not null) from venda"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), "1;1;1;1;73.94;80.00;6.26;1;50.00;3;30.00;null;1;1;1");

    // The rows are sorted by their own key, so the expected list also checks that items keep the
    // order in which they were entered. The empty last argument only adds the closing semicolon.
    q = c().Consultar(
        QStringLiteral("select concat_ws(';', id_venda, id_produto, qt_venda, vlr_venda, vlr_desconto, id_empresa, "
                       "id_almoxarifado, ds_ncm, no_cfop, per_icms, '') from vendaitem order by id_vendaitem"));
    std::vector<std::string> itens;
    while (q.next()) itens.push_back(q.value(0).toString().toStdString());
    EXPECT_EQ(itens, (std::vector<std::string>{"1;1;2.000;24.90;0.00;1;1;10063021;5102;18.00;",
                                               "1;3;1.255;6.99;0.50;1;1;08039000;5102;0.00;",
                                               "1;7891000100103;3.000;5.29;0.00;1;1;04012010;5102;7.00;"}));

    // The join to the sale allows the movement date to be checked against the sale's own date, and
    // each item must have produced one movement with the same quantity.
    q = c().Consultar(QStringLiteral(
        "select concat_ws(';', m.id_empresa, m.id_almoxarifado, m.id_venda, m.id_produto, m.qt_movimento, "
        "m.dt_movimento = v.dt_emissao, m.id_funcionario, m.id_tipomovimento, m.id_grupoestoque, '') "
        "from produtoalmoxarifado m inner join venda v on v.id_venda = m.id_venda order by m.id_movimento"));
    std::vector<std::string> movimentos;
    while (q.next()) movimentos.push_back(q.value(0).toString().toStdString());
    EXPECT_EQ(movimentos, (std::vector<std::string>{"1;1;1;1;2.000;1;1;10;1;", "1;1;1;3;1.255;1;1;10;1;",
                                                    "1;1;1;7891000100103;3.000;1;1;10;1;"}));
}

TEST_F(GravaVendaTest, WithoutClientTheSaleHasNone) {
    pos::GravaVenda(c(), dados());
    // An empty client is stored as NULL, not as zero or an empty text.
    EXPECT_TRUE(c().Escalar(QStringLiteral("select id_clifor from venda")).isNull());
}

// A statement that fails at any step leaves nothing of the sale, and the items stay in CupomTMP.
TEST_F(GravaVendaTest, AFailingStepLeavesNothing) {
    struct Caso {
        const char* nome;
        const char* preparo;  // run before recording, on a second connection
        // Puts the schema back for the next case; empty when there is nothing to restore.
        const char* desfaz;
        const char* cliente;
        const char* mensagem;
    };
    // Each case breaks one step. "abc" is not a number for the client column, so the sale insert
    // fails; the eight-digit ds_ncm does not fit in two characters, so the items fail after the
    // sale row was written; the trigger stops the stock movements last. That trigger stays in
    // place, so its case must remain the final one. Its expected message is the program's own, not
    // the trigger's text.
    const Caso casos[] = {
        {"venda", "", "", "abc", "id_clifor"},
        {"itens", "alter table vendaitem modify ds_ncm varchar(2) null",
         "alter table vendaitem modify ds_ncm varchar(8) null", "", "ds_ncm"},
        {"estoque",
         "create trigger recusa_estoque before insert on produtoalmoxarifado for each row "
         "signal sqlstate '45000' set message_text = 'estoque recusado'",
         "", "", pos::kMsgBaixaEstoque},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (*caso.preparo) db_->ExecutarScript(caso.preparo);
        pos::DadosVenda d = dados();
        d.idCliente = caso.cliente;
        try {
            pos::GravaVenda(c(), d);
            ADD_FAILURE() << "recorded";
        } catch (const platform::EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(caso.mensagem), std::string::npos) << e.what();
        }
        EXPECT_EQ(contagem(c(), "venda"), 0);
        EXPECT_EQ(contagem(c(), "vendaitem"), 0);
        EXPECT_EQ(contagem(c(), "produtoalmoxarifado"), 0);
        // Must be counted on the recording connection, since a temporary table is visible only to
        // its own session.
        EXPECT_EQ(contagem(c(), "CupomTMP"), 3);
        if (*caso.desfaz) db_->ExecutarScript(caso.desfaz);
    }
}

TEST_F(GravaVendaTest, MoreThanFivePaidProcessesAreRefusedWithNothingWritten) {
    pos::DadosVenda d = dados();
    d.pagamentos.clear();
    // All six rows carry process 1, so the limit applies to the number of paid rows, not to the
    // number of different processes.
    for (int i = 1; i <= 6; ++i) d.pagamentos.push_back(Pagamento(1, "15", ""));
    EXPECT_THROW(pos::GravaVenda(c(), d), platform::EDatabaseError);
    EXPECT_EQ(contagem(c(), "venda"), 0);
}

// A deadlock or conflict reported at any step re-runs the whole transaction: the sale is there once.
TEST_F(GravaVendaTest, AConflictRerunsTheWholeTransaction) {
    // Recording must survive a conflict at each of the three steps, with the rows of the abandoned
    // attempt undone before the new one.
    for (pos::EtapaGravacao etapa :
         {pos::EtapaGravacao::Venda, pos::EtapaGravacao::Itens, pos::EtapaGravacao::Estoque}) {
        int falhas = 0;
        pos::GravaVenda(c(), dados(), [&](pos::EtapaGravacao e) {
            // The counter moves only at the chosen step. Its first visit sees 0 and throws 1213,
            // the server's deadlock code; the second sees 1 and passes, leaving the counter at 2.
            // A final value of 2 thus shows one failure and one repeat.
            if (e == etapa && falhas++ == 0) throw platform::EDatabaseError("Deadlock found", 1213);
        });
        EXPECT_EQ(falhas, 2);
    }
    // Three rounds of three items give 3 sales, 9 items and 9 movements; rows left by a failed
    // attempt would raise these totals.
    EXPECT_EQ(contagem(c(), "venda"), 3);
    EXPECT_EQ(contagem(c(), "vendaitem"), 9);
    EXPECT_EQ(contagem(c(), "produtoalmoxarifado"), 9);
    // Collects the different item counts per sale. The single value "3" means that no sale has
    // missing or repeated items, which the totals alone would not show.
    EXPECT_EQ(texto(c(), QStringLiteral("select group_concat(distinct c order by c) from (select count(*) c "
                                        "from vendaitem group by id_venda) t")),
              "3");
}

// The connection is killed by the server between the Venda insert and the stock movement.
TEST_F(GravaVendaTest, AKilledConnectionLeavesNothing) {
    // The server's id for this connection is read while it is still alive, so that the other
    // connection can name it in the kill.
    const std::string id = texto(c(), QStringLiteral("select connection_id()"));
    platform::Conexao outra;
    outra.Open(db_->StringConexao());
    EXPECT_THROW(pos::GravaVenda(c(), dados(),
                                 [&](pos::EtapaGravacao e) {
                                     if (e == pos::EtapaGravacao::Itens)
                                         outra.Executar(QString::fromStdString("kill " + id));
                                 }),
                 platform::EDatabaseError);
    // The counts go through the second connection, because the first one is no longer usable.
    EXPECT_EQ(contagem(outra, "venda"), 0);
    EXPECT_EQ(contagem(outra, "vendaitem"), 0);
    EXPECT_EQ(contagem(outra, "produtoalmoxarifado"), 0);
}

// Two terminals recording at once: every sale gets its own key, items and movements.
TEST_F(GravaVendaTest, TwoConnectionsRecordingAtOnceDoNotCollide) {
    constexpr int kVendas = 15;
    // Atomic because both threads may add to it.
    std::atomic<int> erros{0};
    // Each thread opens its own connection inside itself: a Qt database connection may only be
    // used by the thread that created it, and CupomTMP must be private to each terminal.
    auto terminal = [&](const char* produto, const char* qtd) {
        // An exception leaving a thread function would end the whole test process, so it is turned
        // into a test failure here.
        try {
            platform::Conexao c;
            c.Open(db_->StringConexao());
            for (int i = 0; i < kVendas; ++i) {
                // The table is rebuilt for each sale, since recording does not empty it and the
                // items of the previous round would be sold again.
                c.Executar(QStringLiteral("drop temporary table if exists CupomTMP"));
                c.Executar(QStringLiteral(
                    "create temporary table CupomTMP (id_item int not null auto_increment primary key, "
                    "id_produto varchar(15), qtd decimal(14,3) default 0, vlr_unit decimal(14,2) default 0, "
                    "vlr_desconto decimal(14,2) default 0, id_orcamento int default null)"));
                for (int k = 0; k < 2; ++k)
                    c.Executar(QStringLiteral("insert into CupomTMP (id_produto, qtd, vlr_unit) values (?, ?, 1)"),
                               {QString::fromLatin1(produto), QString::fromLatin1(qtd)});
                // Two lines at a unit price of 1 make a total of 2 for the terminal selling
                // quantity 1 and 4 for the one selling quantity 2. The checks after the join rely
                // on these totals.
                pos::DadosVenda d{"1", "1", "1", "", Valor("10"), Valor("0"), {Pagamento(1, "10", "02")}};
                const pos::VendaGravada v = pos::GravaVenda(c, d);
                // Looks up the returned key with this terminal's product. Anything other than two
                // lines means that the key or the items were mixed with the other terminal's.
                const QVariant n =
                    c.Escalar(QStringLiteral("select count(*) from vendaitem where id_venda = ? and id_produto = ?"),
                              {QString::fromStdString(v.idVenda), QString::fromLatin1(produto)});
                if (n.toInt() != 2) ++erros;
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            ++erros;
        }
    };
    std::thread a(terminal, "1", "1.000");
    std::thread b(terminal, "2", "2.000");
    // Both threads must end before the totals are read, and before the variables they capture go
    // out of scope.
    a.join();
    b.join();
    EXPECT_EQ(erros.load(), 0);
    EXPECT_EQ(contagem(c(), "venda"), 2 * kVendas);
    // Each sale holds the two items of one terminal, and its movements match them.
    EXPECT_EQ(texto(c(), QStringLiteral("select count(*) from (select id_venda from vendaitem group by id_venda "
                                        "having count(*) = 2 and count(distinct id_produto) = 1) t")),
              std::to_string(2 * kVendas));
    // Compares each sale's total with the product it holds, so a header joined to the other
    // terminal's items would be found.
    EXPECT_EQ(
        texto(c(), QStringLiteral("select count(*) from vendaitem i inner join venda v on v.id_venda = "
                                  "i.id_venda where v.vlr_total <> (case i.id_produto when '1' then 2 else 4 end)")),
        "0");
    // The left join keeps movements without a matching item of the same sale and product; none may
    // exist.
    EXPECT_EQ(texto(c(), QStringLiteral("select count(*) from produtoalmoxarifado m left join vendaitem i on "
                                        "i.id_venda = m.id_venda and i.id_produto = m.id_produto where i.id_venda "
                                        "is null")),
              "0");
    // Two terminals, two lines per sale and 15 sales each give 60 movements.
    EXPECT_EQ(contagem(c(), "produtoalmoxarifado"), 4 * kVendas);
}
