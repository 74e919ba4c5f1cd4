// The bulk price change of 10,000 listed price rows of one product line (10 % on each, with the
// history shifted, in one transaction, the progress bar counting), beside the same 10,000 updates
// through one prepared statement in one transaction. Best of 5 runs each, alternated, in CPU time of
// this thread (the embedded engine works in it; the disk's waits and other processes do not count).
#include "CpuTimer.h"
#include "TestDatabase.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "sales/AlteraPrecos.h"

#include <QApplication>
#include <QProgressBar>
#include <cstdio>
#include <vector>

namespace {

constexpr int Produtos = 5000; // two packages each
// Each way changes rows of its own, so neither cleans up the other's old record versions.
constexpr int Linha = 9, PrimeiroProduto = 1000;
constexpr int LinhaDireta = 10, PrimeiroDireto = 10000;

void preenche(db::Connection& cn, int LinhaProdutos, int Primeiro)
{
    cn.startTransaction();
    db::Statement produto(cn, "insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, COD_GRUPO_PRODUTO, "
                              "TIPO_PROD, VLR_CUE) values (1, :P, :D, :L, 'PA', 1)");
    db::Statement embalagem(cn, "insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, "
                                "QTD_A_RETIRAR) values (1, :P, :E, 'CX', 10)");
    db::Statement preco(cn,
                        "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, "
                        "COD_PROD_EMB, VLR_PRECO_AVISTA, PER_DESC) values (1, 2, :P, :E, :PE, 10.15, 3)");
    for (int i = 0; i < Produtos; ++i) {
        const int p = Primeiro + i;
        produto.bindAll({p, QStringLiteral("PRODUTO %1").arg(p), LinhaProdutos});
        produto.execute();
        for (int e = 0; e < 2; ++e) {
            embalagem.bindAll({p, e});
            embalagem.execute();
            preco.bindAll({p, e, p * 10 + e});
            preco.execute();
        }
    }
    cn.commit();
}

// The form's processing: the listed rows, the progress bar.
double pelaTela(db::Connection& cn, TDMCadastro& dm, QProgressBar& barra)
{
    data::ClientDataSet& lista = dm.cdsAltVariosPrecos;
    CpuTimer t;
    t.start();
    barra.setRange(0, lista.recordCount());
    AlteraPrecos(cn, lista, TTipoPrecificacao::Percentual, db::Decimal::fromInt(10),
                 [&barra](int feitas) { barra.setValue(feitas); });
    return t.elapsedMs();
}

// The same updates, keys at hand, bound by position: one prepared statement, one transaction.
double direto(db::Connection& cn, const std::vector<std::pair<int, int>>& chaves)
{
    CpuTimer t;
    t.start();
    cn.startTransaction();
    db::Statement st(cn, ComandoAlteraPrecos(TTipoPrecificacao::Percentual));
    st.bind(0, db::Decimal::fromInt(10));
    st.bind(1, 1);
    st.bind(2, 2);
    for (const auto& [p, e] : chaves) {
        st.bind(3, p);
        st.bind(4, e);
        st.execute();
    }
    cn.commit();
    return t.elapsedMs();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDatabase db;
    db::Connection& cn = db.connection();
    preenche(cn, Linha, PrimeiroProduto);
    preenche(cn, LinhaDireta, PrimeiroDireto);
    TDMCadastro dm(cn);
    data::Params& params = dm.SdsAltVariosPrecos.params();
    params.param("COD_LINHA").setValue(Linha);
    params.param("COD_TABELA").setValue(2);
    params.param("COD_EMP").setValue(1);
    dm.cdsAltVariosPrecos.open();
    const int linhas = dm.cdsAltVariosPrecos.recordCount();
    std::vector<std::pair<int, int>> chaves;
    for (int i = 0; i < Produtos; ++i)
        for (int e = 0; e < 2; ++e)
            chaves.emplace_back(PrimeiroDireto + i, e);
    QProgressBar barra;

    double tela = 1e12, raw = 1e12;
    for (int rodada = 0; rodada < 5; ++rodada) {
        raw = std::min(raw, direto(cn, chaves));
        tela = std::min(tela, pelaTela(cn, dm, barra));
    }
    std::printf(
        "alt_varios_precos: %d rows  bulk change %.1f ms  prepared statement %.1f ms (CPU)  ratio %.2f "
        "(goal <= 2.00)\n",
        linhas, tela, raw, tela / raw);
    return 0;
}
