#pragma once

// A label showing one field's display text.

#include "FieldLink.h"

#include <QLabel>

namespace ui {

class DBText : public QLabel, public FieldBinding
{
    Q_OBJECT

public:
    explicit DBText(QWidget* parent = nullptr);
    DBText(data::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

private:
};

} // namespace ui
