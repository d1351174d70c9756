/*
 * Checks which UTC offset is chosen for a Brazilian state and a date, in the three detection
 * modes: by state, by machine and by a manual value. Expected offsets come from fixed cases and
 * from the system's date command. The mode lives in one process-wide object, TimeZoneConf(), so
 * the fixture saves it before a test and restores it afterwards, and tests select a mode before
 * calling FusoHorarioUF. The last test covers the calendar rule for summer time, which needs no
 * mode.
 */
#include "fiscal/model/codigos/fusohorario.h"

#include <gtest/gtest.h>

#include "platform/exception.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

// Puts the process-wide setting back after each test.
class FusoHorarioTest : public ::testing::Test {
protected:
    void SetUp() override { salvo_.Assign(TimeZoneConf()); }
    void TearDown() override { TimeZoneConf().Assign(salvo_); }
    // Assigns a fresh configuration instead of changing the mode in place, so a manual offset set
    // earlier cannot remain behind.
    static void modo(TTimeZoneModoDeteccao m) {
        TTimeZoneConf c;
        c.SetModoDeteccao(m);
        TimeZoneConf().Assign(c);
    }

private:
    TTimeZoneConf salvo_;
};

// Asks the date command which offset applied in a zone at a given local time, for example
// "-03:00". Both arguments are placed inside single quotes in the shell command, so neither may
// contain one.
std::string dateDoSistema(const std::string& zona, const std::string& quando) {
    std::string saida;
    zorv::test::RunCommand("TZ='" + zona + "' date -d '" + quando + "' +%:z", &saida);
    while (!saida.empty() && (saida.back() == '\n' || saida.back() == '\r')) saida.pop_back();
    return saida;
}

TEST_F(FusoHorarioTest, PerStateOffsetsFollowTheTzDatabase) {
    modo(tzPCN);
    // Summer time adds an hour: São Paulo goes from -03:00 to -02:00 and Mato Grosso from -04:00
    // to -03:00, while Amazonas keeps -04:00. In January 2025 São Paulo is at -03:00, as summer
    // time had been abolished.
    EXPECT_EQ(FusoHorarioUF("SP", platform::EncodeDate(2015, 11, 20) + platform::EncodeTime(14, 5, 9)), "-02:00");
    EXPECT_EQ(FusoHorarioUF("SP", platform::EncodeDate(2015, 3, 1)), "-03:00");
    EXPECT_EQ(FusoHorarioUF("MT", platform::EncodeDate(2015, 12, 1)), "-03:00");
    EXPECT_EQ(FusoHorarioUF("AM", platform::EncodeDate(2015, 12, 1)), "-04:00");
    EXPECT_EQ(FusoHorarioUF("AC", platform::EncodeDate(2015, 7, 1)), "-05:00");
    EXPECT_EQ(FusoHorarioUF("SP", platform::EncodeDate(2025, 1, 15) + platform::EncodeTime(10, 0, 0)), "-03:00");
    EXPECT_EQ(FusoHorarioUF("", platform::EncodeDate(2015, 11, 20)),
              FusoHorarioUF("DF", platform::EncodeDate(2015, 11, 20)));
    EXPECT_EQ(FusoHorarioUF("91", platform::EncodeDate(2015, 11, 20)), "-02:00");
    // An unknown state raises no error. It gets a plain -03:00, even on a date when Brasília was
    // at -02:00.
    EXPECT_EQ(FusoHorarioUF("XX", platform::EncodeDate(2015, 11, 20)), "-03:00");
    // Before standard time zones the old rule answers, never a local mean time.
    EXPECT_EQ(FusoHorarioUF("SP", platform::EncodeDate(1900, 6, 1)), "-03:00");
    // The end of the 2011/2012 season, moved by Carnival: 00:00 on 2012-02-26.
    EXPECT_EQ(FusoHorarioUF("SP", platform::EncodeDate(2012, 2, 25) + platform::EncodeTime(23, 30, 0)), "-02:00");
    // At midnight the clocks went back to 23:00, so 23:30 on the 25th happened twice; the check
    // above expects the first pass, -02:00. Half past midnight on the 26th happened once, at
    // -03:00.
    EXPECT_EQ(FusoHorarioUF("SP", platform::EncodeDate(2012, 2, 26) + platform::EncodeTime(0, 30, 0)), "-03:00");
}

// Compares 10 years, 4 months and 14 states, 560 dates in total, with the machine's own zone data.
// Noon on the 15th keeps clear of the hours when clocks change.
TEST_F(FusoHorarioTest, AgreesWithTheDateToolAcross2017To2026) {
    modo(tzPCN);
    const char* estados[] = {"SP", "RJ", "RS", "DF", "MT", "MS", "AM", "AC", "BA", "PE", "TO", "RO", "RR", "PA"};
    for (int ano = 2017; ano <= 2026; ++ano)
        for (int mes : {1, 2, 7, 11})
            for (const char* uf : estados) {
                const platform::TDateTime d = platform::EncodeDate(ano, mes, 15) + platform::EncodeTime(12, 0, 0);
                const std::string quando =
                    std::to_string(ano) + "-" + (mes < 10 ? "0" : "") + std::to_string(mes) + "-15 12:00";
                EXPECT_EQ(FusoHorarioUF(uf, d), dateDoSistema(ZonaIANADaUF(uf), quando)) << uf << " " << quando;
            }
}

