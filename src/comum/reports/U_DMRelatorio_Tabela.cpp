// The price table of the sale tables and the tax-id critiques of clients and suppliers. Their
// statements join every condition with " and ", so a code left at -1 takes out its condition alone.
#include "U_DMRelatorio.h"

#include "comum/U_Auxiliar.h"

#include "platform/sys/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Both the field-adding loop and the two calc handlers stop here, so a table's terms after the
// seventh are never shown.
constexpr int QtdPrazos = 7; // columns of the price table

// The number is padded to two digits: 3 gives "PRAZO_03".
QString campoPrazo(int N)
{
    return QStringLiteral("PRAZO_%1").arg(N, 2, 10, QChar('0'));
}

} // namespace

// Passes each provider chain its statement, and four of them a field list. It then hooks parameter
// handling before open, and adds the calculated term columns with their handlers.
void TDMRelatorio::ConfiguraTabelaPreco()
{
    using enum data::FieldType;

    chain(SdsEmpresa, DspEmpresa, cdsEmpresa, "select * from EMPRESA where COD_EMP = :COD_EMP");
    chain(SdsTabelaVenda, DspTabelaVenda, cdsTabelaVenda,
          "select * from TABELA_VENDA where TIP_STA = 'S' and COD_EMP = :COD_EMP and "
          "COD_TABELA_VENDA = :COD_TABELA_VENDA");
    cdsTabelaVenda.setIndexFieldNames("COD_EMP;COD_TABELA_VENDA");

    // Reads only packings with a positive cash price, whose situation has SIT_VENDA 'N' and whose
    // product status is one of the two listed codes. Rows come ordered by product description,
    // then COD_PROD_EMB.
    chain(
        SdsTabelaPreco, DspTabelaPreco, cdsTabelaPreco,
        "SELECT EMBALAGEM.QTD_A_RETIRAR, EMBALAGEM.DES_EMBALAGEM, PRODUTO.DES_PRODUTO, TABELA_PRECO.COD_EMP, "
        "TABELA_PRECO.VLR_PRECO_AVISTA, TABELA_PRECO.PER_DESC, TABELA_PRECO.COD_PROD_EMB, "
        "EMBALAGEM.COD_EMBALAGEM, EMBALAGEM.COD_PRODUTO, TABELA_PRECO.PER_DESC_PROMOCAO, "
        "TABELA_PRECO.DAT_PROMOCAO, TABELA_PRECO.TIP_STA_PROMOCAO, PRODUTO.COD_GRUPO_PRODUTO, "
        "TABELA_PRECO.COD_TABELA_VENDA, SIT_PRODUTO.DES_SIT_PRODUTO, SIT_PRODUTO.SIT_COMPRA, "
        "SIT_PRODUTO.SIT_VENDA, PRODUTO.COD_SIT_PRODUTO, SIT_PRODUTO.COD_SIT_PRODUTO "
        "FROM SIT_PRODUTO "
        "INNER JOIN PRODUTO ON (SIT_PRODUTO.COD_SIT_PRODUTO = PRODUTO.COD_SIT_PRODUTO) "
        "INNER JOIN EMBALAGEM ON (PRODUTO.COD_EMP = EMBALAGEM.COD_EMP) AND "
        "(PRODUTO.COD_PRODUTO = EMBALAGEM.COD_PRODUTO) "
        "INNER JOIN TABELA_PRECO ON (EMBALAGEM.COD_PRODUTO = TABELA_PRECO.COD_PRODUTO) AND "
        "(EMBALAGEM.COD_EMBALAGEM = TABELA_PRECO.COD_EMBALAGEM) AND (EMBALAGEM.COD_EMP = "
        "TABELA_PRECO.COD_EMP) "
        "WHERE SIT_PRODUTO.SIT_VENDA = 'N' and TABELA_PRECO.COD_EMP = :COD_EMP and "
        "TABELA_PRECO.COD_TABELA_VENDA = :COD_TABELA_VENDA and TABELA_PRECO.VLR_PRECO_AVISTA > 0 and "
        "PRODUTO.COD_SIT_PRODUTO IN (4,3) "
        "ORDER BY PRODUTO.DES_PRODUTO, TABELA_PRECO.COD_PROD_EMB",
        {{"QTD_A_RETIRAR", Decimal, 15, 3},
         {"DES_EMBALAGEM", String, 10},
         {"DES_PRODUTO", String, 40},
         {"COD_EMP", Integer},
         {"VLR_PRECO_AVISTA", Decimal, 15, 2},
         {"PER_DESC", Decimal, 9, 3},
         {"COD_PROD_EMB", Integer},
         {"COD_EMBALAGEM", Integer},
         {"COD_PRODUTO", Integer},
         {"PER_DESC_PROMOCAO", Decimal, 9, 3},
         {"DAT_PROMOCAO", Date},
         {"TIP_STA_PROMOCAO", String, 1},
         {"COD_GRUPO_PRODUTO", Integer},
         {"COD_TABELA_VENDA", Integer},
         {"DES_SIT_PRODUTO", String, 20}});

    // Terms in interest order: the cash term first, and the columns the same on every run.
    chain(SdsPrazoTabela, DspPrazoTabela, cdsPrazoTabela,
          "select * from PRZ_TABELA order by COD_EMP, COD_TABELA_VENDA, PER_JURO, DES_PRZ");

    // The GROUP BY leaves one row per active group, supplier and sale table, so CONTADOR_GRUPO
    // counts that group's joined TABELA_PRECO rows in the table.
    chain(SdsGrupoProduto, DspGrupoProduto, cdsGrupoProduto,
          "SELECT GRUPO_PRODUTO.DES_NOM, COUNT(GRUPO_PRODUTO.COD_GRUPO_PRODUTO) AS CONTADOR_GRUPO, "
          "GRUPO_PRODUTO.COD_GRUPO_PRODUTO, GRUPO_PRODUTO.COD_EMP, GRUPO_PRODUTO.COD_FORNECEDOR, "
          "TABELA_PRECO.COD_TABELA_VENDA "
          "FROM GRUPO_PRODUTO "
          "INNER JOIN PRODUTO ON (GRUPO_PRODUTO.COD_EMP = PRODUTO.COD_EMP) AND "
          "(GRUPO_PRODUTO.COD_GRUPO_PRODUTO = PRODUTO.COD_GRUPO_PRODUTO) "
          "INNER JOIN TABELA_PRECO ON (PRODUTO.COD_EMP = TABELA_PRECO.COD_EMP) AND "
          "(PRODUTO.COD_PRODUTO = TABELA_PRECO.COD_PRODUTO) "
          "WHERE GRUPO_PRODUTO.TIP_STA = 'S' and GRUPO_PRODUTO.COD_EMP = :COD_EMP and "
          "GRUPO_PRODUTO.COD_FORNECEDOR = :COD_FORNECEDOR and "
          "GRUPO_PRODUTO.COD_GRUPO_PRODUTO = :COD_GRUPO_PRODUTO and "
          "TABELA_PRECO.COD_TABELA_VENDA = :COD_TABELA_VENDA "
          "GROUP BY GRUPO_PRODUTO.DES_NOM, GRUPO_PRODUTO.COD_GRUPO_PRODUTO, GRUPO_PRODUTO.COD_EMP, "
          "GRUPO_PRODUTO.COD_FORNECEDOR, TABELA_PRECO.COD_TABELA_VENDA",
          {{"DES_NOM", String, 40},
           {"CONTADOR_GRUPO", Integer},
           {"COD_GRUPO_PRODUTO", Integer},
           {"COD_EMP", Integer},
           {"COD_FORNECEDOR", Integer},
           {"COD_TABELA_VENDA", Integer}});
    // The report walks groups by company, then table, then group name.
    cdsGrupoProduto.setIndexFieldNames("COD_EMP;COD_TABELA_VENDA;DES_NOM");

    chain(SdsCliente, DspCliente, cdsCliente,
          "select COD_EMP, COD_CLIENTE, COD_CNPJ_CIC, COD_INSC_ESTADUAL, NOM_RAZAO_SOCIAL, NOM_FANTASIA, "
          "DES_UF "
          "from CLIENTE where COD_EMP = :COD_EMP and COD_CLIENTE = :COD_CLIENTE",
          {{"COD_EMP", Integer},
           {"COD_CLIENTE", Integer},
           {"COD_CNPJ_CIC", FixedChar, 18},
           {"COD_INSC_ESTADUAL", String, 14},
           {"NOM_RAZAO_SOCIAL", String, 40},
           {"NOM_FANTASIA", String, 40},
           {"DES_UF", String, 2}});
    cdsCliente.setIndexFieldNames("NOM_RAZAO_SOCIAL");

    chain(SdsFornecedor, DspFornecedor, cdsFornecedor,
          "select COD_EMP, COD_FORNECEDOR, COD_CNPJ_CIC, NOM_RAZAO_SOCIAL, NOM_FANTASIA, DES_UF, "
          "COD_INSC_ESTADUAL from FORNECEDOR where TIP_STA = 'S' and COD_EMP = :COD_EMP and "
          "COD_FORNECEDOR = :COD_FORNECEDOR",
          {{"COD_EMP", Integer},
           {"COD_FORNECEDOR", Integer},
           {"COD_CNPJ_CIC", String, 18},
           {"NOM_RAZAO_SOCIAL", String, 40},
           {"NOM_FANTASIA", String, 40},
           {"DES_UF", String, 2},
           {"COD_INSC_ESTADUAL", String, 14}});
    cdsFornecedor.setIndexFieldNames("NOM_RAZAO_SOCIAL;DES_UF");

    // SdsPrazoTabela is left out because its statement takes no parameters and reads every term.
    // PrazosTabela filters those terms per table on the client side.
    for (data::SqlDataSet* sds :
         {&SdsEmpresa, &SdsTabelaVenda, &SdsTabelaPreco, &SdsGrupoProduto, &SdsFornecedor, &SdsCliente})
        sds->beforeOpen.set(
            [this](data::DataSet& ds) { ParametrosOpcionais(static_cast<data::SqlDataSet&>(ds)); });

    // The group gets each term's description as text of up to 8 characters. The price table gets
    // the price at each term as currency.
    for (int n = 1; n <= QtdPrazos; ++n) {
        cdsGrupoProduto.addField(campoPrazo(n), String, 8, data::FieldKind::Calculated);
        cdsTabelaPreco.addField(campoPrazo(n), Currency, 0, data::FieldKind::Calculated);
    }
    // A term the table lacks comes back as a null string, and a blank description is also skipped,
    // so those columns stay unset.
    cdsGrupoProduto.onCalcFields.set([this](data::DataSet& ds) {
        const int emp = int(ds.field("COD_EMP").asInteger());
        const int tabela = int(ds.field("COD_TABELA_VENDA").asInteger());
        for (int n = 1; n <= QtdPrazos; ++n)
            if (const QString d = RetornaDescricaoPrazo(emp, tabela, n); !d.trimmed().isEmpty())
                ds.field(campoPrazo(n)).setValue(d);
    });
    // RetornaFatorPrazo gives -1 for a term the table lacks, so only real terms are filled. For
    // example, price 100.00 with PER_JURO 2.5 has factor 1.0250 and shows 102.50, while a negative
    // interest gives factor 0 and shows 0.
    cdsTabelaPreco.onCalcFields.set([this](data::DataSet& ds) {
        const int emp = int(ds.field("COD_EMP").asInteger());
        const int tabela = int(ds.field("COD_TABELA_VENDA").asInteger());
        const db::Decimal preco = ds.field("VLR_PRECO_AVISTA").asDecimal();
        for (int n = 1; n <= QtdPrazos; ++n)
            if (const db::Decimal f = RetornaFatorPrazo(emp, tabela, n); f > db::Decimal(-1, 0))
                ds.field(campoPrazo(n)).setAsCurrency(preco * f);
    });

    // Clients and suppliers share one handler, which writes CriticaInscricao's message into a
    // 35-character calculated column.
    for (data::ClientDataSet* cds : {&cdsCliente, &cdsFornecedor}) {
        cds->addField("INSC_ESTADUAL_VALIDA", String, 35, data::FieldKind::Calculated);
        cds->onCalcFields.set([](data::DataSet& ds) {
            ds.field("INSC_ESTADUAL_VALIDA")
                .setValue(CriticaInscricao(ds.field("COD_INSC_ESTADUAL").asString(),
                                           ds.field("DES_UF").asString()));
        });
    }
}

