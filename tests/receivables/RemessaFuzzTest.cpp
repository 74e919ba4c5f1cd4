// Bad input at scale: every bank's remittance writer over titles and account rows whose columns hold
// made-up values (any text, NULL, huge, negative, dates far away). Each file is built whole, every
// record 400 bytes and numbered, or refused with the bank's message naming what to correct; nothing
// crashes or hangs. ZVK_FUZZ_SECONDS runs it longer (Fuzz.h).
#include "Fuzz.h"
#include "RemessaTeste.h"
#include "TestDatabase.h"
#include "platform/text/IniFile.h"
#include "receivables/RemessaBancos.h"

#include <QDate>
#include <cstdio>
#include <gtest/gtest.h>

namespace fuzzremessa {

const QStringList PecasTexto = {
    "0",   "1", "9",  "42", "-", ".",  "/",  " ",  "12345678909",          "11.223.344/0001-86",
    "RUA", "Ç", "ÃO", "@",  "X", "14", "09", "19", "999999999999999999999"};

// A value of any kind for a column; the column takes it or refuses it as the dataset does.
db::Value QualquerValor(Fuzz& fuzz)
{
    switch (fuzz.numero(0, 7)) {
    case 0:
        return {};
    case 1:
        return fuzz.texto(PecasTexto, 6);
    case 2:
        return fuzz.lixo(fuzz.chance(10) ? 500 : 20);
    case 3:
        return fuzz.numero(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    case 4:
        return fuzz.numero(-3, 1000);
    case 5:
        return db::Decimal(
            std::uniform_int_distribution<qint64>(-999999999999999, 999999999999999)(fuzz.rng()),
            fuzz.numero(0, 4));
    case 6:
        return QDate(1, 1, 1).addDays(fuzz.numero(0, 3652058));
    default:
        return QString(fuzz.numero(0, 30), QChar(u'0' + fuzz.numero(0, 9)));
    }
}

// Changes a few columns of the current row to made-up values (a column refusing one keeps its own).
QString Baguncas(Fuzz& fuzz, data::ClientDataSet& ds, int quantas)
{
    QString feitas;
    for (int i = 0; i < quantas; ++i) {
        data::Field* campo = ds.fields()[fuzz.numero(0, int(ds.fields().size()) - 1)];
        const db::Value valor = QualquerValor(fuzz);
        try {
            campo->setValue(valor);
            feitas +=
                QStringLiteral("%1=%2; ").arg(campo->name(), valor.isNull() ? "NULL" : valor.toString());
        } catch (const std::exception&) {
        }
    }
    return feitas;
}

} // namespace fuzzremessa

using namespace fuzzremessa;

TEST(RemessaFuzz, EveryBankBuildsItsFileWholeOrRefusesItWithItsMessage)
{
    TemporaryDrive drive;
    const QString configuracao = InstalacaoComCodigo033(drive);
    Fuzz fuzz("remessa");
    int gerados = 0, recusados = 0;
    while (fuzz.next()) {
        const int banco = fuzz.escolhe({"341", "237", "104", "33", "1", "756"}).toInt();
        TitulosTeste t(banco);
        QString descricao = QStringLiteral("banco %1 ").arg(banco);
        if (banco == 33) {
            // The installation's transmission code, any text now and then.
            const QString codigo = fuzz.chance(30) ? fuzz.texto(PecasTexto, 4) : "44210000784512300000";
            text::IniFile(drive.file("ZVK/Executavel/Zvk.ini"))
                .writeString(SecaoCodigoTransmissao033, ChaveCodigoTransmissao033, codigo);
            descricao += "código " + codigo + "; ";
        }
        descricao += "conta: ";
        if (fuzz.chance(20)) {
            t.Conta.edit();
            descricao += Baguncas(fuzz, t.Conta, fuzz.numero(1, 3));
            t.Conta.post();
        }
        const int titulos = fuzz.numero(0, 4);
        qint64 centavos = 0;
        for (int i = 0; i < titulos; ++i) {
            t.titulo();
            t.Titulos.edit();
            descricao += QStringLiteral(" título %1: ").arg(i) + Baguncas(fuzz, t.Titulos, fuzz.numero(0, 4));
            t.Titulos.post();
            const db::Value valor = t.Titulos.field("VLR_TITULO").value();
            centavos += valor.isNull() ? 0 : valor.toDecimal().rounded(2).mantissa();
        }
        fuzz.entrada(descricao);

        RemessaCNAB400 remessa(Layout(banco), QDate(2026, 3, 12), configuracao);
        try {
            const QList<QByteArray> registros = Registros(remessa.Monta(t.Titulos, t.Conta));
            ASSERT_GE(registros.size(), 2 + titulos) << fuzz;
            for (int i = 0; i < registros.size(); ++i) {
                EXPECT_EQ(registros[i].size(), 400) << fuzz;
                EXPECT_EQ(Posicoes(registros[i], 395, 6), QString::asprintf("%06d", i + 1)) << fuzz;
            }
            EXPECT_EQ(registros.front().left(1), "0") << fuzz;
            EXPECT_EQ(registros.back().left(1), "9") << fuzz;
            EXPECT_EQ(remessa.Quantidade(), titulos) << fuzz;
            EXPECT_EQ(remessa.TotalCentavos(), centavos) << fuzz;
            ++gerados;
        } catch (const RemessaRecusada& e) {
            ++recusados;
            const QStringList linhas = e.message().split(u'\r');
            EXPECT_EQ(linhas.front(), Prefixo(banco).chopped(1)) << fuzz;
            ASSERT_GE(linhas.size(), 2) << fuzz;
            for (const QString& linha : linhas.sliced(1))
                EXPECT_TRUE(linha.contains(": ") || linha.startsWith("... e mais "))
                    << linha.toStdString() << "\n"
                    << fuzz;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not the bank's refusal: " << e.what() << "\n" << fuzz;
        }
    }
    std::fprintf(stderr, "fuzz remessa: %d files built, %d refused\n", gerados, recusados);
}
