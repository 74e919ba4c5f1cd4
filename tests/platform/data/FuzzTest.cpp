// Bad input at scale: the client-side filter language and the edit masks fed made-up texts. A filter
// parses or is refused with data::Error naming the problem; a masked text is stored as its mask
// keeps it or refused with a message; nothing crashes or hangs. ZVK_FUZZ_SECONDS runs them longer
// (Fuzz.h).
#include "Fuzz.h"
#include "DataTestSupport.h"
#include "platform/data/EditMask.h"
#include "platform/data/Error.h"
#include "platform/data/FilterExpression.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

using data::FieldType;

namespace fuzzdados {

const QStringList NomesCampos = {"ID", "COD_EMP", "VALOR", "DIA", "TIP_STA", "DES_NOME"};
const QStringList PecasFiltro = {"ID",
                                 "cod_emp",
                                 "VALOR",
                                 "DIA",
                                 "TIP_STA",
                                 "DES_NOME",
                                 "NADA",
                                 "=",
                                 "<>",
                                 "<",
                                 ">",
                                 "(",
                                 ")",
                                 "and",
                                 "OR",
                                 "AND",
                                 "null",
                                 "NULL",
                                 "'S'",
                                 "''",
                                 "'O''B'",
                                 "'",
                                 "1",
                                 "-1",
                                 "1.5",
                                 ".5",
                                 "1and",
                                 "99999999999999999999999",
                                 "'2026-03-12'",
                                 "COD_EMP = 1",
                                 " or ",
                                 "not",
                                 "$",
                                 "_",
                                 "\"",
                                 "1.2.3"};

// Six rows of every kind of value, NULLs among them.
class FuzzFiltro : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cds.addField("ID", FieldType::Integer);
        cds.addField("COD_EMP", FieldType::Integer);
        cds.addField("VALOR", FieldType::Decimal, 0, data::FieldKind::Data, 2);
        cds.addField("DIA", FieldType::Date);
        cds.addField("TIP_STA", FieldType::FixedChar, 1);
        cds.addField("DES_NOME", FieldType::String, 20);
        cds.createDataSet();
        addRow(cds, NomesCampos, {1, 1, db::Decimal(150, 2), QDate(2026, 3, 12), "S", "O'BRIEN"});
        addRow(cds, NomesCampos, {2, db::Value(), db::Value(), db::Value(), db::Value(), db::Value()});
        addRow(cds, NomesCampos, {3, 0, db::Decimal(-1, 0), QDate(1899, 12, 30), "N", ""});
        addRow(cds, NomesCampos, {4, 2, db::Decimal(99999, 2), QDate(2100, 1, 1), "s", "ÇÃO €"});
        addRow(cds, NomesCampos, {5, 1, db::Decimal(5, 1), QDate(2026, 1, 1), " ", "  "});
        addRow(cds, NomesCampos, {6, -1, db::Decimal(0, 2), QDate(2000, 2, 29), "X", "ID = 1"});
    }

    data::ClientDataSet cds;
};

} // namespace fuzzdados

using namespace fuzzdados;

TEST_F(FuzzFiltro, AnyTextParsesOrIsRefusedNamingTheProblem)
{
    auto resolve = [this](const QString& nome) { return cds.findField(nome); };
    Fuzz fuzz("filtro");
    while (fuzz.next()) {
        const QString texto = fuzz.texto(PecasFiltro, 14);
        fuzz.entrada(texto);
        try {
            const data::FilterExpression filtro(texto, resolve);
            int linhas = 0;
            for (int i = 0; i < cds.viewCount(); ++i)
                linhas += filtro.matches([&](const data::Field& f) { return cds.viewValue(i, f); });
            // The dataset gives the same rows as the expression alone.
            cds.setFilter(texto);
            cds.setFiltered(true);
            EXPECT_EQ(cds.recordCount(), linhas) << fuzz;
            cds.setFiltered(false);
        } catch (const data::Error& e) {
            // It names the text, or the field it does not know.
            EXPECT_TRUE(e.message().contains(texto.trimmed()) || e.message().startsWith("Field '"))
                << e.what() << "\n"
                << fuzz;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a filter error: " << e.what() << "\n" << fuzz;
        }
    }
}

