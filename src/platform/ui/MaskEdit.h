#pragma once

// An edit with an edit mask as the system writes them ("!999.999.999-99;0;_"): the mask guides the
// typing, and value() is the text as the mask keeps it (without its literals when the mask says 0).
//
//   edtCpf->setEditMask("!999.999.999-99;0;");
//   QString cpf = edtCpf->value();            // 11 digits

#include "Edit.h"

namespace ui {

class MaskEdit : public Edit
{
    Q_OBJECT

public:
    explicit MaskEdit(QWidget* parent = nullptr);

    const QString& editMask() const { return m_mask; }
    void setEditMask(const QString& mask);
    QString value() const;

private:
    QString m_mask;
};

} // namespace ui
