#pragma once

// A picture held in a blob field (JPEG or bitmap bytes); an empty or unreadable blob shows none.

#include "FieldLink.h"
#include "Image.h"

namespace ui {

class DBImage : public Image, public FieldBinding
{
    Q_OBJECT

public:
    explicit DBImage(QWidget* parent = nullptr);
    DBImage(data::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);
};

} // namespace ui