TEST_F(FusoHorarioTest, SystemAndManualModes) {
    std::string maquina;
    zorv::test::RunCommand("date +%:z", &maquina);
    // An offset such as -03:00 has six characters; this drops the line break that follows it.
    maquina.resize(6);
    EXPECT_EQ(FusoHorarioSistema(), maquina);
    modo(tzSistema);
    // In tzSistema the state and the date are ignored: Acre gets the machine's offset, not its own
    // -05:00.
    EXPECT_EQ(FusoHorarioUF("AC", platform::EncodeDate(2015, 7, 1)), maquina);

    TTimeZoneConf c;
    c.SetTimeZoneStr("-03:00");
    EXPECT_EQ(c.TimeZoneStr(), "");  // not in tzManual
    c.SetModoDeteccao(tzManual);
    // The -03:00 set before the switch was not kept; tzManual starts from the machine's offset
    // until a value is given.
    EXPECT_EQ(c.TimeZoneStr(), maquina);
    c.SetTimeZoneStr("-03:30");
    EXPECT_EQ(c.TimeZoneStr(), "-03:30");
    c.SetTimeZoneStr("+14:00");
    EXPECT_EQ(c.TimeZoneStr(), "+14:00");
    const struct {
        const char* valor;
        const char* mensagem;
    } erros[] = {
        {"-3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"003:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
        {"-0x:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
    };
    // The table follows the format from left to right: length, sign, colon, hour, minute. Hours
    // run from -11 to +14, so -12 and +15 fail, and a letter in the hour gets the hour message.
    for (const auto& e : erros) {
        try {
            c.SetTimeZoneStr(e.valor);
            ADD_FAILURE() << e.valor << " accepted";
        } catch (const platform::Exception& ex) {
            EXPECT_EQ(std::string(ex.what()), e.mensagem);
        }
        // A refused value leaves the last good one, +14:00, in place.
        EXPECT_EQ(c.TimeZoneStr(), "+14:00");
    }
    // Blanks are not a format error: they bring back the machine's offset.
    c.SetTimeZoneStr("  ");
    EXPECT_EQ(c.TimeZoneStr(), maquina);
    c.SetTimeZoneStr("-02:00");
    TimeZoneConf().Assign(c);
    // A manual offset wins over the state: São Paulo was at -03:00 on this date.
    EXPECT_EQ(FusoHorarioUF("SP", platform::EncodeDate(2025, 1, 1)), "-02:00");
    c.SetModoDeteccao(tzPCN);
    EXPECT_EQ(c.TimeZoneStr(), "");
}

TEST_F(FusoHorarioTest, OldDaylightSavingRule) {
    EXPECT_EQ(DataPascoa(2015), platform::EncodeDate(2015, 4, 5));
    EXPECT_EQ(DataPascoa(2012), platform::EncodeDate(2012, 4, 8));
    // Carnival is 47 days before Easter: 8 April 2012 gives 21 February.
    EXPECT_EQ(DataCarnaval(2012), platform::EncodeDate(2012, 2, 21));
    EXPECT_EQ(TerceiroDomingo(2015, 10), platform::EncodeDate(2015, 10, 18));
    // The season ends on the third Sunday of February, or a week later if that is Carnival Sunday.
    // In 2012 the third Sunday, the 19th, fell two days before Carnival, so the end moves to the
    // 26th; in 2016 the 21st stands.
    EXPECT_EQ(FimHorarioVerao(2012), platform::EncodeDate(2012, 2, 26));
    EXPECT_EQ(FimHorarioVerao(2016), platform::EncodeDate(2016, 2, 21));
    // Midnight of the end date still counts as summer time, and one minute later it does not.
    EXPECT_TRUE(HorarioVeraoUF("SP", platform::EncodeDate(2012, 2, 26)));
    EXPECT_FALSE(HorarioVeraoUF("SP", platform::EncodeDate(2012, 2, 26) + platform::EncodeTime(0, 1, 0)));
    EXPECT_TRUE(HorarioVeraoUF("MT", platform::EncodeDate(2015, 12, 1)));
    EXPECT_FALSE(HorarioVeraoUF("BA", platform::EncodeDate(2015, 12, 1)));
    EXPECT_FALSE(HorarioVeraoUF("SP", platform::EncodeDate(2015, 3, 1)));
}

}  // namespace
}  // namespace zorv::fiscal