// The terms of one sale table, read once: the filter on cdsPrazoTabela gives the same answer for
// every product of the table.
const QList<TDMRelatorio::Prazo>& TDMRelatorio::PrazosTabela(int CodEmp, int CodTabelaVenda)
{
    // The first call for a company and table pair filters cdsPrazoTabela and stores the list.
    // Later calls for the pair return the stored list without touching the dataset.
    const QPair<int, int> chave(CodEmp, CodTabelaVenda);
    auto it = m_prazos.find(chave);
    if (it != m_prazos.end())
        return *it;
    QList<Prazo> prazos;
    FiltraDataSet(cdsPrazoTabela,
                  QStringLiteral("COD_EMP = %1 AND COD_TABELA_VENDA = %2").arg(CodEmp).arg(CodTabelaVenda));
    // The list keeps the rows in the statement's order, and position N-1 is what the two Retorna
    // functions read as term N.
    for (cdsPrazoTabela.first(); !cdsPrazoTabela.eof(); cdsPrazoTabela.next()) {
        const db::Decimal juro = cdsPrazoTabela.field("PER_JURO").asDecimal();
        // A negative interest gives 0.0000; otherwise the factor is 1 + interest/100 at 4 places,
        // so 2.5 gives 1.0250 and 0 gives 1.0000.
        const db::Decimal fator =
            juro.isNegative() ? db::Decimal(0, 4) : db::Decimal(1, 0) + juro.divided(db::Decimal(100, 0), 4);
        prazos.append({cdsPrazoTabela.field("DES_PRZ").asString(), fator});
    }
    return *m_prazos.insert(chave, prazos);
}

