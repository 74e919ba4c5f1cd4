/*
 * Checks the cadastre data module TDMCadastro against a seeded test database. Each TEST_F gets its
 * own TestDatabase and builds the module on that connection, so every test starts from the same
 * rows and no state passes between tests. The tests cover the declared fields against their
 * tables, which datasets open at construction, how a posted update finds its row, typed text and
 * display formats, required fields, the company switches and stored-procedure parameters. The last
 * two tests call CodProdEmb and SeparaCodProdEmb directly without a database.
 */
#include "masterdata/U_DMCadastro.h"
#include "CadeiasTeste.h"
#include "TestDatabase.h"
#include "platform/data/Error.h"
#include "platform/text/Format.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Members initialise in declaration order, so the database exists before cn binds to its
// connection, and dm is built on that connection last; reordering these members would build the
// module on an unset reference.
class DMCadastroTest : public ::testing::Test
{
protected:
    TestDatabase db;
    db::Connection& cn = db.connection();
    TDMCadastro dm{cn};
};

// Sorts the names so that comparisons ignore the dataset's field order; an empty list gives an
// empty result.
QStringList nomes(const QList<data::Field*>& campos)
{
    QStringList out;
    for (const data::Field* f : campos)
        out.append(f->name());
    out.sort();
    return out;
}

} // namespace

TEST_F(DMCadastroTest, EveryDeclaredFieldIsAColumnOfItsTableWithTheSameTypeSizeAndScale)
{
    // The client search adds the names of the client's city and district; the request files'
    // statements read each column from the table they name.
    ConfereCadeias(dm, cn,
                   {{"cdsConCadCliente.DES_NOME", "CIDADE"},
                    {"cdsConCadCliente.DES_BAIRRO", "BAIRRO"},
                    {"CdsNfe.*", "*"},
                    {"CdsNfeitens.*", "*"},
                    {"CdsNfeTransp.*", "*"},
                    {"cdsCobrDup.*", "*"},
                    // The bulk price change shows the names of the table, product and package, and
                    // the product lines their supplier's.
                    {"cdsAltVariosPrecos.DES_NOM", "TABELA_VENDA"},
                    {"cdsAltVariosPrecos.DES_PRODUTO", "PRODUTO"},
                    {"cdsAltVariosPrecos.COD_FORNECEDOR", "PRODUTO"},
                    {"cdsAltVariosPrecos.DES_EMBALAGEM", "EMBALAGEM"},
                    {"cdsLinhaProduto.NOM_RAZAO_SOCIAL", "FORNECEDOR"}});
}

// The names are gathered in the order ClientDataSets() returns them, so the expected list also
// fixes that order.
TEST_F(DMCadastroTest, OnlyThePaymentConditionsAndThePackagesAreOpenFromTheStart)
{
    QStringList abertos;
    for (const data::ClientDataSet* cds : dm.ClientDataSets())
        if (cds->isActive())
            abertos.append(cds->name());
    EXPECT_EQ(abertos, QStringList({"CdsCondPgto", "CdsEmbalagem"}));
    // The packages dataset holds every row of EMBALAGEM, so its query has no filter.
    EXPECT_EQ(dm.CdsEmbalagem.recordCount(), db.count("EMBALAGEM"));

    // Code 0 is lower than any seeded code. After refresh() re-reads the table, 0 comes first and
    // the codes are ascending, which shows the dataset is ordered by COD_COND_PGTO.
    cn.execute("insert into COND_PGTO (COD_COND_PGTO, DES_COND_PGTO, DES_PRZ_TABELA, COD_TABELA_VENDA) "
               "values (0, 'PRIMEIRA', 'A VISTA', 1)");
    dm.CdsCondPgto.refresh();
    QList<qint64> codigos;
    for (dm.CdsCondPgto.first(); !dm.CdsCondPgto.eof(); dm.CdsCondPgto.next())
        codigos.append(dm.CdsCondPgto.field("COD_COND_PGTO").asInteger());
    EXPECT_EQ(codigos.size(), db.count("COND_PGTO"));
    EXPECT_TRUE(std::is_sorted(codigos.begin(), codigos.end()));
    EXPECT_EQ(codigos.first(), 0);
}

