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
//   chain(SdsBairro, DspBairro, CdsBairro, "Select * from BAIRRO");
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
    // Sds -> Dsp -> Cds on the module's connection.
    void chain(data::SqlDataSet& sds, data::Provider& dsp, data::ClientDataSet& cds, const QString& sql)
    {
        sds.setConnection(&m_connection);
        sds.setCommandText(sql);
        dsp.setDataSet(&sds);
        cds.setProvider(&dsp);
        m_providers.append(&dsp);
        m_clientDataSets.append(&cds);
    }
    void registra(data::Provider& dsp) { m_providers.append(&dsp); }
    void registra(data::ClientDataSet& cds) { m_clientDataSets.append(&cds); }

private:
    db::Connection& m_connection;
    QList<data::Provider*> m_providers;
    QList<data::ClientDataSet*> m_clientDataSets;
};
