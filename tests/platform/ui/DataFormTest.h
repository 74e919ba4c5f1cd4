#pragma once

#include "FormTest.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"
#include "platform/ui/Form.h"

#include <QApplication>

// The cities of the demo database and the states they point to, each a client dataset over its
// provider, with every post written to the database at once, as the system's modules do.
struct DataFormTest : FormTest
{
    data::SqlDataSet sdsCidade{&db.connection(), "Select * from CIDADE", "SdsCidade"};
    data::Provider dspCidade{&sdsCidade, "DspCidade"};
    data::ClientDataSet cdsCidade{&dspCidade, "CdsCidade"};
    data::DataSource dsCidade{&cdsCidade};
    data::SqlDataSet sdsUF{&db.connection(), "Select * from UF", "SdsUF"};
    data::Provider dspUF{&sdsUF, "DspUF"};
    data::ClientDataSet cdsUF{&dspUF, "CdsUF"};
    data::DataSource dsUF{&cdsUF};
    data::Guard applyAfterPost = cdsCidade.afterPost.install([this] { cdsCidade.applyUpdates(0); });
    ui::Form form;

    DataFormTest()
    {
        cdsCidade.setIndexFieldNames("COD_CIDADE");
        cdsCidade.open();
        cdsUF.setIndexFieldNames("COD_UF");
        cdsUF.open();
    }
};
