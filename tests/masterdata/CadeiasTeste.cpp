/*
 * Checks a data module's dataset chains against the database. ConfereCadeias pairs the module's
 * client datasets and providers by index and compares their names through SemPrefixo. It then
 * matches each declared field with the provider's column metadata for table, type, size and scale.
 * Finally it reopens each dataset and restores its former open state. A fatal assertion returns at
 * the first broken chain, so later chains go unchecked.
 */
#include "CadeiasTeste.h"

#include <algorithm>
#include <gtest/gtest.h>

QString SemPrefixo(const QString& Nome)
{
    // None of these prefixes starts another, so their order does not matter. Only a matched prefix
    // lowers the case: "CdsBairro" and "sdsbairro" both give "bairro", while an unprefixed name
    // comes back unchanged.
    for (const char* p : {"sqlds", "sds", "dsp", "cds"})
        if (Nome.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return Nome.mid(int(qstrlen(p))).toLower();
    return Nome;
}

void ConfereCadeias(const TDataModule& Modulo, db::Connection& Conexao,
                    const QHash<QString, QString>& Juntadas)
{
    const auto& cdss = Modulo.ClientDataSets();
    ASSERT_EQ(cdss.size(), Modulo.Providers().size());
    for (int i = 0; i < cdss.size(); ++i) {
        data::ClientDataSet& cds = *cdss[i];
        SCOPED_TRACE(cds.name().toStdString());
        ASSERT_EQ(cds.provider(), Modulo.Providers()[i]);
        data::Provider& dsp = *cds.provider();
        EXPECT_EQ(SemPrefixo(dsp.name()), SemPrefixo(cds.name()));
        EXPECT_EQ(SemPrefixo(dsp.dataSet()->name()), SemPrefixo(cds.name()));
        EXPECT_EQ(dsp.dataSet()->connection(), &Conexao);

        const QString tabela = data::Provider::tableName(dsp.dataSet()->commandText());
        const QList<data::FieldDef> colunas = dsp.metadata({});
        ASSERT_GT(cds.fieldCount(), 0);
        for (const data::Field* f : cds.fields()) {
            auto c = std::find_if(colunas.begin(), colunas.end(), [f](const data::FieldDef& d) {
                return d.name.compare(f->name(), Qt::CaseInsensitive) == 0;
            });
            ASSERT_NE(c, colunas.end()) << f->name().toStdString();
            // The field's own key wins over "Cds.*", which wins over the provider's table. A "*"
            // skips the table check.
            const QString daTabela =
                Juntadas.value(cds.name() + "." + f->name(), Juntadas.value(cds.name() + ".*", tabela));
            if (daTabela != "*") {
                EXPECT_EQ(c->table.toUpper(), daTabela.toUpper()) << f->name().toStdString();
            }
            EXPECT_EQ(c->type, f->type()) << f->name().toStdString();
            if (f->isText() && !f->isBlob()) {
                EXPECT_EQ(c->size, f->size()) << f->name().toStdString();
            }
            EXPECT_EQ(c->scale, f->scale()) << f->name().toStdString();
        }
        // Reopening shows that the statement still runs on the current schema. The former state is
        // then restored.
        const bool aberto = cds.isActive();
        cds.close();
        EXPECT_NO_THROW(cds.open());
        cds.setActive(aberto);
    }
}
