/*
 * Shows the bound blob field's bytes as a picture, reloading on each data notice; with no field an
 * empty picture loads.
 */
#include "DBImage.h"

namespace ui {

DBImage::DBImage(QWidget* parent) : Image(parent), FieldBinding(this)
{
    m_link.onDataChange = [this] { loadPicture(field() ? field()->asBytes() : QByteArray()); };
}

DBImage::DBImage(data::DataSource* source, const QString& fieldName, QWidget* parent) : DBImage(parent)
{
    bind(source, fieldName);
}

} // namespace ui