// applyUpdates(-1) returns the number of rows it could not write. The product's update finds its
// row by COD_EMP and COD_PRODUTO only, so the other station's change to QTD_A_FATURAR neither
// blocks it nor is overwritten.
TEST_F(DMCadastroTest, AProductIsFoundByItsKeyAndEveryOtherRowByAllItsValues)
{
    // Another workstation changes the row after it was read.
    dm.CdsProduto.open();
    ASSERT_TRUE(dm.CdsProduto.locate("COD_EMP;COD_PRODUTO", {1, 1}));
    cn.execute("update PRODUTO set QTD_A_FATURAR = 7 where COD_EMP = 1 and COD_PRODUTO = 1");
    dm.CdsProduto.edit();
    dm.CdsProduto.field("DES_PRODUTO").setValue("NOVA DESCRICAO");
    dm.CdsProduto.post();
    EXPECT_EQ(dm.CdsProduto.applyUpdates(-1), 0);
    EXPECT_EQ(db.scalar("select DES_PRODUTO || ':' || QTD_A_FATURAR from PRODUTO where COD_EMP = 1 and "
                        "COD_PRODUTO = 1"),
              "NOVA DESCRICAO:7.000"); // the reservation made meanwhile is kept

    // The district's update matches on every column it read. After the other station's change no
    // row matches, so one row fails and the database keeps the other station's text.
    dm.CdsBairro.open();
    ASSERT_TRUE(dm.CdsBairro.locate("COD_BAIRRO", {2}));
    cn.execute("update BAIRRO set DES_BAIRRO = 'DE OUTRA ESTACAO' where COD_BAIRRO = 2");
    dm.CdsBairro.edit();
    dm.CdsBairro.field("DES_BAIRRO").setValue("DESTA ESTACAO");
    dm.CdsBairro.post();
    EXPECT_EQ(dm.CdsBairro.applyUpdates(-1), 1);
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 2"), "DE OUTRA ESTACAO");
}

// Each setText passes through the field's input conversion before post. "5.949" is stored as 5949,
// "abc1234" becomes ABC-1234, and 05/03/2024 is read day first and stored as 2024-03-05.
TEST_F(DMCadastroTest, TypedTextsAreStoredAsTheColumnsKeepThem)
{
    dm.CdsCfop.open();
    dm.CdsCfop.append();
    dm.CdsCfop.field("COD_CFOP").setText("5.949");
    dm.CdsCfop.field("DES_CFOP").setValue("OUTRA SAIDA");
    dm.CdsCfop.post();

    dm.CdsVeiculo.open();
    dm.CdsVeiculo.append();
    dm.CdsVeiculo.field("COD_PLACA").setText("abc1234"); // the mask puts the dash in
    dm.CdsVeiculo.post();

    dm.cdsEquipamento.open();
    dm.cdsEquipamento.append();
    dm.cdsEquipamento.field("COD_EMP").setValue(1);
    dm.cdsEquipamento.field("COD_EQUIPAMENTO").setValue(900);
    dm.cdsEquipamento.field("DATA_COMPRA").setText("05/03/2024");
    dm.cdsEquipamento.post();

    dm.CdsEmpresa.open();
    dm.CdsEmpresa.edit();
    // The 14-character value is cut to the column's 13 characters, "(62)3333-4444", and is not
    // refused: the apply below still reports 0 failures.
    dm.CdsEmpresa.field("DES_FAX").setValue("(62)3333-44445"); // one character more than the column
    dm.CdsEmpresa.post();

    // Each dataset caches its own posted changes, so each is applied and checked separately; the
    // name in the message identifies which one failed.
    for (data::ClientDataSet* cds : {&dm.CdsCfop, &dm.CdsVeiculo, &dm.cdsEquipamento, &dm.CdsEmpresa})
        EXPECT_EQ(cds->applyUpdates(-1), 0) << cds->name().toStdString();
    EXPECT_EQ(db.count("CFOP", "COD_CFOP = '5949'"), 1);
    EXPECT_EQ(db.count("VEICULO", "COD_PLACA = 'ABC-1234'"), 1);
    EXPECT_EQ(db.scalar("select DATA_COMPRA from EQUIPAMENTO where COD_EQUIPAMENTO = 900"), "2024-03-05");
    EXPECT_EQ(db.scalar("select DES_FAX from EMPRESA where COD_EMP = 1"), "(62)3333-4444");
    // After the apply, the field still shows the date in the day/month/year form it was typed in,
    // while the column holds the ISO form.
    EXPECT_EQ(dm.cdsEquipamento.field("DATA_COMPRA").displayText(), "05/03/2024");
}

