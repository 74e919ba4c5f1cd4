// The manifest writer with several workstations: one invoice never goes into two manifests, and a
// race for the manifest number is run again rather than refused.
#include "fiscal/ManifestoMdfe.h"
#include "DuasEstacoes.h"
#include "TestDatabase.h"
#include "comum/U_DMPrincipal.h"

#include "platform/db/Statement.h"

#include <QThread>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace {

// The demo's NF 2 (client 20 in Brasília, with its key) and a second invoice to the same client.
class ManifestoMdfeTest : public ::testing::Test
{
protected:
    // Adds invoice 3 to client 20 with its own key, giving a second invoice beside the demo's
    // invoice 2.
    void SetUp() override
    {
        db.connection().execute(
            "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, DAT_EMISSAO, COD_CLIENTE, "
            "CHAVE_NFE) "
            "values (1, 3, '01', 'NF', current_date, 20, '52240623817465000135550010000000031384127653')");
    }

    // Date, key and totals are read from the invoice. Client, name, city, state and IBGE code are
    // fixed to client 20, so this fits only invoices to that client. EXPECT is used because the
    // function returns a value; a missing row records a failure and goes on with empty values.
    NotaManifesto nota(int Numero)
    {
        NotaManifesto n;
        db::Statement st(db.connection(),
                         "select DAT_EMISSAO, CHAVE_NFE, VLR_TOT_NOTA, VLR_TOT_PESO from NOTA_CAB "
                         "where COD_EMP = 1 and COD_NOTA_FISCAL = :N and COD_SERIE = '01'");
        st.bind("N", Numero);
        st.execute();
        EXPECT_TRUE(st.next());
        n.CodEmp = 1;
        n.CodNotaFiscal = Numero;
        n.CodSerie = "01";
        n.DatEmissao = st.value(0).toDate();
        n.CodCliente = 20;
        n.NomRazaoSocial = "SUPERMERCADO PLANALTO DF LTDA";
        n.Cidade = QString::fromUtf8("BRASÍLIA");
        n.UfFim = "DF";
        n.CodIbge = 5300108;
        n.ChaveNfe = st.value(1).toString();
        n.VlrTotNota = st.value(2).toDecimal();
        n.VlrTotPeso = st.value(3).toDecimal();
        return n;
    }
    static CabecalhoManifesto cabecalho()
    {
        CabecalhoManifesto c;
        c.MotoristaNome = "JOAO BATISTA NOGUEIRA";
        c.MotoristaCpf = "31845602790";
        c.VeiculoPlaca = "KDJ4521";
        c.VeiculoTara = db::Decimal::parse(u"8150");
        c.UfVeic = "GO";
        c.UfFim = "DF";
        return c;
    }

    // Each workstation (a thread with its own attachment) writes a manifest of its invoice at once;
    // what each was told ("" when it wrote one).
    QStringList duasEstacoes(int NotaA, int NotaB)
    {
        // Both threads open their own connection and then wait at the latch, so only the
        // GravaManifesto calls race, not the connecting.
        std::latch juntas(2);
        // Both invoices are read on the main connection before the threads start; each thread only
        // reads its own entry.
        const NotaManifesto notas[2] = {nota(NotaA), nota(NotaB)};
        const auto resultado = DuasEstacoes([&](int i) {
            TDMPrincipal principal;
            principal.SQLCnctnPrincipal.open(db.params());
            juntas.arrive_and_wait();
            GravaManifesto(principal, 1, cabecalho(), {notas[i]});
        });
        // The result lists what each workstation was told, in workstation order.
        return {resultado[0], resultado[1]};
    }

    TestDatabase db;
};

} // namespace