QString TDMRelatorio::RetornaDescricaoPrazo(int CodEmp, int CodTabelaVenda, int N)
{
    const QList<Prazo>& prazos = PrazosTabela(CodEmp, CodTabelaVenda);
    // N outside 1..size gives a null string, which the calc handler's blank test skips.
    return N >= 1 && N <= prazos.size() ? prazos[N - 1].Descricao : QString();
}

db::Decimal TDMRelatorio::RetornaFatorPrazo(int CodEmp, int CodTabelaVenda, int N)
{
    const QList<Prazo>& prazos = PrazosTabela(CodEmp, CodTabelaVenda);
    // Factors are always 0 or at least 1, so -1 cannot be mistaken for a real factor.
    return N >= 1 && N <= prazos.size() ? prazos[N - 1].Fator : db::Decimal(-1, 0);
}

// The library the program loads is the one beside it; the drive is the executable's, always "C:".
QString TDMRelatorio::CriticaInscricao(const QString& Inscricao, const QString& UF)
{
    // Any other drive returns this message without looking for the library.
    if (sys::Paths::executableDrive() != QLatin1String("C:"))
        return QStringLiteral("Não encontrado o diretorio da dll.");
    // The library is looked for in the executable's folder, under the name in
    // BibliotecaInscricaoEstadual.
    const QString biblioteca = sys::Paths::executableDir() + '/' + QLatin1String(BibliotecaInscricaoEstadual);
    if (!QFileInfo::exists(biblioteca))
        return QStringLiteral("Não encontrada a dll \\system.");
    const QString ie = Inscricao.trimmed();
    const QString uf = UF.trimmed();
    // A blank registration or state, for example a UF of two spaces, gives code 3 without calling
    // the library, which ends in " Dados incorretos.".
    const int codigo = ie.isEmpty() || uf.isEmpty()
                           ? 3
                           : ValidaInscricaoEstadual(ie, uf, QFile::encodeName(biblioteca).constData());
    // Code 0 reads as valid and code 1 as invalid; any other code falls through to the last
    // message.
    if (codigo == 0)
        return QStringLiteral("Inscrição válida para ") + uf + '.';
    if (codigo == 1)
        return QStringLiteral("Inscrição inválida para ") + uf + '.';
    return QStringLiteral(" Dados incorretos.");
}
