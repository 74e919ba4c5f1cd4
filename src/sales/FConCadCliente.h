#pragma once

// The order form's client search: the registration's search (TF_ConCadCliente_C) over the sales
// module's result list, which the order form's client boxes show; it also hands back the client's
// credit situation (Filtro.CodSitCredito). Creates DMVenda when it does not exist yet.

#include "masterdata/FConCadCliente_C.h"

class TF_ConCadCliente : public TF_ConCadCliente_C
{
    Q_OBJECT

public:
    explicit TF_ConCadCliente(QWidget* parent = nullptr);
};