TEST_F(ManifestoMdfeTest, TwoWorkstationsManifestingOneInvoiceAtOnceMakeOneManifest)
{
    // Three rounds give the race more chances to interleave, each starting from no manifest rows.
    for (int vez = 0; vez < 3; ++vez) {
        db.connection().execute("delete from MDFE_NOTAS");
        db.connection().execute("delete from MDFE_CAB");
        const QStringList ditos = duasEstacoes(2, 2);
        EXPECT_EQ(db.count("MDFE_CAB"), 1);
        EXPECT_EQ(db.count("MDFE_NOTAS"), 1);
        // Exactly one workstation writes and the other is refused.
        EXPECT_EQ(ditos.count(""), 1) << ditos.join(" / ").toStdString();
        // Takes the message that is not empty: the second if the first is empty, otherwise the
        // first.
        const QString recusa = ditos.value(ditos.indexOf("") == 0 ? 1 : 0);
        const QString manifesto = db.scalar("select COD_MDFE from MDFE_CAB");
        // Either refusal is valid: the other workstation is still writing, or it has already
        // committed, in which case its manifest number is named.
        EXPECT_TRUE(recusa == QString::fromUtf8("Nota 2 série 01 está sendo incluída em outro manifesto.") ||
                    recusa == QString::fromUtf8("Nota 2 série 01 já está no manifesto %1, aguardando envio.")
                                  .arg(manifesto))
            << recusa.toStdString();
    }
}

TEST_F(ManifestoMdfeTest, TwoManifestsOfDifferentInvoicesAtOnceTakeTwoNumbers)
{
    // Different invoices do not conflict: both succeed and take numbers 1 and 2 even though they
    // ask for a number at the same moment.
    const QStringList ditos = duasEstacoes(2, 3);
    EXPECT_EQ(ditos, QStringList({"", ""}));
    EXPECT_EQ(db.scalar("select count(distinct COD_MDFE) from MDFE_NOTAS"), "2");
    EXPECT_EQ(db.scalar("select list(COD_MDFE, ',') from (select COD_MDFE from MDFE_CAB order by COD_MDFE)"),
              "1,2");
}

TEST_F(ManifestoMdfeTest, AnInvoiceHeldBeyondTheWaitIsRefusedAndOneLetGoInTimeIsTaken)
{
    TDMPrincipal principal;
    principal.SQLCnctnPrincipal.open(db.params());
    // In the first round the other transaction holds the invoice until the attempt ends; in the
    // second it lets go after 300 ms.
    for (const bool soltaLogo : {false, true}) {
        std::latch travada(1), terminou(1);
        // Another attachment locks invoice 2's row with select ... with lock inside an open
        // transaction.
        std::thread outra([&] {
            db::Connection cn;
            cn.open(db.params());
            cn.startTransaction();
            db::Statement st(cn,
                             "select CHAVE_NFE from NOTA_CAB where COD_EMP = 1 and COD_NOTA_FISCAL = 2 and "
                             "COD_SERIE = '01' with lock");
            st.execute();
            st.next();
            st.close();
            // The manifest attempt starts only after the row is locked.
            travada.count_down();
            if (soltaLogo)
                QThread::msleep(300);
            else
                terminou.wait();
            cn.rollback();
        });
        travada.wait();
        QString dito;
        try {
            GravaManifesto(principal, 1, cabecalho(), {nota(2)}, 1);
        } catch (const ManifestoRecusado& e) {
            dito = e.mensagem();
        }
        // The count-down also runs in the second round, where nothing waits on it.
        terminou.count_down();
        outra.join();
        // Whether it succeeds or is refused, the principal connection is left without an open
        // transaction.
        EXPECT_FALSE(principal.SQLCnctnPrincipal.inTransaction());
        if (soltaLogo) {
            // The first round wrote nothing, so the one header here comes from this round.
            EXPECT_EQ(dito, "");
            EXPECT_EQ(db.count("MDFE_CAB"), 1);
        } else {
            EXPECT_EQ(dito, QString::fromUtf8("Nota 2 série 01 está sendo incluída em outro manifesto."));
            EXPECT_EQ(db.count("MDFE_CAB"), 0);
            // A refusal takes no manifest number: not even the COD_MDFE counter row is created.
            EXPECT_EQ(db.count("CONTROLE_NUM", "DES_CODIGO = 'COD_MDFE'"), 0);
        }
    }
}
