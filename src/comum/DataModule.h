#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"

#include <QList>

namespace db {
class Connection;
}

// Base of the data modules: their datasets work through one connection, and the module knows its
// providers and client datasets in creation order, so the write-through hook can walk them.
//
//   data::SqlDataSet SdsBairro;  data::Provider DspBairro{nullptr, "DspBairro"};
//   data::ClientDataSet CdsBairro{nullptr, "CdsBairro"};
//   chain(SdsBairro, DspBairro, CdsBairro, "Select * from BAIRRO",
//         {{"COD_BAIRRO", data::FieldType::Integer}, {"DES_BAIRRO", data::FieldType::String, 40}});
class TDataModule
{
public:
    explicit TDataModule(db::Connection& connection) : m_connection(connection) {}
    virtual ~TDataModule() = default;
    TDataModule(const TDataModule&) = delete;
    TDataModule& operator=(const TDataModule&) = delete;

    db::Connection& Conexao() const { return m_connection; }
    const QList<data::Provider*>& Providers() const { return m_providers; }
    const QList<data::ClientDataSet*>& ClientDataSets() const { return m_clientDataSets; }

protected:
    // A persistent field as the table declares it: text size, or decimal precision and scale (the
    // precision is there for the reader: a field keeps only the scale).
    struct Coluna
    {
        const char* Nome;
        data::FieldType Tipo;
        int Tamanho = 0;
        int Escala = 0;
    };

    // Sds -> Dsp -> Cds on the module's connection. With columns, they are the client dataset's
    // persistent fields, in the order given; its first open checks them against the statement.
    void chain(data::SqlDataSet& sds, data::Provider& dsp, data::ClientDataSet& cds, const QString& sql,
               const QList<Coluna>& colunas = {})
    {
        consulta(sds, dsp, cds, sql, colunas);
        m_providers.append(&dsp);
        m_clientDataSets.append(&cds);
    }
    // A chain that only reads (a query over several tables): linked as chain() links it, but left out
    // of the module's lists, so the write-through hook has nothing of it to apply.
    void consulta(data::SqlDataSet& sds, data::Provider& dsp, data::ClientDataSet& cds, const QString& sql,
                  const QList<Coluna>& colunas = {})
    {
        sds.setConnection(&m_connection);
        sds.setCommandText(sql);
        dsp.setDataSet(&sds);
        cds.setProvider(&dsp);
        declara(cds, colunas);
    }
    // Persistent fields of a client dataset (a nested detail's too), in the order given.
    static void declara(data::ClientDataSet& cds, const QList<Coluna>& colunas)
    {
        for (const Coluna& c : colunas) {
            const bool texto = c.Tipo == data::FieldType::String || c.Tipo == data::FieldType::FixedChar;
            cds.declareField(QString::fromLatin1(c.Nome), c.Tipo, texto ? c.Tamanho : 0, c.Escala);
        }
    }
    // Display labels (field, label), required flags and edit masks over "A;B;C" field lists.
    static void Rotulos(data::DataSet& ds, std::initializer_list<std::pair<const char*, const char*>> rotulos)
    {
        for (const auto& [campo, rotulo] : rotulos)
            ds.field(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    }
    static void Obrigatorios(data::DataSet& ds, const QString& campos)
    {
        for (data::Field* f : ds.fieldList(campos))
            f->setRequired(true);
    }
    static void Mascara(data::DataSet& ds, const QString& campos, const QString& mascara)
    {
        for (data::Field* f : ds.fieldList(campos))
            f->setEditMask(mascara);
    }

    void registra(data::Provider& dsp) { m_providers.append(&dsp); }
    void registra(data::ClientDataSet& cds) { m_clientDataSets.append(&cds); }

private:
    db::Connection& m_connection;
    QList<data::Provider*> m_providers;
    QList<data::ClientDataSet*> m_clientDataSets;
};
