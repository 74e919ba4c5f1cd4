// The installment days of a payment condition.
#include "sales/FPrazoCondicaoPagamento.h"
#include "TabelasTeste.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"

#include <QApplication>

using data::State;

namespace {

// F5 starts a new day and the day box must exist and already hold the focus; the ASSERT only
// leaves this helper, so the test goes on. The days are then typed and F7 saves them.
void novoDia(TF_PrazoCondicaoPagamento& form, const QString& dias)
{
    press(form, Qt::Key_F5);
    ASSERT_NE(form.edtDias(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form.edtDias()); // the new day is typed at once
    type(form.edtDias(), dias);
    press(form, Qt::Key_F7);
}

// Walks the days from first to eof, so it leaves the shared dataset's cursor past its last record.
// The list keeps the dataset's own order.
QStringList diasMostrados()
{
    data::ClientDataSet& dias = DMCadastro->CdsCondPgtoPrz;
    QStringList lista;
    for (dias.first(); !dias.eof(); dias.next())
        lista << dias.field("QTD_DIAS_PRZ").asString();
    return lista;
}

} // namespace

TEST_F(TabelasTest, PrazoCondicaoPagamentoShowsTheDaysDownwardsEachOnce)
{
    db.connection().execute("insert into COND_PGTO (COD_COND_PGTO, DES_COND_PGTO, DES_PRZ_TABELA, "
                            "COD_TABELA_VENDA, PRZ_MEDIO) values (50, 'TRES VEZES', 'A VISTA', 1, 60)");
    // The condition is inserted by SQL, so the dataset has to be refreshed before locate can find
    // code 50.
    DMCadastro->CdsCondPgto.refresh();
    ASSERT_TRUE(DMCadastro->CdsCondPgto.locate("COD_COND_PGTO", {50}));
    Filtro.CodCondPgto = 50;
    TF_PrazoCondicaoPagamento form;
    form.show();
    EXPECT_EQ(form.dbtCondicao->text(), "TRES VEZES");
    for (const char* dias : {"30", "60", "90"})
        novoDia(form, dias);
    EXPECT_EQ(diasMostrados(), QStringList({"90", "60", "30"}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();

    struct Caso
    {
        const char* dias;
        const char* mensagem; // "" when saved
    };
    // A repeated day (60) is refused, zero is saved with no message, and a negative day is
    // refused.
    const Caso casos[] = {
        {"60", "Prazo já cadastrado."},
        {"0", ""},
        {"-1", "Necessário a quantidade de dias seja positiva."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dias);
        dialogs.clear();
        novoDia(form, c.dias);
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        // Cancel drops any refused day still being inserted, so the next case's F5 starts from it.
        DMCadastro->CdsCondPgtoPrz.cancel();
    }
    // Zero is saved as a fourth day and sorts last, below 30. The database and the audit trail
    // count only these four inserts.
    EXPECT_EQ(diasMostrados(), QStringList({"90", "60", "30", "0"}));
    EXPECT_EQ(db.count("COND_PGTO_PRZ", "COD_COND_PGTO = 50"), 4);
    EXPECT_EQ(auditados("Inserido", "DspCondPgtoPrz"), 4);
}

TEST_F(TabelasTest, PrazoCondicaoPagamentoCtrlDeleteRemovesADayAtOnce)
{
    Filtro.CodCondPgto = 4; // 28, 42 and 56 days
    ASSERT_TRUE(DMCadastro->CdsCondPgto.locate("COD_COND_PGTO", {4}));
    TF_PrazoCondicaoPagamento form;
    form.show();
    ASSERT_TRUE(DMCadastro->CdsCondPgtoPrz.locate("QTD_DIAS_PRZ", {42}));
    // Ctrl+Delete goes to the days box with no answer queued for any dialog, so the delete must
    // not ask.
    press(form.edtDias(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(diasMostrados(), QStringList({"56", "28"}));
    EXPECT_EQ(db.count("COND_PGTO_PRZ", "COD_COND_PGTO = 4 and QTD_DIAS_PRZ = 42"), 0);
    EXPECT_EQ(auditados("Apagado", "DspCondPgtoPrz"), 1);
}