// The system's masks and made-up ones over any typed text: what a field stores is what its mask
// keeps, and it shows and stores again the same. A made-up mask is one the mask language allows: a
// body (a ';' in it written \;), then perhaps the literals flag and a blank that no place takes in
// another case (a letter blank would read a typed 'a' made 'A' back as blank).
TEST(FuzzMascara, TypedTextIsStoredAsTheMaskKeepsIt)
{
    const QStringList mascaras = {"!99.999.999/9999-99;1;",
                                  "!99/99/9999;1;_",
                                  "!999.999.999-99;0;",
                                  "(99)9999-9999;1;",
                                  "(99)99999-9999;1;",
                                  "99.999-999;1;",
                                  "9.9999;0;_",
                                  "999\\.999\\.999\\-99;1;",
                                  ">LLL-9999;1;_",
                                  ">lll-9999;1;_",
                                  "99\\.999\\.999\\/9999\\-99;1;"};
    const QStringList pecasMascara = {"0",  "9", "L", "l", "A", "a", "C", "c", "#", ">",   "<",   "<>",
                                      "\\", "!", ".", "-", "/", "(", ")", "_", " ", "\\;", "\\\\"};
    const QStringList secoes = {"", ";", ";0", ";1", ";0;", ";1;", ";1;_", ";0;_", ";1; ", ";1;*", ";0;#"};
    const QStringList pecasTexto = {"1", "12", "a", "Z", "ç", "_", " ", ".", "/", "-", "(", "+"};
    // The made-up body as one section: a ';' the random characters brought is written \;.
    const auto corpo = [](const QString& texto) {
        QString saida;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            if (texto[i] == u'\\' && i + 1 < texto.size())
                saida.append(texto[i++]);
            else if (texto[i] == u';')
                saida.append(u'\\');
            saida.append(texto[i]);
        }
        return saida;
    };
    Fuzz fuzz("mascara");
    while (fuzz.next()) {
        const bool doSistema = fuzz.chance(50);
        const QString texto =
            doSistema ? fuzz.escolhe(mascaras) : corpo(fuzz.texto(pecasMascara, 12)) + fuzz.escolhe(secoes);
        const QString digitado = fuzz.texto(pecasTexto, 20);
        fuzz.entrada(texto + " <- " + digitado);
        const data::EditMask mascara(texto);
        const QString guardado = mascara.stored(digitado);
        const QString mostrado = mascara.shown(guardado);
        mascara.qtInputMask();
        if (mascara.keepsLiterals() || doSistema) {
            EXPECT_EQ(mascara.stored(mostrado), guardado) << fuzz;
        }
    }
}

TEST(FuzzMascara, AMaskedFieldTakesTheTextOrRefusesItWithAMessage)
{
    data::ClientDataSet cds;
    cds.addField("TEXTO", FieldType::String, 18).setEditMask("!99.999.999/9999-99;1;");
    cds.addField("FONE", FieldType::String, 13).setEditMask("(99)9999-9999;1;");
    cds.addField("DIA", FieldType::Date).setEditMask("!99/99/9999;1;_");
    cds.addField("NUMERO", FieldType::Integer).setEditMask("9.9999;0;_");
    cds.addField("VALOR", FieldType::Decimal, 0, data::FieldKind::Data, 2).setEditMask("!999.999.999-99;0;");
    cds.createDataSet();
    const QStringList pecas = {"1", "12", "31", "99", "/", ".", "-", "0", "_", " ", "a", ",", "29/02/2025"};
    Fuzz fuzz("campo mascarado");
    while (fuzz.next()) {
        data::Field& campo = cds.field(fuzz.escolhe({"TEXTO", "FONE", "DIA", "NUMERO", "VALOR"}));
        const QString digitado = fuzz.texto(pecas, 12);
        fuzz.entrada(campo.name() + " <- " + digitado);
        cds.append();
        try {
            campo.setText(digitado);
            campo.editText();
            cds.post();
        } catch (const text::UserError& e) {
            EXPECT_FALSE(e.message().isEmpty()) << fuzz;
        } catch (const db::Error& e) {
            EXPECT_FALSE(e.message().isEmpty()) << fuzz;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a message for the user: " << e.what() << "\n" << fuzz;
        }
        if (cds.state() != data::State::Browse)
            cds.cancel();
    }
}
