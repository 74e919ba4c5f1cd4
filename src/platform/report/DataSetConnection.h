#pragma once

#include "Connection.h"
#include "platform/data/Event.h"

namespace data {
class DataSet;
}

namespace report {

// Rows of a dataset, in the dataset's own order (its index). A closed dataset is opened when the
// report opens the connection, so its before-open handlers run; the connection can be pointed at
// another dataset between reports.
//
//   DataSetConnection RvPedidoVenda("RvPedidoVenda", &cdsPedidoCab);
//   RvPedidoVenda.setDataSet(&CdsSQL);
//   auto g = RvDsVencTitulosPed.onOpen.install([&] { ds.close(); ds.open(); });
class DataSetConnection : public Connection
{
public:
    explicit DataSetConnection(QString name, data::DataSet* dataSet = nullptr)
        : Connection(std::move(name)), m_dataSet(dataSet)
    {}

    data::DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(data::DataSet* dataSet) { m_dataSet = dataSet; }

    // When a report opens the connection, before the dataset is opened (if still closed).
    data::Event<DataSetConnection&> onOpen;

    void open() override;
    QStringList columns() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    db::Value value(const QString& column) const override;
    QString text(const QString& column) const override;

private:
    data::DataSet& current() const;

    data::DataSet* m_dataSet;
};

} // namespace report
