#pragma once

#include "Connection.h"

#include <QHash>
#include <QList>
#include <functional>

namespace report {

// Rows served by the program: it declares the columns, tells for each row index whether the data
// has ended, and gives the row's values in column order. A value left out is blank, so a program
// can ask for a fixed number of rows and fill those after its data with nothing.
//
//   CustomConnection items("RvItens");
//   items.addColumn("DES_PRODUTO", CustomConnection::Text, 41);
//   items.addColumn("VOLUME", CustomConnection::Currency);
//   items.endOfData = [&](int row) { return row >= rowsOnForm; };
//   items.getRow = [&](int row) { return row < n ? QList<db::Value>{name(row), volume(row)}
//                                                : QList<db::Value>{}; };
class CustomConnection : public Connection
{
public:
    enum ColumnType
    {
        Text,
        Currency
    };

    explicit CustomConnection(QString name) : Connection(std::move(name)) {}

    // A text column keeps at most `width` characters (0: no limit); a currency column holds decimals.
    void addColumn(const QString& name, ColumnType type, int width = 0);

    std::function<bool(int row)> endOfData;
    std::function<QList<db::Value>(int row)> getRow;

    QStringList columns() const override;
    void first() override;
    void next() override;
    bool eof() const override { return m_eof; }
    db::Value value(const QString& column) const override;
    QString text(const QString& column) const override;
    int row() const { return m_row; }

private:
    struct Column
    {
        QString name;
        ColumnType type;
        int width;
    };
    void load();
    int indexOf(const QString& column) const;

    QList<Column> m_columns;
    // The index of each name asked for, as asked: the engine asks for every column of every row.
    mutable QHash<QString, int> m_indexOf;
    QList<db::Value> m_values;
    int m_row = -1;
    bool m_eof = true;
};

} // namespace report
