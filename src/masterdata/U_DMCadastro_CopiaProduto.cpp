// The database steps of a product copy.
#include "U_DMCadastro.h"

#include "platform/db/Retry.h"

int TDMCadastro::CopiaProduto(int CodEmp, int CodProduto)
{
    db::Connection& cn = Conexao();
    // The procedure's counter update holds the counter row until the commit: another workstation's
    // copy waits for it (and runs again on the committed value), so the value read below is ours.
    return db::retryOnConflict(cn, [&] {
        cn.startTransaction();
        try {
            spCopiaProduto.params().param("COD_EMP").setValue(CodEmp);
            spCopiaProduto.params().param("COD_PRODUTO").setValue(CodProduto);
            spCopiaProduto.execProc();
            cdsContNum.close();
            cdsContNum.params().param("COD_EMP").setValue(1);
            cdsContNum.params().param("DESC_OPE").setValue("COD_PRODUTO");
            cdsContNum.open();
            const int codigo = int(cdsContNum.field("VLR_CODIGO").asInteger());
            cdsContNum.close();
            cn.commit();
            return codigo;
        } catch (...) {
            cn.rollback();
            throw;
        }
    });
}

void TDMCadastro::CopiaProduto_2(int CodEmp, int CodProduto, int NovoCodigo)
{
    spCopiaProduto_2.params().param("COD_EMP").setValue(CodEmp);
    spCopiaProduto_2.params().param("COD_PRODUTO").setValue(CodProduto);
    spCopiaProduto_2.params().param("NOVO_CODIGO").setValue(NovoCodigo);
    spCopiaProduto_2.execProc();
}
