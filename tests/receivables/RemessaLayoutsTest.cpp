// The banks' layout tables as written: every record covers 1..400, field after field.
#include "platform/text/Cp1252.h"
#include "receivables/RemessaBancos.h"

#include <gtest/gtest.h>

// The header goes first, then each detail in order, then the trailer, so the r shown in the trace
// counts from 0 in that order.
TEST(RemessaLayouts, EveryRecordRunsFrom1To400WithoutGapOrOverlapAndEachLiteralFillsItsField)
{
    for (const LayoutBanco* banco :
         {&Layout341(), &Layout237(), &Layout104(), &Layout033(), &Layout001(), &Layout756()}) {
        QList<const LayoutRegistro*> registros{&banco->Header};
        for (const LayoutRegistro& d : banco->Detalhes)
            registros.append(&d);
        registros.append(&banco->Trailer);
        for (int r = 0; r < registros.size(); ++r) {
            SCOPED_TRACE(QStringLiteral("banco %1, registro %2").arg(banco->Codigo).arg(r).toStdString());
            // proximo is where the next field must begin; a field at 1 of size 3 leaves 4, so any
            // gap or overlap fails the check on Inicio.
            int proximo = 1;
            for (const Campo& c : registros[r]->Campos) {
                SCOPED_TRACE(c.Rotulo);
                EXPECT_EQ(c.Inicio, proximo);
                EXPECT_GE(c.Tamanho, 1);
                EXPECT_NE(QString::fromUtf8(c.Rotulo).trimmed(), "");
                if (c.Tipo == Formato::Literal) {
                    // A literal's text, encoded as Windows-1252 at one byte per character, must be
                    // exactly as long as its field.
                    EXPECT_EQ(text::Cp1252::encode(QString::fromUtf8(c.Origem.texto)).size(), c.Tamanho);
                }
                proximo = c.Inicio + c.Tamanho;
            }
            // The last field must end at 400, which leaves proximo at 401.
            EXPECT_EQ(proximo, 401);
            // Every record ends with its sequence number.
            ASSERT_FALSE(registros[r]->Campos.isEmpty());
            const Campo& ultimo = registros[r]->Campos.last();
            EXPECT_EQ(ultimo.Tipo, Formato::Sequencia);
            // Six digits starting at 395 fill positions 395 to 400.
            EXPECT_EQ(ultimo.Inicio, 395);
        }
    }
}