// Regional saves the current settings in its member initialiser, which runs before the constructor
// body installs the Brazilian ones. The destructor restores them when the test ends, so other
// tests see the settings they started with.
TEST_F(DMCadastroTest, NumbersAndDatesAreShownInTheirFormats)
{
    // As after the login, which installs the Brazilian settings.
    struct Regional
    {
        const text::FormatSettings anterior = text::formatSettings();
        Regional() { text::setFormatSettings(text::FormatSettings::brazilian()); }
        ~Regional() { text::setFormatSettings(anterior); }
    } regional;
    // formatValue formats a given value with the field's own definition. No dataset here is
    // opened, and each case shows the format's grouping and decimals: 12345.5 gets two decimals as
    // "12.345,50", QTD_UND_CX gets three, RED_JURIDICA four, and EST_IDEAL shows 2.5 as "2,5"
    // without padding.
    struct Caso
    {
        data::DataSet& ds;
        const char* campo;
        db::Value valor;
        const char* mostrado;
    } casos[] = {
        {dm.CdsCliente, "VLR_LIMITE_CREDITO", db::Decimal::parse(u"12345.5"), "12.345,50"},
        {dm.CdsProduto, "QTD_UND_CX", db::Decimal::parse(u"1200"), "1.200,000"},
        {dm.CdsProduto, "VLR_CUBAGEM_CX", db::Decimal::parse(u"0.01"), "0,010"},
        {dm.CdsCodigoFiscal, "RED_JURIDICA", db::Decimal::parse(u"41.6667"), "41,6667"},
        {dm.CdsCodigoFiscal, "ALQ_JURIDICA", db::Decimal::parse(u"17"), "17,00"},
        {dm.CdsVendedor, "DAT_CONTRATACAO", QDate(2024, 3, 5), "05/03/2024"},
        {dm.CdsProduto, "EST_IDEAL", db::Decimal::parse(u"2.5"), "2,5"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.ds.field(c.campo).formatValue(c.valor), QString::fromUtf8(c.mostrado)) << c.campo;

    // Edited without grouping, with the column's decimals.
    dm.CdsCondPgto.locate("COD_COND_PGTO", {2});
    // CdsCondPgto was opened at construction, so locate works without open(). The edit text keeps
    // the column's two decimals, 150 giving "150,00".
    EXPECT_EQ(dm.CdsCondPgto.field("VLR_MINIMO").editText(), "150,00");
}

TEST_F(DMCadastroTest, TheDatasetRefusesEmptyRequiredColumns)
{
    // Each entry lists a dataset's required fields sorted and joined with ';', the form nomes()
    // produces below.
    const std::pair<data::DataSet*, const char*> casos[] = {
        {&dm.CdsCidade, "COD_IBGE"},
        {&dm.CdsTipoDocumento, "STA_EMITE_BOLETO"},
        {&dm.CdsGrupoContaGerencial, "COD_GRUPO;DES_GRUPO"},
        {&dm.CdsContagerencial, "COD_CONTA;COD_GRUPO;DES_CONTA;INVESTIMENTO;TIPO"},
        {&dm.CdsProduto, "COD_EMP;COD_PRODUTO"},
        {&dm.cdsProdutoTab, "COD_EMP;COD_PRODUTO"},
        {&dm.CdsEmbalagem, "COD_EMBALAGEM;COD_EMP;COD_PRODUTO"},
        {&dm.CdsCodigoFiscal, "COD_CFOP_ESTADUAL;COD_CFOP_INTERESTADUAL"},
        {&dm.CdsCfop, "COD_CFOP"},
        {&dm.CdsProdutoFiscal, "COD_CTF_ENTRADA;COD_CTF_SAIDA;COD_EMP;COD_PRODUTO;COD_TIP_OPERACAO;COD_UF"},
        {&dm.CdsFiscalProduto, "COD_CTF_ENTRADA;COD_CTF_SAIDA;COD_EMP;COD_PRODUTO;COD_UF"},
        {&dm.CdsTipVenda, "COD_CFOP_ESTADUAL;COD_CFOP_INTER"},
        {&dm.CdsRede, "COD_EMP;COD_REDE"},
        {&dm.CdsEntregador, "COD_EMP;COD_ENTREGADOR;COD_PLACA"},
        {&dm.CdsVeiculo, "COD_PLACA"},
        {&dm.cdsEquipamento, "COD_EMP;COD_EQUIPAMENTO"},
        {&dm.cdsComodato, "COD_CLIENTE;COD_EMP;COD_EQUIPAMENTO"},
        {&dm.CdsPrzTabela, "COD_EMP;COD_TABELA_VENDA;DES_PRZ"},
        {&dm.CdsCondPgto, "COD_COND_PGTO;COD_TABELA_VENDA;DES_PRZ_TABELA"},
        {&dm.CdsCondPgtoPrz, "COD_COND_PGTO"},
    };
    // The set records the datasets checked above; every other dataset from ClientDataSets() must
    // have no required field at all.
    QSet<const data::DataSet*> comObrigatorios;
    for (const auto& [ds, campos] : casos) {
        QList<data::Field*> obrigatorios;
        for (data::Field* f : ds->fields())
            if (f->isRequired())
                obrigatorios.append(f);
        EXPECT_EQ(nomes(obrigatorios).join(u';'), QString::fromLatin1(campos)) << ds->name().toStdString();
        comObrigatorios.insert(ds);
    }
    for (const data::ClientDataSet* cds : dm.ClientDataSets())
        if (!comObrigatorios.contains(cds)) {
            for (const data::Field* f : cds->fields())
                EXPECT_FALSE(f->isRequired()) << cds->name().toStdString() << "." << f->name().toStdString();
        }

    // A city without its IBGE code never reaches the database.
    dm.CdsCidade.open();
    // COD_IBGE is left empty, so post() throws data::Error. The dataset stays in Insert, which
    // keeps the new row open for the missing value.
    dm.CdsCidade.append();
    dm.CdsCidade.field("COD_CIDADE").setValue(500);
    dm.CdsCidade.field("DES_NOME").setValue("NOVA CIDADE");
    EXPECT_THROW(dm.CdsCidade.post(), data::Error);
    EXPECT_EQ(dm.CdsCidade.state(), data::State::Insert);
}

// The carrier list has exactly two fields and as many rows as suppliers marked 'S'.
TEST_F(DMCadastroTest, CarriersAreTheSuppliersMarkedSAndASwitchedSupplierShowsAfterReopening)
{
    dm.CdsTransportadora.open();
    EXPECT_EQ(nomes(dm.CdsTransportadora.fields()), QStringList({"COD_FORNECEDOR", "NOM_RAZAO_SOCIAL"}));
    const int transportadoras = db.count("FORNECEDOR", "TRANSPORTADORA = 'S'");
    ASSERT_GT(transportadoras, 0);
    EXPECT_EQ(dm.CdsTransportadora.recordCount(), transportadoras);

    // The assertion below needs a positive code, so the test stops here when the seed has no
    // non-carrier supplier.
    const int fornecedor =
        db.scalar("select min(COD_FORNECEDOR) from FORNECEDOR where TRANSPORTADORA = 'N'").toInt();
    ASSERT_GT(fornecedor, 0);
    EXPECT_FALSE(dm.CdsTransportadora.locate("COD_FORNECEDOR", {fornecedor}));
    cn.execute("update FORNECEDOR set TRANSPORTADORA = 'S' where COD_FORNECEDOR = ?", {fornecedor});
    // The open dataset does not see the database change; only closing and reopening brings the
    // switched supplier in, one row more.
    dm.CdsTransportadora.close();
    dm.CdsTransportadora.open();
    EXPECT_EQ(dm.CdsTransportadora.recordCount(), transportadoras + 1);
    EXPECT_TRUE(dm.CdsTransportadora.locate("COD_FORNECEDOR", {fornecedor}));
}

// Opened with no parameter set, the client editor holds no row.
TEST_F(DMCadastroTest, TheClientEditorHoldsTheOneClientAskedAndTheStateListComesRowByRow)
{
    dm.CdsClienteNew.open();
    EXPECT_EQ(dm.CdsClienteNew.recordCount(), 0); // no client chosen yet
    dm.CdsClienteNew.close();
    // The parameter is set while the dataset is closed and takes effect on the next open. It then
    // holds exactly client 2, with COD_PAIS, a field CdsCliente lacks, as its one extra field.
    dm.CdsClienteNew.params().param("COD_CLIE").setValue(2);
    dm.CdsClienteNew.open();
    ASSERT_EQ(dm.CdsClienteNew.recordCount(), 1);
    EXPECT_EQ(dm.CdsClienteNew.field("COD_CLIENTE").asInteger(), 2);
    EXPECT_EQ(dm.CdsClienteNew.field("COD_PAIS").asInteger(), 1058);
    EXPECT_EQ(dm.CdsCliente.findField("COD_PAIS"), nullptr);
    EXPECT_EQ(dm.CdsCliente.fieldCount() + 1, dm.CdsClienteNew.fieldCount());

    // CdsAux fetches in packets. After open it holds one row and is not complete, and
    // getNextPacket() brings exactly one more.
    dm.CdsAux.open();
    EXPECT_EQ(dm.CdsAux.recordCount(), 1);
    EXPECT_FALSE(dm.CdsAux.isComplete());
    EXPECT_EQ(dm.CdsAux.getNextPacket(), 1);
}

// Company 0 has a lower code than company 1, so ChavesEmpresa(), which takes the lowest company,
// must return company 0's switches, "SSNSSSSSS", and its counts 5, 6, 2 and 77.
TEST_F(DMCadastroTest, TheSwitchesComeFromTheLowestCompanyAsItIsInTheDatabaseNow)
{
    // Company 0 is stored after company 1, with every switch the other way round.
    cn.execute(
        "insert into EMPRESA (COD_EMP, NOM_RAZAO_SOCIAL, COD_SETOR, COD_CIDADE, DES_UF, DIGITA_PRECO_VENDA, "
        "ESTOQUE_NEGATIVO, SIMPLES_NACIONAL, DIGITA_COD_PRODUTO, IMPRIME_CODPRODFORN_DANFE, "
        "EXIGE_LOTE_PED_SAIDA, IMPRIME_DESC_COMPL_NFE, GERA_NFCE, USA_COMISSAO_PEDIDO, QTD_CASAS_PEDIDO, "
        "QTD_CASAS_ENTRADA, QTD_CASAS_ENT_QTD_PROD, COD_CONSFINAL) "
        "values (0, 'MATRIZ', 1, 1, 'GO', 'S', 'S', 'N', 'S', 'S', 'S', 'S', 'S', 'S', 5, 6, 2, 77)");
    const QString um = db.scalar(
        "select DIGITA_PRECO_VENDA || ESTOQUE_NEGATIVO || SIMPLES_NACIONAL || DIGITA_COD_PRODUTO || "
        "IMPRIME_CODPRODFORN_DANFE || EXIGE_LOTE_PED_SAIDA || IMPRIME_DESC_COMPL_NFE || GERA_NFCE || "
        "USA_COMISSAO_PEDIDO from EMPRESA where COD_EMP = 1");
    // Company 1 must hold the opposite switches, or the expectation below could not tell the two
    // companies apart.
    ASSERT_EQ(um, "NNSNNNNNN");

    TChavesEmpresa c = dm.ChavesEmpresa();
    EXPECT_EQ(c.DIGITA_PRECO_VENDA + c.ESTOQUE_NEGATIVO + c.SIMPLES_NACIONAL + c.DIGITA_COD_PRODUTO +
                  c.IMPRIME_CODPRODFORN_DANFE + c.EXIGE_LOTE_PED_SAIDA + c.IMPRIME_DESC_COMPL_NFE +
                  c.GERA_NFCE + c.USA_COMISSAO_PEDIDO,
              "SSNSSSSSS");
    EXPECT_EQ(
        QList<int>({c.QTD_CASAS_PEDIDO, c.QTD_CASAS_ENTRADA, c.QTD_CASAS_ENT_QTD_PROD, c.COD_CONSFINAL}),
        QList<int>({5, 6, 2, 77}));

    // The registration's reader stands on the same row after opening.
    dm.CdsEmpresa.open();
    EXPECT_EQ(dm.CdsEmpresa.field("COD_EMP").asInteger(), 0);

    // Read again at every call: a change made meanwhile is seen.
    cn.execute("update EMPRESA set GERA_NFCE = 'N', QTD_CASAS_PEDIDO = null where COD_EMP = 0");
    c = dm.ChavesEmpresa();
    EXPECT_EQ(c.GERA_NFCE, "N");
    EXPECT_EQ(c.QTD_CASAS_PEDIDO, 0);
}

// Each procedure's input and output names are sorted before comparing, so only the set of names
// matters; an empty list means the procedure has no outputs.
TEST_F(DMCadastroTest, StoredProceduresTakeTheirParametersByName)
{
    struct Caso
    {
        data::StoredProc& sp;
        QStringList entradas;
        QStringList saidas;
    } casos[] = {
        {dm.spClieCad, {"CNPJ_CPF"}, {"COD_CLIE", "RAZAO_CLIENTE"}},
        {dm.spCopiaProduto, {"COD_EMP", "COD_PRODUTO"}, {}},
        {dm.spCopiaProduto_2, {"COD_EMP", "COD_PRODUTO", "NOVO_CODIGO"}, {}},
        {dm.spReplicaParamProduto,
         {"COD_CTF_ENTRADA", "COD_CTF_SAIDA", "COD_EMP", "COD_PRODUTO", "COD_TIP_OPERACAO", "COD_UF"},
         {}},
        {dm.spGeraNumPedMob, {"COD_EMP"}, {}},
        {dm.spGravaEstoque, {"COD_USUARIO"}, {}},
        {dm.spCalculaPrcVnd, {"COD_EMP"}, {}},
        {dm.spNossoNum, {"COD_EMP"}, {}},
        {dm.spCadMb, {"CNPJ_CPF"}, {"CONTADOR"}},
        {dm.spAlertaRemessa, {"CNPJ_CPF"}, {"CONTADOR"}},
    };
    for (Caso& c : casos) {
        QStringList entradas = c.sp.inputNames(), saidas = c.sp.outputNames();
        entradas.sort();
        saidas.sort();
        EXPECT_EQ(entradas, c.entradas) << c.sp.procName().toStdString();
        EXPECT_EQ(saidas, c.saidas) << c.sp.procName().toStdString();
    }

    // Set in the caller's order, which is not the procedure's: entry and exit codes land where named.
    data::Params& p = dm.spReplicaParamProduto.params();
    p.param("COD_EMP").setValue(1);
    p.param("COD_PRODUTO").setValue(1);
    p.param("COD_CTF_ENTRADA").setValue(3);
    p.param("COD_CTF_SAIDA").setValue(2);
    p.param("COD_TIP_OPERACAO").setValue(4);
    p.param("COD_UF").setValue("GO");
    // The count shows one PRODUTO_FISCAL row with codes 3 and 2 for each state other than the one
    // passed, so every named parameter reached its own place.
    dm.spReplicaParamProduto.execProc();
    EXPECT_EQ(db.count("PRODUTO_FISCAL", "COD_EMP = 1 and COD_PRODUTO = 1 and COD_TIP_OPERACAO = 4 and "
                                         "COD_UF <> 'GO' and COD_CTF_ENTRADA = 3 and COD_CTF_SAIDA = 2"),
              db.count("UF") - 1);

    // spClieCad takes a client's document and fills COD_CLIE and RAZAO_CLIENTE. Client 2's own
    // document must return client 2 and its name.
    const QString documento = db.scalar("select COD_CNPJ_CIC from CLIENTE where COD_CLIENTE = 2");
    dm.spClieCad.params().param("CNPJ_CPF").setValue(documento);
    dm.spClieCad.execProc();
    EXPECT_EQ(dm.spClieCad.params().param("COD_CLIE").asInteger(), 2);
    EXPECT_EQ(dm.spClieCad.params().param("RAZAO_CLIENTE").asString(),
              db.scalar("select NOM_RAZAO_SOCIAL from CLIENTE where COD_CLIENTE = 2"));
}

// The key is the product times ten plus the package digit: 123 and 4 give 1234, and 214748364 and
// 7 give 2147483647, the largest 32-bit int. SeparaCodProdEmb splits each key back into the same
// pair.
TEST(CodProdEmbTest, TheProductDigitsFollowedByThePackageDigit)
{
    const std::tuple<qint64, qint64, int> casos[] = {
        {123, 4, 1234}, {123, 0, 1230}, {0, 0, 0}, {7, 9, 79}, {214748364, 7, 2147483647},
    };
    for (const auto& [produto, embalagem, chave] : casos) {
        EXPECT_EQ(CodProdEmb(produto, embalagem), chave) << produto << "/" << embalagem;
        const TProdutoEmbalagem pe = SeparaCodProdEmb(chave);
        EXPECT_EQ(pe.CodProduto, produto);
        EXPECT_EQ(pe.CodEmbalagem, embalagem);
    }
}

// Each case is refused. 214748364 and 8 give 2147483648, and 214748365 and 0 give 2147483650, both
// above the 32-bit range. The product 10000000000 and -1 are also refused, as are the packages 10
// and -1, which fall outside 0 to 9.
TEST(CodProdEmbTest, ACodeTheIntegerKeyCannotHoldIsRefusedWithItsCodes)
{
    const std::pair<qint64, qint64> casos[] = {
        {214748364, 8}, {214748365, 0}, {10000000000, 1}, {-1, 0}, {1, 10}, {1, -1},
    };
    for (const auto& [produto, embalagem] : casos) {
        try {
            CodProdEmb(produto, embalagem);
            ADD_FAILURE() << produto << "/" << embalagem << " accepted";
        } catch (const data::Error& e) {
            // The message names the package when it lies outside 0 to 9, otherwise the product.
            // For 214748364 and 8 it must contain 214748364.
            const bool produtoRuim = embalagem >= 0 && embalagem <= 9;
            EXPECT_TRUE(e.message().contains(QString::number(produtoRuim ? produto : embalagem)))
                << e.message().toStdString();
        }
    }
    // Negative keys and 2^31, one past the 32-bit maximum, cannot be split.
    EXPECT_THROW(SeparaCodProdEmb(-5), data::Error);
    EXPECT_THROW(SeparaCodProdEmb(qint64(1) << 31), data::Error);
}
