#pragma once

// The loads awaiting invoicing, read only: one row per order of every load that has no document yet.

#include "platform/data/DataSource.h"
#include "platform/ui/Form.h"

namespace ui {
class BitBtn;
class DBGrid;
} // namespace ui

class TF_CCargaFaturar : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_CCargaFaturar(QWidget* parent = nullptr);

    ui::BitBtn* btnConsultar;
    ui::DBGrid* DBGrid1;
    ui::BitBtn* btnSair;

    void FormShow();
    void btnConsultarClick();
    void btnSairClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    data::DataSource m_fonte;
};
