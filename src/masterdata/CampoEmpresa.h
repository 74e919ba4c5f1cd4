#pragma once

// The company a row belongs to, shown and never typed: its code and its name, in one row.
//
//   std::tie(edtEmpresa, cbxEmpresa) = EmpresaSomenteLeitura(*campos, source(DMCadastro->CdsEmpresa));

#include "platform/ui/FieldPanel.h"

#include <utility>

inline std::pair<ui::DBEdit*, ui::DBLookupComboBox*> EmpresaSomenteLeitura(ui::FieldPanel& Campos,
                                                                           data::DataSource* Empresas)
{
    auto [codigo, nome] = Campos.addCodeLookup("COD_EMP", Empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", "Empresa");
    codigo.readOnly();
    nome.readOnly();
    return {codigo, nome};
}
